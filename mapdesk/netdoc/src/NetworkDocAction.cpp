// The documentation actions' construction, their temporary files, map
// indexes and error texts.
#include "netdoc/CNetworkDocAction.h"

#include "netdoc/NetDocTexts.h"

#include "corelib/QVLastError.h"
#include "corelib/TempFiles.h"
#include "resdeck/Resdeck.h"

#include <QCoreApplication>

#include <filesystem>

namespace {

// The program file: the generator names icons by it and an index.
std::string ProgramPath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath().toStdString();
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

} // namespace

CNetworkDocAction::CNetworkDocAction() {
    for (unsigned id : resdeck::GroupIconIds())
        AddGroupIconIndex(static_cast<int>(id));
    m_modulePath = ProgramPath();
}

CNetworkDocAction::~CNetworkDocAction() {
    // A run the generator left without Reset (cancelled, failed) leaves no
    // hidden frame, path object or temporary file behind.
    ReleaseRun();
}

void CNetworkDocAction::AddGroupIconIndex(int id) {
    m_iconTable.emplace(id, static_cast<int>(m_iconTable.size()));
}

bool CNetworkDocAction::TakeTempFile(const char* prefix, const char* extension, std::string& name) {
    name = GetTempFileOfTempPath(prefix, extension);
    if (name.empty())
        return SetQVErrorFalse(netdoc::kTempFileFailed);
    m_tempFiles.push_back(name);
    return true;
}

bool CNetworkDocAction::CheckMapIndex(int n) const {
    if (n < 0 || n >= static_cast<int>(m_openedMaps.size()))
        return SetQVErrorFalse(netdoc::kIndexError);
    return true;
}

CTopologyBaseView* CNetworkDocAction::MapView(int n) const {
    return m_openedMaps[static_cast<size_t>(n)].second;
}
