/*
 * Works out what the tip of a map file shows and where it stands: its text lines, the kind of
 * preview, the zone under a point and the tip's rectangle. Nothing is kept between calls. The size
 * text, the placing and the fitting of a picture are left to RelevantMapsRules, and the code here
 * only converts between Qt's types and the ones it takes.
 */
#include "mapfiles/mapbrowser/MapTipRules.h"

#include "mapfiles/mapbrowser/MapFileList.h"

#include "mapfiles/mapbrowser/MapBrowserIds.h"

#include "mapcommands/finder/RelevantMapsRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

using mapcommands::finder::RelevantMapsRules;

namespace mapbrowser {

namespace {

std::string Format(const char* pattern, const std::string& value) {
    // Enough for a pattern with a single %s: the two lengths already cover the text, and the spare
    // bytes hold the terminator.
    std::string out(std::string(pattern).size() + value.size() + 8, '\0');
    const int n = std::snprintf(out.data(), out.size(), pattern, value.c_str());
    // snprintf counts without the terminator, so this cuts the padding off; a failed call gives an
    // empty string.
    out.resize(n > 0 ? size_t(n) : 0);
    return out;
}

} // namespace

std::string MapTipRules::FileLine(const std::string& path) {
    return Format(tip::text::kFileLine, path);
}

std::string MapTipRules::ModifiedLine(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[64] = {};
    std::strftime(stamp, sizeof stamp, tip::text::kDateFormat, &local);
    return Format(tip::text::kLastModified, stamp);
}

std::string MapTipRules::SizeLine(std::uint64_t bytes) {
    return RelevantMapsRules::SizeText(bytes);
}

bool MapTipRules::IsDrawing(const std::string& path) {
    return MapFileKind(path) == 1;
}

int MapTipRules::PreviewKind(const std::string& path) {
    // A file of no listed kind is previewed as a map.
    const int kind = MapFileKind(path);
    return kind == 0 ? 2 : kind;
}

TipZone MapTipRules::ZoneAt(QPoint point, const QRect& picture, const QRect& bandLine, const QRect& details) {
    // The order decides where areas overlap: the picture wins over the details, and both win over
    // the drag zone.
    if (picture.contains(point))
        return TipZone::Picture;
    if (details.contains(point))
        return TipZone::Details;
    // Only the height counts here, so a point beside the picture is Plain, not Drag.
    // QRect::bottom() is the last row inside: a band line with top 200 and height 2 ends at 201,
    // and dragging starts at 202.
    if (point.y() < picture.top() || point.y() > bandLine.bottom())
        return TipZone::Drag;
    return TipZone::Plain;
}

QRect MapTipRules::PlaceAt(const QRect& tip, QPoint point, const QRect& bounds) {
    // A RECT ends one past its last pixel while QRect::right() is the last pixel itself, so the
    // edges are built from the width and height. Left 10 and width 100 give 110, where right()
    // would give 109 and the tip would lose a pixel with each placing.
    const RECT window{tip.left(), tip.top(), tip.left() + tip.width(), tip.top() + tip.height()};
    const RECT limits{bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                      bounds.top() + bounds.height()};
    const RECT placed = RelevantMapsRules::PlaceAt(window, POINT{point.x(), point.y()}, limits);
    return QRect(int(placed.left), int(placed.top), int(placed.right - placed.left),
                 int(placed.bottom - placed.top));
}

QSize MapTipRules::FitInto(QSize imageSize, QSize boxSize) {
    int cx = imageSize.width();
    int cy = imageSize.height();
    if (!RelevantMapsRules::FitPreview(imageSize.width(), imageSize.height(), boxSize.width(),
                                       boxSize.height(), cx, cy))
        return imageSize;
    return QSize(cx, cy);
}

} // namespace mapbrowser
