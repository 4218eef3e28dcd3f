// The small decisions of the start-up that depend only on their inputs: the
// update-restart marker, which file of the command line is a map, the host id
// of new object identifiers, the product id text, the profile name and the
// help file of an edition, the start-up log line, and the name of a new local
// copy of a workspace folder.
#pragma once

#include <functional>
#include <string>

namespace shell {

// True when the whole command line is the update checker's restart marker,
// in any case; the marker with anything more is not.
bool IsUpdateRestart(const std::string& commandLine);

// True for ".dgraph", ".map" and ".l2map" in any case.
bool IsMapFile(const std::string& path);

// The host id start-up keeps: a positive one stays; otherwise random() % 255 + 1.
int ChooseHostId(int current, const std::function<int()>& random);

// "QV <version>-<product id>" upper-cased with spaces and dots made "D"
// (version 4.1, product id 3: "QVD4D1-3").
std::string ProductIdText(const std::string& versionText, int productId);

// "Quorvane Mapdesk <run model>".
std::string ProfileName(const std::string& runModelText);

// The help file of the server edition carries "_zu" before its extension; a
// dot in a folder name is not an extension.
std::string HelpFileForRunModel(const std::string& helpPath, int runModel);

// "  Product ID: <id>\n" followed, when known, by the version and the program
// file's date ("%B %d %Y").
std::string StartupLogLine(const std::string& productIdText, const std::string& versionAndDate);

// The name a new local copy of a workspace gets: the wanted one when no
// workspace has it, else the first free of "<wanted> 2", "<wanted> 3", ...
std::string FreeCopyName(const std::string& wanted, const std::function<bool(const std::string&)>& taken);

} // namespace shell
