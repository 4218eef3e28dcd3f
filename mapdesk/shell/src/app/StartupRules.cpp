// The start-up's pure rules, kept apart from the application object so that
// each can be checked without starting the program.
#include "shell/StartupRules.h"

#include "shell/ShellIds.h"

#include <QString>

#include <algorithm>
#include <filesystem>

namespace shell {

bool IsUpdateRestart(const std::string& commandLine) {
    return QString::fromStdString(commandLine)
               .compare(QLatin1String(kUpdateRestartArg), Qt::CaseInsensitive) == 0;
}

bool IsMapFile(const std::string& path) {
    // Only the last extension counts, in any case: "Net.MAP" is a map file, "net.map.bak" is not.
    const QString ext = QString::fromStdString(std::filesystem::path(path).extension().string()).toLower();
    return ext == ".dgraph" || ext == ".map" || ext == ".l2map";
}

// Keeps a current id above zero as it is, with no upper limit, and otherwise draws one from 1 to
// 255. A draw of -7 leaves the remainder -7, which becomes 248 and then 249; without a random
// function the draw is 0 and the id 1.
int ChooseHostId(int current, const std::function<int()>& random) {
    if (current > 0)
        return current;
    const int r = random ? random() : 0;
    // The remainder of a negative value would leave the range.
    return (r % 255 + 255) % 255 + 1;
}

std::string ProductIdText(const std::string& versionText, int productId) {
    // Version "7.1" with product id 1 gives "QV 7.1-1" and then "QVD7D1-1".
    QString text = QString("QV %1-%2").arg(QString::fromStdString(versionText)).arg(productId).toUpper();
    text.replace(' ', 'D').replace('.', 'D');
    return text.toStdString();
}

std::string ProfileName(const std::string& runModelText) {
    return "Quorvane Mapdesk " + runModelText;
}

std::string HelpFileForRunModel(const std::string& helpPath, int runModel) {
    if (runModel != 4 || helpPath.empty())
        return helpPath;
    const auto slash = helpPath.find_last_of("/\\");
    // The suffix goes before the extension, so "docs/guide.chm" becomes "docs/guide_zu.chm". A dot
    // ahead of the file name belongs to a folder: "help.v2/guide" has no extension and becomes
    // "help.v2/guide_zu".
    const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = helpPath.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return helpPath + "_zu";
    return helpPath.substr(0, dot) + "_zu" + helpPath.substr(dot);
}

std::string StartupLogLine(const std::string& productIdText, const std::string& versionAndDate) {
    return "  Product ID: " + productIdText + "\n" + versionAndDate;
}

std::string FreeCopyName(const std::string& wanted, const std::function<bool(const std::string&)>& taken) {
    if (!taken(wanted))
        return wanted;
    // The first copy gets number 2, then 3 and so on; the loop ends only when taken refuses a
    // name.
    for (int n = 2;; ++n)
        if (std::string name = wanted + " " + std::to_string(n); !taken(name))
            return name;
}

} // namespace shell
