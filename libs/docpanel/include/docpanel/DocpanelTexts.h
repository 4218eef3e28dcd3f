// Ids and texts of the documentation generator's windows.
#pragma once

namespace docpanel {

// Fixed English texts that the documentation generator and its block chooser show or put into a
// document, kept as compile-time constants. Being inline, each has one definition however many
// sources include this header. Many are whole sentences, but some are fragments: a closing space,
// colon or line break leaves room for a name or value joined behind, and an opening space for one
// joined in front. That spacing is part of the text, so trimming it would run the words together.
inline constexpr const char* kProgressTitle = "Network Documentation";
inline constexpr const char* kMessageTitle = "Network Documentation";
// A file dialog filter in MFC's form: the shown text, a bar, the pattern, and two bars to end the
// list. A further file type would go in as another text and pattern pair before the closing bars.
inline constexpr const char* kOdtFilter = "OpenDocument Text|*.odt||";
inline constexpr const char* kWritten = "The network document was written:\n";
inline constexpr const char* kNothingChosen = "Choose at least one block to document.";
// After the names of what is there already.
inline constexpr const char* kReplaceOne = " already exists. Replace it?";
// The plural form, since DocumentWriter::Replaced can name up to three things at once: the text
// file, the PDF and the files folder.
inline constexpr const char* kReplaceMany = " already exist. Replace them?";
inline constexpr const char* kNothingToDocument = "There is nothing to document: no map and no device group.";

// ---- the generator's texts (NetworkDocGenerator) ----
inline constexpr const char* kNoMaps = "The run has no maps.";
inline constexpr const char* kNotIncludedTitle = "Blocks Not Included";
inline constexpr const char* kNotIncludedCaption =
    "These blocks, or parts of them, were chosen but are not included in this document.";
inline constexpr const char* kProtocolPicture = "Routing protocols on ";
inline constexpr const char* kDrawingCaption = "Drawing of ";
inline constexpr const char* kDrawingNotMade = "The drawing of the map could not be made.";
inline constexpr const char* kNoConfigFiles = "None of the selected devices has a configuration file.";
// As an attachment name it must stay a valid file name; a second one in the same document would
// become "Configurations (2).zip" under the rule of AttachmentFileNames.
inline constexpr const char* kConfigArchiveName = "Configurations.zip";
inline constexpr const char* kConfigArchiveCaption = "Configuration files of the selected devices";
inline constexpr const char* kNoDeviceDetails = "The workspace holds no details of this device.";
// The two literals join with nothing between them, so the space after "you" has to stay.
inline constexpr const char* kTwoFoldersNeeded =
    "Comparing configurations needs two different data folders of the workspace; choose them when you "
    "start the documentation.";
// A device with a file in just one of the two folders does not count as comparable.
inline constexpr const char* kNoComparedDevices =
    "None of the selected devices has a configuration file in both data folders.";
inline constexpr const char* kFoldersNotArchived = "The data folders could not be archived.";
inline constexpr const char* kRouteTablesItem = "Route tables of the two data folders: ";
inline constexpr const char* kRouteTablesFailed = "The route-table module gave no route-table data.";
inline constexpr const char* kRouteTablesHanded =
    "The route tables of the two data folders were handed to the "
    "route-table module; its answer: ";
inline constexpr const char* kNoShowFolder = "Show commands are read from a data folder of the workspace; "
                                             "choose one when you start the documentation.";
inline constexpr const char* kShowFolderUnknown = "The data folder holds no show-command results: ";
inline constexpr const char* kNoShowResults = "No show-command result of the selected devices is stored in ";
inline constexpr const char* kShowArchiveName = "Show Commands.zip";
// The same word that kShowCommandsText tells the engineer to type; change both together.
inline constexpr const char* kAllCommands = "all";
inline constexpr const char* kNoDestination =
    "A route propagation needs a destination (address/length); give one when you start the documentation.";
inline constexpr const char* kNoPropagation = "No route propagation was drawn on this map.";
inline constexpr const char* kNoSwitchPorts = "None of the selected devices has switch ports.";

// ---- the block chooser (CDocBlocksDlg) ----
inline constexpr const char* kChooserTitle = "Network Documentation";
inline constexpr const char* kGroupMapsText = "Maps of the device groups";
inline constexpr const char* kPortsAllText = "All switch ports";
inline constexpr const char* kPortsOnMapsText = "Only ports shown on the maps";
inline constexpr const char* kPortsLanText = "LAN ports only";
// For example, "Gi1/0;Gi2/0" names two beginnings.
inline constexpr const char* kPortsPrefixText = "Port names beginning with (\";\" between):";
inline constexpr const char* kFirstFolderText = "First data folder:";
inline constexpr const char* kSecondFolderText = "Second data folder:";
inline constexpr const char* kShowFolderText = "Data folder:";
inline constexpr const char* kShowCommandsText = "Commands (\"all\", or \";\" between):";
inline constexpr const char* kDestinationText = "Destination (address/length):";
inline constexpr const char* kOneDataFolder =
    "The workspace has one data folder: comparing configurations needs two.";
// For two lists set to the same folder, unlike kOneDataFolder, where no second folder exists to
// choose.
inline constexpr const char* kSameFolders = "Choose two different data folders to compare.";

} // namespace docpanel
