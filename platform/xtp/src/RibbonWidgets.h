// The widgets under the ribbon: its buttons (large with the caption on up
// to two lines under the icon, small with the caption beside it, or the
// icon alone), a group of them in columns with its caption below, and the
// page of a tab that lays its groups out and reduces the groups it has no
// room for to one button each, whose popup holds the group's commands.
// Buttons never shrink below the room their caption needs, so a caption is
// never cut.
#pragma once

#include "xtp/CommandBars.h"

#include <QToolButton>
#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QMenu;

namespace xtp_detail {

// Set on an action whose buttons show no tip.
inline constexpr const char* kNoTipProperty = "xtpNoTip";

// A menu's items as the bars' actions (submenus as submenus).
void FillCommandMenu(CXTPCommandBars& bars, QMenu* target, const CMenu& menu);

// A caption of several words on two lines, broken at the blank nearest the
// middle; a short caption or a single word stays on one line.
QString TwoLineCaption(const QString& caption);
// The caption a button shows for an action's text: without mnemonics, the
// trailing dots of a dialog command or surrounding blanks.
QString ButtonCaption(const QString& text);

class RibbonButton : public QToolButton {
public:
    RibbonButton(QAction* action, XTPButtonStyle style, QWidget* parent);
    void SetButtonStyle(XTPButtonStyle style);
    XTPButtonStyle ButtonStyle() const { return style_; }
    bool IsLarge() const { return style_ == xtpButtonIconAndCaptionBelow; }

protected:
    void actionEvent(QActionEvent* event) override;

private:
    void ApplyAction();
    XTPButtonStyle style_;
};

class RibbonGroupWidget : public QWidget {
public:
    RibbonGroupWidget(const QString& caption, QWidget* parent);
    QGridLayout* Grid() const { return grid_; }
    QWidget* Content() const { return content_; }
    QToolButton* ReducedButton() const { return reduced_; }
    // Fills the reduced button's popup each time it opens.
    void SetPopupBuilder(std::function<void(QMenu*)> build) { build_ = std::move(build); }
    // The reduced button shows the picture of the group's first command,
    // asked for each time the group is reduced.
    void SetIconSource(std::function<QIcon()> source) { iconSource_ = std::move(source); }
    void SetReduced(bool reduced);
    bool IsReduced() const { return isReduced_; }
    int FullWidth() const;
    int ReducedWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
    QGridLayout* grid_;
    QLabel* caption_;
    QToolButton* reduced_;
    QMenu* popup_;
    std::function<void(QMenu*)> build_;
    std::function<QIcon()> iconSource_;
    bool isReduced_ = false;
};

class RibbonPage : public QWidget {
public:
    explicit RibbonPage(QWidget* parent);
    void AddGroup(RibbonGroupWidget* group);
    // Reduces groups from the last one back until the rest fit the width.
    void Fit();
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::vector<RibbonGroupWidget*> groups_;
    bool fitting_ = false;
};

} // namespace xtp_detail
