// The do-not-scan list's rules, files and modify step.
#include "discovery/DoNotScanList.h"

#include "discovery/DoNotScanDlg.h"

#include "corelib/CsvRecords.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVLastError.h"
#include "netprims/IpAddress.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace discovery::donotscan {

std::string MaskedSubnet(const std::string& address, int maskLength) {
    const IpAddress ip(address);
    const IpAddress masked(ip.toUint() & IpAddress::getMask(maskLength).toUint());
    std::string text = masked.textForm() + "/" + std::to_string(maskLength);
    if (text.size() > kMaxSubnetLength)
        text.resize(kMaxSubnetLength);
    return text;
}

// Drops line breaks so the text fits one row: "a", a line break and "b" become "ab". The stored
// description is not changed.
std::string RowDescription(const std::string& description) {
    std::string out;
    for (char c : description)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

// Text that does not start with a number gives 0, which CheckSubnetInput refuses as below 8.
int MaskLengthOf(const std::string& text) {
    return std::atoi(text.c_str());
}

// Returns the message for the first rule that fails, or an empty string when the input is
// accepted. The duplicate rule applies to new entries only, since an entry being edited is already
// there.
std::string CheckSubnetInput(const SubnetInput& input, bool isNew, bool existsUnmasked) {
    if (!IpAddress::isValidIpAddress(input.address) || IpAddress(input.address).isNull())
        return kZeroAddress;
    const int length = MaskLengthOf(input.maskLength);
    if (length < 8 || length > 32)
        return kBadMaskLength;
    if (input.description.size() > kMaxDescriptionLength)
        return kDescriptionTooLong;
    if (isNew && existsUnmasked)
        return kSubnetExists;
    return {};
}

std::string ExportText(const std::vector<ExportRow>& rows) {
    // ParseImportText needs no special case for this heading: its second cell, "Subnet", has no
    // slash and is skipped like any other row without one.
    std::string text = "ID,Subnet,Description\n";
    for (const ExportRow& row : rows)
        text += csv::JoinCsvRecord({row.number, row.subnet, row.description}) + "\n";
    return text;
}

std::vector<DoNotScanEntry> ParseImportText(const std::string& text) {
    std::vector<DoNotScanEntry> entries;
    std::istringstream in(text);
    std::vector<std::string> cells;
    bool first = true;
    while (csv::ReadCsvRecord(in, cells)) {
        // Only the first record decides whether the file has the right shape; fewer than three
        // cells there rejects all of it. Later records need just two, and a missing description
        // becomes empty.
        if (first && cells.size() < 3)
            return {};
        first = false;
        if (cells.size() < 2)
            continue;
        const std::string& subnet = cells[1];
        const size_t slash = subnet.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string address = subnet.substr(0, slash);
        const std::string lengthText = subnet.substr(slash + 1);
        if (!IpAddress::isValidIpAddress(address) || lengthText.empty() ||
            lengthText.find_first_not_of("0123456789") != std::string::npos || lengthText.size() > 2)
            continue;
        // Only one or two digits get this far, so the conversion cannot overflow.
        const int length = std::atoi(lengthText.c_str());
        if (length < 1 || length > 32)
            continue;
        DoNotScanEntry entry;
        // Writing the number back removes a leading zero, so a length of 08 is stored as 8.
        entry.subnet = address + "/" + std::to_string(length);
        if (entry.subnet.size() > kMaxSubnetLength)
            continue;
        entry.description = cells.size() > 2 ? cells[2] : std::string();
        if (entry.description.size() > kMaxDescriptionLength)
            entry.description.resize(kMaxDescriptionLength);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<DeviceTypeRow> DeviceTypeRows(const std::vector<int>& excluded) {
    std::vector<DeviceTypeRow> rows;
    const QVDeviceFactory& factory = *QVDeviceFactory::Instance();
    for (int type : factory.GetSubTypes(-1, false)) {
        const QVDeviceTypeRegister* reg = factory.GetRegister(type);
        // Types without a register entry, or not counted as real devices, get no row.
        if (!reg || !DeviceType::IsRealDevice(reg->GetType()))
            continue;
        const bool ticked = std::find(excluded.begin(), excluded.end(), type) != excluded.end();
        rows.push_back({reg->GetDisplayName(), type, ticked});
    }
    return rows;
}

// An unchanged subnet is modified in place under the old id. A changed one is added before the old
// entry is deleted, so a refused add leaves the store as it was.
bool ReplaceEntry(KOMPlus& store, const DoNotScanEntry& old, DoNotScanEntry& replacement) {
    if (old.subnet == replacement.subnet) {
        replacement.id = old.id;
        return store.ModifyDoNotScan(old, replacement);
    }
    if (!store.AddDoNotScan(replacement))
        return false;
    if (store.DeleteDoNotScan(old))
        return true;
    // The old entry stays: take the new one out again, so that the list
    // holds one of the two and the reason of the refusal is kept.
    const std::string reason = QVLastError::Instance()->GetLastErrorText();
    store.DeleteDoNotScan(replacement);
    // Puts back the reason saved before the second delete, which could have replaced it, so
    // OnModify shows why the first delete was refused.
    SetQVErrorFalse(reason);
    return false;
}

} // namespace discovery::donotscan
