#include "ThumbnailListWidget.h"

ThumbnailListWidget::ThumbnailListWidget(QWidget* parent) : QStackedWidget(parent) {}
