// The asset report's files: written on the worker under staging names,
// continued in numbered files when they grow past a spreadsheet's rows, and
// given their names once the whole report is written.
#include "netdoc/AssetReport.h"

#include "netdoc/AssetReportFacts.h"
#include "netdoc/AssetReportProgress.h"

#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DataFolder.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace netdoc {

namespace fs = std::filesystem;

// One report file and its continuation files. Rows go to the current file
// until it holds the rows a file takes; the next row opens the next
// numbered file with a header of its own.
class AssetReportWriter::ReportFile {
public:
    // The header is turned into a line once and written again at the top of each numbered file.
    ReportFile(std::string folder, std::string name, std::vector<std::string> header, int rowsPerFile)
        : m_folder(std::move(folder)), m_name(std::move(name)), m_header(AssetReportRows::HeaderLine(header)),
          m_rowsPerFile(rowsPerFile) {}
    // Removes what was not committed. Commit empties m_staged, so files that got their final names
    // are left alone.
    ~ReportFile() { Discard(); }

    bool Open() { return OpenNumber(1); }
    const std::string& FirstPath() const { return m_firstPath; }
    bool Good() const { return m_good; }

    // When a continuation file cannot be opened, m_file stays null and later rows are dropped
    // here; m_good remembers the failure until Close reports it.
    void WriteRow(const AssetRow& row) {
        if (!m_file)
            return;
        // The test comes before the write, so a file that is exactly full gets no empty successor.
        // With a limit of 3, seven rows make files of 3, 3 and 1. The header is not counted.
        if (m_rows >= m_rowsPerFile && !RollOverFile())
            return;
        Put(AssetReportRows::Line(row));
        ++m_rows;
    }

    // Closes the last file; false when a write failed (the path then
    // names the file).
    bool Close(std::string& failedPath) {
        // Closing comes before the test of m_good, since the last buffered data may fail to reach
        // the disk only now.
        CloseCurrent();
        if (!m_good)
            failedPath = m_staged.empty() ? m_firstPath : m_staged.back().second;
        return m_good;
    }
    // Gives every file its name; false when one could not take it.
    bool Commit(std::string& failedPath) {
        // Call after Close: Windows does not normally rename a file that is still open. The rename
        // replaces an older report of the same name.
        for (const auto& [staged, final] : m_staged) {
            std::error_code ec;
            fs::rename(staged, final, ec);
            if (ec) {
                failedPath = final;
                return false;
            }
        }
        m_staged.clear();
        return true;
    }

    // Removes every file written under its staging name.
    void Discard() {
        // The file is closed first because an open one may refuse to be removed. Errors of the
        // removal are ignored, so a staging file that is already gone does no harm.
        CloseCurrent();
        for (const auto& entry : m_staged) {
            std::error_code ec;
            fs::remove(entry.first, ec);
        }
        m_staged.clear();
    }

private:
    // Sets up the file of that number with its row count at zero and its header written. Number 2
    // of "X" is staged as "X2.csv.part". The pair enters m_staged only once the file is open, so
    // Commit and Discard do not meet files that were not created.
    bool OpenNumber(int number) {
        const std::string final = ReportPath(m_folder, m_name, number);
        const std::string staged = final + ".part";
        // Set before the open, so that a failure to open the first file can still name it.
        if (number == 1)
            m_firstPath = final;
        // Binary mode keeps the CR LF that Put writes as it is; in text mode Windows would turn it
        // into CR CR LF. A staging file left from an earlier run is emptied.
        m_file = std::fopen(staged.c_str(), "wb");
        if (!m_file) {
            m_good = false;
            return false;
        }
        m_staged.emplace_back(staged, final);
        m_number = number;
        m_rows = 0;
        Put(m_header);
        return true;
    }
    // Closes the full file and opens the next numbered one.
    bool RollOverFile() {
        CloseCurrent();
        return OpenNumber(m_number + 1);
    }
    // A failed write does not stop the report; it clears m_good, which nothing sets again, and
    // Close then fails.
    void Put(const std::string& line) {
        if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size() || std::fputs("\r\n", m_file) < 0)
            m_good = false;
    }
    void CloseCurrent() {
        // A failing fclose counts as a failed write, because buffered rows may be lost there. The
        // pointer is cleared afterwards, which makes a second call harmless.
        if (m_file && std::fclose(m_file) != 0)
            m_good = false;
        m_file = nullptr;
    }

    std::string m_folder;
    std::string m_name;
    std::string m_header;
    int m_rowsPerFile;
    std::FILE* m_file = nullptr;
    int m_number = 0;
    int m_rows = 0;
    bool m_good = true;
    std::string m_firstPath;
    std::vector<std::pair<std::string, std::string>> m_staged; // staging path, final path
};

// The first file carries no number, so the names run "X.csv", "X2.csv", "X3.csv".
std::string AssetReportWriter::ReportPath(const std::string& folder, const std::string& name, int number) {
    std::string file = name + (number > 1 ? std::to_string(number) : std::string()) + ".csv";
    return (fs::path(folder) / file).string();
}

// Returns a reference to one text kept for as long as the program runs and shared by every writer;
// Run assigns the new folder through it.
std::string& AssetReportWriter::LastFolder() {
    static std::string folder;
    return folder;
}

// The return value says nothing about the outcome. Run learns of a failure from the writer's own
// state, filled by Fail.
unsigned AssetReportWriter::ThreadProc(void* context) {
    auto* report = static_cast<AssetReportContext*>(context);
    if (report && report->writer)
        report->writer->BuildFiles(*report);
    return 0;
}

AssetReportWriter::AssetReportWriter(int rowsPerFile) : m_rowsPerFile(rowsPerFile) {}

// A writer destroyed before its files were committed leaves no staging files behind on purpose.
AssetReportWriter::~AssetReportWriter() {
    DiscardFiles();
}

void AssetReportWriter::Fail(const std::string& path) {
    m_failed = 1;
    m_failedFiles.push_back(path);
}

// Builds the report under staging names and leaves the finished files in m_files, closed but not
// yet renamed. Returning true therefore means ready for CommitFiles. The paths that return false
// discard the files first.
bool AssetReportWriter::BuildFiles(AssetReportContext& context) {
    m_failed = 0;
    m_failedFiles.clear();
    DiscardFiles();
    m_files.push_back(std::make_unique<ReportFile>(context.folder, kAssetDeviceFile,
                                                   AssetReportRows::DeviceHeader(), m_rowsPerFile));
    m_files.push_back(std::make_unique<ReportFile>(context.folder, kAssetInterfaceFile,
                                                   AssetReportRows::InterfaceHeader(), m_rowsPerFile));
    m_files.push_back(std::make_unique<ReportFile>(context.folder, kAssetSwitchPortFile,
                                                   AssetReportRows::SwitchPortHeader(), m_rowsPerFile));
    // The three files are opened before a device is read, so a folder that cannot be written to
    // fails at once.
    for (const auto& file : m_files)
        if (!file->Open()) {
            Fail(file->FirstPath());
            DiscardFiles();
            return false;
        }
    if (!context.topology) {
        DiscardFiles();
        return false;
    }

    // The devices are copied into one list, so the loop below works on its own data and takes them
    // type by type.
    std::vector<TopoDevice> list;
    for (int type : DeviceType::GetMainTypesOfNetworkDevices())
        for (const TopoDevice& device : context.topology->GetDevicesOfType(type))
            list.push_back(device);
    // A context without a stop flag runs to the end.
    auto stopped = [&context] { return context.stop && context.stop->load(); };
    for (const TopoDevice& device : list) {
        if (stopped())
            break;
        // The step is taken before the device is checked, so skipped devices count too and the
        // total agrees with the range set in Run.
        if (context.progress)
            context.progress->StepProgress();
        if (device.isValid() && QVDeviceFactory::Instance()->GetRegister(device.getSubType()))
            WriteDevice(context, device, *m_files[0], *m_files[1], *m_files[2]);
    }
    // Asked again because the loop ends the same way after a break as after the last device, and a
    // stop may also come during that last one.
    if (stopped()) {
        DiscardFiles();
        return false;
    }
    // Closing brings out late write errors while the files still have their staging names, before
    // an older report is replaced.
    for (const auto& file : m_files)
        if (std::string path; !file->Close(path)) {
            Fail(path);
            DiscardFiles();
            return false;
        }
    return true;
}

bool AssetReportWriter::CommitFiles() {
    for (const auto& file : m_files)
        if (std::string path; !file->Commit(path)) {
            Fail(path);
            DiscardFiles();
            return false;
        }
    // The committed files have nothing staged any more; dropping them leaves nothing for a later
    // DiscardFiles.
    m_files.clear();
    return true;
}

// May be called repeatedly: after the first call the list is empty.
void AssetReportWriter::DiscardFiles() {
    for (const auto& file : m_files)
        file->Discard();
    m_files.clear();
}

// Gathers what is known of one device, then writes its device row, its interface rows and, for
// switches and access points, its port rows. A table that is missing leaves its facts empty, and
// the rows are still written.
bool AssetReportWriter::WriteDevice(const AssetReportContext& context, const TopoDevice& device,
                                    ReportFile& devices, ReportFile& interfaces, ReportFile& ports) {
    const GlobalDevstock& topo = *context.topology;
    // facts.config points at this local object, so the facts must not outlive the call; the rows
    // take copies of the texts.
    DeviceConfigFacts config;
    AssetDeviceFacts facts;
    if (context.data) {
        std::string text;
        if (context.data->ReadTable(device.name, DeviceTable::Config, text)) {
            config = DeviceConfigFacts::Parse(text);
            facts.config = &config;
        }
        if (context.data->ReadTable(device.name, DeviceTable::Version, text)) {
            auto version = DeviceFacts::parseShowVersion(text);
            // Of several entries in the show version output, the first one stands for the device.
            if (!version.entries.empty())
                facts.version = version.entries.front();
        }
    }
    // facts.stp is set only when the tables hold spanning-tree data; otherwise BlockingVlans gives
    // an empty cell.
    if (const DeviceLayer2Tables* tables = topo.GetLayer2Tables().Find(device.name); tables && tables->hasStp)
        facts.stp = &tables->stp;

    // One list serves the active count in the device row and the interface rows, so the two agree.
    const std::vector<TopoInterface> ifaces = topo.GetInterfaces(device.name);
    devices.WriteRow(AssetReportRows::DeviceRow(device, ifaces, facts));
    for (const TopoInterface& iface : ifaces)
        interfaces.WriteRow(AssetReportRows::InterfaceRow(device, iface, facts));
    // Other device types get no port rows; their interfaces are in the interface file already.
    const int main = device.getMainType();
    if (main == DeviceType::l3_switch || main == DeviceType::lan_switch || main == DeviceType::wap)
        for (const SwitchPort& port : topo.GetSwitchPorts(device.name))
            ports.WriteRow(AssetReportRows::SwitchPortRow(device, port,
                                                          topo.GetInterface(device.name, port.name), facts));
    return true;
}

} // namespace netdoc
