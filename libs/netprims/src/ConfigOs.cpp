// Which operating system wrote a configuration, from what only that system
// writes: its header comments, its own commands, its form of "version". The
// configuration reader feeds the same clues as it goes, so it costs no pass.
#include "ConfigParts.h"

#include "TextLines.h"

using namespace textlines;

namespace configparts {

void OsClues::See(std::string_view raw) {
    if (raw.empty())
        return;
    if (raw[0] == ' ' || raw[0] == '\t') {
        const std::string_view line = trim(raw);
        if (startsWith(line, "ipv4 address "))
            m_xr = true;
        else if (startsWith(line, "nameif "))
            m_asa = true;
        return;
    }
    if (raw[0] == '!') {
        // NX-OS writes "!Command:" and "!Time:" without a blank; EOS writes
        // "! Command:" with one, and names its image in "! device:".
        if (startsWith(raw, "!! IOS XR Configuration"))
            m_xr = true;
        else if (startsWith(raw, "!Command:") || startsWith(raw, "!Time:") ||
                 startsWith(raw, "!Running configuration last done"))
            m_nxos = true;
        else if (startsWith(raw, "! device:") && raw.find("EOS-") != std::string_view::npos)
            m_eos = true;
        return;
    }
    if (startsWith(raw, "ASA Version "))
        m_asa = true;
    else if (startsWith(raw, "feature "))
        m_nxos = true;
    else if (startsWith(raw, "transceiver qsfp default-mode") ||
             startsWith(raw, "management api http-commands") ||
             startsWith(raw, "service routing protocols model"))
        m_eos = true;
    else if (startsWith(raw, "version "))
        SeeVersion(trim(raw.substr(8)));
}

// "version 15.7" (IOS), "version 17.3" (IOS-XE) or "version 9.3(8) Bios:..."
// (NX-OS, the only one that prints its release in parentheses here).
void OsClues::SeeVersion(std::string_view version) {
    const std::size_t dot = version.find('.');
    if (dot == std::string_view::npos)
        return;
    const std::size_t space = version.find(' ');
    if (version.substr(0, space).find('(') != std::string_view::npos) {
        m_nxos = true;
        return;
    }
    m_versionMajor = toInt(version.substr(0, dot));
}

DeviceOs OsClues::Verdict() const {
    if (m_xr)
        return DeviceOs::IosXr;
    if (m_asa)
        return DeviceOs::Asa;
    if (m_eos)
        return DeviceOs::Eos;
    if (m_nxos)
        return DeviceOs::NxOs;
    if (m_versionMajor >= 16)
        return DeviceOs::IosXe;
    if (m_versionMajor >= 10)
        return DeviceOs::Ios;
    return DeviceOs::Unknown;
}

} // namespace configparts

namespace DeviceFacts {

DeviceOs OsOfConfig(std::string_view configText) {
    configparts::OsClues clues;
    for (std::string_view raw : splitLines(configText))
        clues.See(raw);
    return clues.Verdict();
}

} // namespace DeviceFacts
