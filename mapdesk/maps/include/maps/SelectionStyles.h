// How the map selection takes the drawing toolbar's line width, line style
// and arrow style, where a label goes around its owner, and the record of a
// style change that lets Undo put the old styles back.
#pragma once

#include "canvas/XCommands.h"

#include <QColor>
#include <QRect>

#include <list>
#include <string>
#include <vector>

namespace canvas {
class CCompBase;
class CNetMap;
} // namespace canvas

namespace maps {

using StyledObjects = std::list<canvas::CCompBase*>;

class SelectionStyles {
public:
    // Every object can show a line width: links and path branches, drawn
    // shapes, and boxes with an outline of their own. One that cannot keeps
    // the whole selection as it is.
    static bool TakesLineWidth(const StyledObjects& objects);
    // Gives every object the width (0 switches a box's outline off and
    // draws links and shapes with the thinnest line); the objects changed.
    static std::vector<canvas::CCompBase*> ApplyLineWidth(const StyledObjects& objects, int width);
    // Shapes and links take the line style; other objects are passed over.
    static std::vector<canvas::CCompBase*> ApplyLineStyle(const StyledObjects& objects, int style);
    // Only shapes and links in the selection: anything else keeps the whole
    // selection as it is.
    static bool TakesArrowStyle(const StyledObjects& objects);
    // The links and drawn lines take the arrow style; the objects changed.
    static std::vector<canvas::CCompBase*> ApplyArrowStyle(const StyledObjects& objects, int style);

    // Where a label of that size sits around its owner: 0 below, 1 right,
    // 2 above, 3 left of it, centred on that side, kLabelGap away.
    static QRect LabelRectAround(const QRect& label, const QRect& owner, int position);
    static constexpr int kLabelGap = 4;
    // The label position of the move-label commands 221 to 224 (above,
    // below, right, left), -1 for another command.
    static int LabelPositionOfCommand(unsigned id);
};

// The styles of a set of objects (and of the map's background) taken
// before a change and again after it: Do puts the new ones in place, Undo
// the old ones, both marking the map modified.
class CXCmdStyleChange : public canvas::CXCommand {
public:
    CXCmdStyleChange(canvas::CNetMap* map, const std::vector<canvas::CCompBase*>& objects);
    // Takes the styles after the change and keeps only the objects that
    // changed; false when nothing changed.
    bool Finish();
    void Do() override { Apply(true); }
    void Undo() override { Apply(false); }

    struct Style {
        QRect rect;
        QColor line, fill, text;
        bool filled = false;
        int width = 0, dash = 0, arrow = 0, align = 0;
        std::string font, body;
        bool operator==(const Style&) const = default;
    };
    static Style StyleOf(const canvas::CCompBase& object);
    static void SetStyle(canvas::CCompBase& object, const Style& style);

private:
    void Apply(bool after);
    struct Entry {
        canvas::CCompBase* object;
        Style before, after;
    };
    canvas::CNetMap* m_map;
    std::vector<Entry> m_entries;
    QColor m_backBefore, m_backAfter;
};

} // namespace maps
