// The widget of the map browser view: an icon or list view and a details
// table over one model and one selection, shown one at a time.
#pragma once

#include <QStackedWidget>

class ThumbnailListWidget : public QStackedWidget {
public:
    explicit ThumbnailListWidget(QWidget* parent = nullptr);
};
