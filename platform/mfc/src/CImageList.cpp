// The image list: pictures of one size, addressed by index.
#include "CTreeWidget.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>

using afxtree_detail::LiveImageLists;

// Keeps pictures as QIcons in a heap vector that the list owns, with an index being simply a
// position in it. Create comes first, since AddStrip cuts by the cell size it sets. The list stays
// registered in LiveImageLists from construction to destruction.
CImageList::CImageList() : icons_(new std::vector<QIcon>) {
    LiveImageLists().insert(this);
}

CImageList::~CImageList() {
    LiveImageLists().erase(this);
    delete icons_;
}

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    if (cx <= 0 || cy <= 0)
        return FALSE;
    cx_ = cx;
    cy_ = cy;
    icons_->clear();
    return TRUE;
}

BOOL CImageList::Create(const CImageList* from) {
    if (from == nullptr)
        return FALSE;
    cx_ = from->cx_;
    cy_ = from->cy_;
    *icons_ = *from->icons_;
    return TRUE;
}

int CImageList::Add(const QIcon& icon) {
    icons_->push_back(icon);
    return static_cast<int>(icons_->size()) - 1;
}

int CImageList::AddStrip(const QImage& strip, COLORREF mask) {
    if (strip.isNull() || strip.width() < cx_)
        return -1;
    // The cast of each scan line to QRgb below needs exactly this 32-bit layout.
    QImage image = strip.convertToFormat(QImage::Format_ARGB32);
    // Alpha is left out of the comparison, so a pixel matches on colour alone and becomes fully
    // transparent.
    const QRgb transparent = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == (transparent & 0x00FFFFFF))
                line[x] = 0;
    }
    // With cx_ 16, a strip 70 wide gives four pictures, at x 0, 16, 32 and 48; the last 6 columns
    // are dropped.
    const int first = static_cast<int>(icons_->size());
    for (int x = 0; x + cx_ <= image.width(); x += cx_)
        icons_->push_back(QIcon(QPixmap::fromImage(image.copy(x, 0, cx_, std::min(cy_, image.height())))));
    return first;
}

int CImageList::GetImageCount() const {
    return static_cast<int>(icons_->size());
}

BOOL CImageList::SetImageCount(int count) {
    if (count < 0)
        return FALSE;
    // Growing adds null icons; shrinking drops pictures from the end.
    icons_->resize(static_cast<size_t>(count));
    return TRUE;
}

QIcon CImageList::GetIcon(int index) const {
    return index >= 0 && index < GetImageCount() ? (*icons_)[static_cast<size_t>(index)] : QIcon();
}
