/*
 * Makes the tip's picture from the map preview source; a file of kind 1 for which that finds
 * nothing gets the shell's thumbnail instead, unless a stop was asked for.
 */
#include "mapfiles/mapbrowser/TipPreviewSource.h"

#include "mapfiles/mapbrowser/MapPreviewSource.h"

#include "mapcommands/finder/ShellThumbnail.h"

TipPreview MakeTipPreview(const std::string& path, int kind, QSize size, const std::atomic<bool>& stop) {
    PreviewResult made = MapPreviewSource::Make(path, kind, size, &stop);
    if (made.Empty() && kind == 1 && !stop)
        made.image = mapcommands::finder::ExtractShellThumbnail(path, 96, 98);
    return TipPreview{std::move(made.image), std::move(made.pageToDraw)};
}

QImage DrawTipPage(const canvas::CNetMap& page, QSize size) {
    return MapPreviewSource::Draw(page, size);
}
