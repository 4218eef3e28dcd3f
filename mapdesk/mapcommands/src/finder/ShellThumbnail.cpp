/*
 * Reads an image file scaled to fit a box at its own proportions, and gives a null image for bad
 * arguments or a failed read.
 */
#include "mapcommands/finder/ShellThumbnail.h"

#include <QImageReader>

namespace mapcommands::finder {

QImage ExtractShellThumbnail(const std::string& path, int cx, int cy) {
    if (path.empty() || cx <= 0 || cy <= 0)
        return {};
    QImageReader reader(QString::fromStdString(path));
    // The scaled size must be set before read(). An image whose size is not known beforehand is
    // read unscaled and may exceed the box.
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(size.scaled(cx, cy, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace mapcommands::finder
