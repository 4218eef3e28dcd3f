// The own icons of vendor-and-model definitions: an image filed under a
// device type's name and the key of a vendor and model, kept in the current
// workspace's folder. Maps draw a device whose type, vendor and model have
// such an image with it instead of the type's symbol.
#pragma once

#include <QImage>

#include <filesystem>
#include <string>

class QLabel;

namespace devicedata::vendormodel {

// The same vendor and model (ignoring case and outer blanks) always give
// the same key; an empty vendor and model give the empty key (the type's
// default icon).
std::string IconKey(const std::string& vendor, const std::string& model);

// The file name (without ".png") of a device type's own default picture,
// the one "Change Icon" sets while no vendor and model is chosen.
inline const std::string kDefaultIconKey = "default";

// The image filed for the type name and key; empty when none is.
std::filesystem::path FindIconImage(const std::string& typeName, const std::string& key);
// What the "Icon" column shows: the filed image's name, else that of the
// type's default image, else the name of the type's own symbol.
std::string IconName(int deviceType, const std::string& key);
// The preview picture of a type and key, as the map draws such a device: the
// key's filed image, else the type's default image, else the type's symbol;
// a null image when none.
QImage PreviewImage(int deviceType, const std::string& key);
// Files a copy of the image file for the type name and key and repaints the
// open maps; false (and why) when the file is not an image or cannot be copied.
bool ChangeIconImage(const std::string& typeName, const std::string& key, const std::string& imageFile,
                     std::string& error);

// Shows the image in the label, shrunk to fit it and never enlarged;
// a null image clears the label.
void ShowInLabel(QLabel* label, QImage image);

// Installs the maps' source of device pictures (once, at start-up).
void InstallDeviceIcons();
// Forgets what the maps' source found so far (after the table changed).
void ForgetDeviceIcons();

} // namespace devicedata::vendormodel
