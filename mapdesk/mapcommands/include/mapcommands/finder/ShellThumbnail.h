// A picture file as a thumbnail of at most (cx, cy), its proportions kept.
#pragma once

#include <QImage>

#include <string>

namespace mapcommands::finder {

// Null when the file cannot be read.
QImage ExtractShellThumbnail(const std::string& path, int cx, int cy);

} // namespace mapcommands::finder
