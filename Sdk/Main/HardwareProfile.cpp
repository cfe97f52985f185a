#include "Sdk/Main/HardwareProfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/Utility/String.h"

namespace Sdk {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// Whole-cell integer; false for anything else (empty, trailing text, overflow).
bool ReadCellInt(const std::string& cell, int& value) {
    const std::string text = StrTrimCopy(cell, kBlanks);
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// "key<blanks>: value" lines of /proc/cpuinfo and /proc/meminfo.
bool SplitKeyValue(const std::string& line, std::string& key, std::string& value) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    key = StrTrimCopy(line.substr(0, colon), kBlanks);
    value = StrTrimCopy(line.substr(colon + 1), kBlanks);
    return true;
}

int ToInt(const std::string& text) {
    int value = 0;
    return ReadCellInt(text, value) ? value : 0;
}

std::string CollapseBlanks(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Score table

bool CGpuScoreTable::Parse(const std::string& text) {
    m_entries.clear();

    // Comment and blank lines are left out before the csv reader sees the
    // text, so that the header is its first line (the separator is taken from
    // there); lineOf gives each remaining line's number for the log lines.
    std::string table;
    std::vector<int> lineOf;
    std::istringstream in{std::string(StrSkipUtf8Bom(text))};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string trimmed = StrTrimCopy(line, kBlanks);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        table += line;
        table += '\n';
        lineOf.push_back(number);
    }
    if (lineOf.empty()) {
        SDK_LOG_CURRENT().WriteLine("Graphics score table : empty");
        return false;
    }
    std::vector<std::vector<std::string>> rows;
    if (!CDataParser::ParseCsvRows(table, rows, "(graphics score table)")) return false;

    int colName = -1, colScore = -1, colMaker = -1, colVRam = -1, colPS = -1, colVS = -1, colUnits = -1;
    const std::vector<std::string>& names = rows.front();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string name = StrTrimCopy(names[i], kBlanks);
        const int col = static_cast<int>(i);
        if (StrEqualNoCase(name, "Name")) colName = col;
        else if (StrEqualNoCase(name, "Score")) colScore = col;
        else if (StrEqualNoCase(name, "Manufacturer")) colMaker = col;
        else if (StrEqualNoCase(name, "VRamMB")) colVRam = col;
        else if (StrEqualNoCase(name, "PixelShader")) colPS = col;
        else if (StrEqualNoCase(name, "VertexShader")) colVS = col;
        else if (StrEqualNoCase(name, "Units")) colUnits = col;
    }
    if (colName < 0 || colScore < 0) {
        SDK_LOG_CURRENT().WriteLine("Graphics score table : the header needs the columns Name and Score");
        return false;
    }

    for (size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& cells = rows[r];
        // A quoted cell may hold line ends; the rows after it are then
        // numbered as if it had none.
        const int lineNumber = lineOf[std::min(r, lineOf.size() - 1)];
        const auto cellAt = [&](int col) -> std::string {
            if (col < 0 || col >= static_cast<int>(cells.size())) return std::string();
            return StrTrimCopy(cells[static_cast<size_t>(col)], kBlanks);
        };
        SGpuScoreEntry entry;
        entry.strName = cellAt(colName);
        if (entry.strName.empty()) {
            SDK_LOG_CURRENT().Printf("Graphics score table : line %d has no name, skipped", lineNumber);
            continue;
        }
        if (!ReadCellInt(cellAt(colScore), entry.iScore)) {
            SDK_LOG_CURRENT().Printf("Graphics score table : line %d has no valid score, skipped", lineNumber);
            continue;
        }
        entry.strManufacturer = cellAt(colMaker);
        int value = 0;
        if (ReadCellInt(cellAt(colVRam), value) && value >= 0) entry.iVRamMB = value;
        if (ReadCellInt(cellAt(colPS), value)) entry.iPixelShader = value;
        if (ReadCellInt(cellAt(colVS), value)) entry.iVertexShader = value;
        if (ReadCellInt(cellAt(colUnits), value)) entry.iUnits = value;
        m_entries.push_back(std::move(entry));
    }
    return true;
}

const SGpuScoreEntry* CGpuScoreTable::Find(const std::string& deviceName) const {
    const SGpuScoreEntry* best = nullptr;
    const SGpuScoreEntry* fallback = nullptr;
    for (const SGpuScoreEntry& entry : m_entries) {
        if (entry.strName == "*") {
            if (!fallback) fallback = &entry;
            continue;
        }
        if (StrFindNoCase(deviceName, entry.strName) == std::string::npos) continue;
        if (!best || entry.strName.size() > best->strName.size()) best = &entry;
    }
    return best ? best : fallback;
}

// ---------------------------------------------------------------------------
// System texts

SCpuInfo CHardwareProfile::ParseCpuInfo(const std::string& text) {
    SCpuInfo info;
    std::set<std::string> packages;
    std::istringstream in(text);
    std::string line, key, value;
    std::string hardware;
    while (std::getline(in, line)) {
        if (!SplitKeyValue(line, key, value)) continue;
        if (key == "processor") {
            ++info.iLogical;
        } else if (key == "model name" && info.strDesc.empty()) {
            info.strDesc = CollapseBlanks(value);
        } else if ((key == "Hardware" || key == "cpu model") && hardware.empty()) {
            hardware = CollapseBlanks(value);
        } else if (key == "cpu cores") {
            info.iCoresPerPackage = std::max(info.iCoresPerPackage, ToInt(value));
        } else if (key == "siblings") {
            info.iSiblings = std::max(info.iSiblings, ToInt(value));
        } else if (key == "physical id") {
            packages.insert(value);
        } else if (key == "cpu MHz" && info.uMHz == 0) {
            const double mhz = std::strtod(value.c_str(), nullptr);
            if (mhz > 0.0 && mhz < 1e6) info.uMHz = static_cast<uint32_t>(std::lround(mhz));
        }
    }
    if (info.strDesc.empty()) info.strDesc = hardware;
    info.iPackages = static_cast<int>(packages.size());
    return info;
}

uint64_t CHardwareProfile::ParseMemInfoMB(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line, name, value;
    while (std::getline(in, line)) {
        if (SplitKeyValue(line, name, value) && name == key) return std::strtoull(value.c_str(), nullptr, 10) / 1024;
    }
    return 0;
}

uint32_t CHardwareProfile::ParseMemTotalMB(const std::string& text) {
    const uint64_t mb = ParseMemInfoMB(text, "MemTotal");
    return mb > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(mb);
}

bool CHardwareProfile::ParseKernelRelease(const std::string& release, int& major, int& minor) {
    major = 0;
    minor = 0;
    size_t pos = 0;
    const auto readNumber = [&](int& out) {
        const size_t start = pos;
        long long v = 0;
        while (pos < release.size() && release[pos] >= '0' && release[pos] <= '9') {
            v = std::min<long long>(v * 10 + (release[pos] - '0'), INT_MAX);
            ++pos;
        }
        out = static_cast<int>(v);
        return pos > start;
    };
    if (!readNumber(major)) return false;
    if (pos < release.size() && release[pos] == '.') {
        ++pos;
        readNumber(minor);
    }
    return true;
}

std::string CHardwareProfile::GetVendorName(uint32_t pciVendor) {
    switch (pciVendor) {
    case 0x10DE: return "NVIDIA";
    case 0x1002:
    case 0x1022: return "AMD";
    case 0x8086: return "Intel";
    case 0x1AF4: return "Red Hat (virtio)";
    case 0x15AD: return "VMware";
    case 0x1234: return "QEMU";
    case 0x80EE: return "VirtualBox";
    case 0x5143: return "Qualcomm";
    case 0x13B5: return "ARM";
    default: return std::string();
    }
}

// ---------------------------------------------------------------------------
// Profile

CHardwareProfile::CHardwareProfile() = default;
CHardwareProfile::~CHardwareProfile() = default;

void CHardwareProfile::Release() {
    m_table.Clear();
    m_strProcessorDesc.clear();
    m_uProcessorCoreCount = 0;
    m_uProcessorSpeed = 0;
    m_iNbMaxCorePerPhysicalProcessor = 0;
    m_bHyperThreading = false;
    m_uTotalRAM = 0;
    m_strDirectXVersion.clear();
    m_strGPUDriverName.clear();
    m_strGPUName.clear();
    m_strGPUManufacturer.clear();
    m_strGPUDriverDate.clear();
    m_uGPUTotalVRamMB = 0;
    m_iGPUSupportedPS = 0;
    m_iGPUSupportedVS = 0;
    m_iGPUNbMaxUnits = 0;
    m_iGPUScore = 0;
    m_iSystemMajorVersion = 0;
    m_iSystemMinorVersion = 0;
    m_detected = SDevice();
    m_renderer = SDevice();
}

bool CHardwareProfile::Load(const std::string& path, const CFileSystem* fileSystem, int extended) {
    m_table.Clear();
    DetectMachine(extended != 0);

    std::string text;
    const bool read = fileSystem ? fileSystem->ReadFile(path, text) : ReadWholeFile(path, text);
    bool parsed = false;
    if (!read) {
        SDK_LOG_CURRENT().WriteLine("Could not read the graphics score table " + path);
    } else {
        parsed = m_table.Parse(text);
        if (!parsed) SDK_LOG_CURRENT().WriteLine("Invalid graphics score table " + path);
    }
    ApplyDevice();
    return parsed;
}

void CHardwareProfile::SetRendererInfo(const std::string& deviceName, const std::string& manufacturer,
                                       const std::string& driverName, const std::string& apiVersion,
                                       uint32_t videoMemoryMB) {
    if (!deviceName.empty()) m_renderer.strName = deviceName;
    if (!manufacturer.empty()) m_renderer.strManufacturer = manufacturer;
    if (!driverName.empty()) m_renderer.strDriverName = driverName;
    if (!apiVersion.empty()) m_renderer.strApiVersion = apiVersion;
    if (videoMemoryMB != 0) m_renderer.uVRamMB = videoMemoryMB;
    ApplyDevice();
}

void CHardwareProfile::DetectMachine(bool extended) {
    const SCpuInfo cpu = ParseCpuInfo(ReadWholeFile("/proc/cpuinfo"));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    int logical = online > 0 ? static_cast<int>(online) : cpu.iLogical;
    if (logical <= 0) logical = 1;

    struct utsname names {};
    const bool haveNames = uname(&names) == 0;

    m_strProcessorDesc = cpu.strDesc;
    if (m_strProcessorDesc.empty()) m_strProcessorDesc = haveNames ? names.machine : "Unknown processor";
    m_uProcessorCoreCount = static_cast<uint32_t>(logical);

    // The highest clock the processor is rated for; the current clock otherwise.
    uint32_t mhz = 0;
    const std::string maxKHz = ReadWholeFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    if (!maxKHz.empty()) mhz = static_cast<uint32_t>(std::strtoul(maxKHz.c_str(), nullptr, 10) / 1000);
    m_uProcessorSpeed = mhz != 0 ? mhz : cpu.uMHz;

    if (cpu.iCoresPerPackage > 0) {
        m_iNbMaxCorePerPhysicalProcessor = cpu.iCoresPerPackage;
    } else if (cpu.iPackages > 0) {
        m_iNbMaxCorePerPhysicalProcessor = std::max(1, logical / cpu.iPackages);
    } else {
        m_iNbMaxCorePerPhysicalProcessor = logical;
    }
    m_bHyperThreading = cpu.iSiblings > 0 && cpu.iCoresPerPackage > 0 && cpu.iSiblings > cpu.iCoresPerPackage;
    m_uTotalRAM = ParseMemTotalMB(ReadWholeFile("/proc/meminfo"));

    m_iSystemMajorVersion = 0;
    m_iSystemMinorVersion = 0;
    if (haveNames) ParseKernelRelease(names.release, m_iSystemMajorVersion, m_iSystemMinorVersion);

    m_detected = SDevice();
    if (extended) DetectGraphicsAdapter();
}

void CHardwareProfile::DetectGraphicsAdapter() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> cards;
    for (fs::directory_iterator it("/sys/class/drm", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // "card0", not the connectors "card0-HDMI-A-1".
        if (StrStartsWith(name, "card") && name.find('-') == std::string::npos) cards.push_back(it->path());
    }
    std::sort(cards.begin(), cards.end());
    for (const fs::path& card : cards) {
        const fs::path device = card / "device";
        const std::string vendorText = ReadWholeFile((device / "vendor").string());
        if (vendorText.empty()) continue;
        const uint32_t vendor = static_cast<uint32_t>(std::strtoul(vendorText.c_str(), nullptr, 16));
        m_detected.strManufacturer = GetVendorName(vendor);
        const fs::path driver = fs::read_symlink(device / "driver", ec);
        if (!ec) m_detected.strDriverName = driver.filename().string();
        const std::string vram = ReadWholeFile((device / "mem_info_vram_total").string());
        if (!vram.empty()) {
            m_detected.uVRamMB = static_cast<uint32_t>(std::strtoull(vram.c_str(), nullptr, 10) / (1024 * 1024));
        }
        break;
    }
}

void CHardwareProfile::ApplyDevice() {
    const auto pick = [](const std::string& a, const std::string& b) { return !a.empty() ? a : b; };
    m_strGPUName = pick(m_renderer.strName, kNullDevice);
    m_strGPUManufacturer = pick(m_renderer.strManufacturer, m_detected.strManufacturer);
    m_strGPUDriverName = pick(m_renderer.strDriverName, m_detected.strDriverName);
    m_strDirectXVersion = pick(m_renderer.strApiVersion, "None");
    m_strGPUDriverDate.clear();
    m_uGPUTotalVRamMB = m_renderer.uVRamMB != 0 ? m_renderer.uVRamMB : m_detected.uVRamMB;

    m_iGPUScore = 0;
    m_iGPUSupportedPS = 0;
    m_iGPUSupportedVS = 0;
    m_iGPUNbMaxUnits = 0;
    if (const SGpuScoreEntry* entry = m_table.Find(m_strGPUName)) {
        m_iGPUScore = entry->iScore;
        m_iGPUSupportedPS = entry->iPixelShader;
        m_iGPUSupportedVS = entry->iVertexShader;
        m_iGPUNbMaxUnits = entry->iUnits;
        if (m_strGPUManufacturer.empty()) m_strGPUManufacturer = entry->strManufacturer;
        if (m_uGPUTotalVRamMB == 0 && entry->iVRamMB > 0) m_uGPUTotalVRamMB = static_cast<uint32_t>(entry->iVRamMB);
    }
}

} // namespace Sdk
