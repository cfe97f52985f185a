#pragma once
// Sdk::CHardwareProfile: the figures of the machine the game runs on (processor,
// memory, operating system, graphics device) and the graphics score of that
// device from the score table "Data/Graphics.csv".
//
// Score table: a csv text read with the kit's csv reader, one row per line,
// cells separated by ',' (or ';' or a tab: the separator is the one the header
// line uses most). A cell may be double-quoted ("" inside quotes is one quote);
// the quote opens the cell, right after the separator. A quote left open or
// text after a closing quote makes the table unreadable. Blank lines and lines
// beginning with '#' are skipped. The first row names the columns (any case,
// any order; unknown columns are ignored):
//   Name          required  text matched against the device name
//   Score         required  the graphics score (int)
//   Manufacturer  optional  the device maker, used when the device gives none
//   VRamMB        optional  video memory in MB, used when the device gives none
//   PixelShader, VertexShader, Units   optional  shader versions and unit count
// A row matches when its Name occurs in the device name, ignoring case; the
// longest matching Name wins (the first of equal length). A row named "*"
// applies when no other row matches. A device without a row scores 0.
//
// Machine detection reads /proc/cpuinfo, /proc/meminfo, uname and, with the
// extended flag, the graphics adapters of /sys/class/drm. The graphics device is
// "Null device" until the renderer describes its device (SetRendererInfo).

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk {

class CFileSystem;

// One row of the score table.
struct SGpuScoreEntry {
    std::string strName;
    std::string strManufacturer;
    int iScore = 0;
    int iVRamMB = -1;      // -1: not given
    int iPixelShader = 0;
    int iVertexShader = 0;
    int iUnits = 0;
};

class CGpuScoreTable {
public:
    // Reads a whole table. False, with a log line, when the text is not csv or
    // the header lacks the Name or Score column; rows without a name or with an
    // unreadable score are skipped (logged).
    bool Parse(const std::string& text);
    // The row for a device name (see above), or null.
    const SGpuScoreEntry* Find(const std::string& deviceName) const;
    const std::vector<SGpuScoreEntry>& GetEntries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

private:
    std::vector<SGpuScoreEntry> m_entries;
};

// What /proc/cpuinfo tells.
struct SCpuInfo {
    std::string strDesc;     // model name
    int iLogical = 0;        // processor entries
    int iCoresPerPackage = 0;// "cpu cores" (0 when not given)
    int iSiblings = 0;       // "siblings" (0 when not given)
    int iPackages = 0;       // distinct "physical id" values
    uint32_t uMHz = 0;       // first "cpu MHz", rounded
};

class CHardwareProfile {
public:
    static constexpr const char* kNullDevice = "Null device";

    CHardwareProfile();
    ~CHardwareProfile();
    CHardwareProfile(const CHardwareProfile&) = delete;
    CHardwareProfile& operator=(const CHardwareProfile&) = delete;

    // Detects the machine and reads the score table at `path` through the
    // file system (or as a plain path without one). `extended` != 0 adds the
    // graphics adapter detection. The machine figures are filled in any case;
    // the result says whether the table was read (a log line says why not).
    bool Load(const std::string& path, const CFileSystem* fileSystem, int extended);
    // Forgets everything (figures back to their empty values).
    void Release();

    // The renderer's description of its device (kept by later Loads, dropped
    // by Release). Empty texts and 0 keep what is known. The score is looked
    // up again.
    void SetRendererInfo(const std::string& deviceName, const std::string& manufacturer = std::string(),
                         const std::string& driverName = std::string(), const std::string& apiVersion = std::string(),
                         uint32_t videoMemoryMB = 0);

    const std::string& GetProcessorDesc() const { return m_strProcessorDesc; }
    uint32_t GetProcessorCoreCount() const { return m_uProcessorCoreCount; }
    // MHz.
    uint32_t GetProcessorSpeed() const { return m_uProcessorSpeed; }
    int GetNbMaxCorePerPhysicalProcessor() const { return m_iNbMaxCorePerPhysicalProcessor; }
    bool GetHyperThreading() const { return m_bHyperThreading; }
    // MB.
    uint32_t GetTotalRAM() const { return m_uTotalRAM; }
    // The graphics interface and its version as the renderer names it ("None"
    // before the renderer tells).
    const std::string& GetDirectXVersion() const { return m_strDirectXVersion; }
    const std::string& GetGPUDriverName() const { return m_strGPUDriverName; }
    const std::string& GetGPUName() const { return m_strGPUName; }
    const std::string& GetGPUManufacturer() const { return m_strGPUManufacturer; }
    const std::string& GetGPUDriverDate() const { return m_strGPUDriverDate; }
    uint32_t GetGPUTotalVRamMB() const { return m_uGPUTotalVRamMB; }
    int GetGPUSupportedPS() const { return m_iGPUSupportedPS; }
    int GetGPUSupportedVS() const { return m_iGPUSupportedVS; }
    int GetGPUNbMaxUnits() const { return m_iGPUNbMaxUnits; }
    int GetGPUScore() const { return m_iGPUScore; }
    int GetSystemMajorVersion() const { return m_iSystemMajorVersion; }
    int GetSystemMinorVersion() const { return m_iSystemMinorVersion; }

    const CGpuScoreTable& GetScoreTable() const { return m_table; }

    // Parsers of the system texts (exposed for tests).
    static SCpuInfo ParseCpuInfo(const std::string& text);
    // A value of /proc/meminfo ("MemTotal", "SwapTotal" ...) in MB (0 when absent).
    static uint64_t ParseMemInfoMB(const std::string& text, const std::string& key);
    // MemTotal of /proc/meminfo in MB (0 when absent), held at the 32-bit limit.
    static uint32_t ParseMemTotalMB(const std::string& text);
    // "6.1.0-18-amd64" -> 6, 1. False (0, 0) when it does not start with digits.
    static bool ParseKernelRelease(const std::string& release, int& major, int& minor);
    // Maker name of a PCI vendor id ("NVIDIA", "AMD", "Intel" ...), empty when unknown.
    static std::string GetVendorName(uint32_t pciVendor);

private:
    void DetectMachine(bool extended);
    void DetectGraphicsAdapter();
    void ApplyDevice();

    struct SDevice {
        std::string strName;
        std::string strManufacturer;
        std::string strDriverName;
        std::string strApiVersion;
        uint32_t uVRamMB = 0;
    };

    CGpuScoreTable m_table;
    std::string m_strProcessorDesc;
    uint32_t m_uProcessorCoreCount = 0;
    uint32_t m_uProcessorSpeed = 0;
    int m_iNbMaxCorePerPhysicalProcessor = 0;
    bool m_bHyperThreading = false;
    uint32_t m_uTotalRAM = 0;
    std::string m_strDirectXVersion;
    std::string m_strGPUDriverName;
    std::string m_strGPUName;
    std::string m_strGPUManufacturer;
    std::string m_strGPUDriverDate;
    uint32_t m_uGPUTotalVRamMB = 0;
    int m_iGPUSupportedPS = 0;
    int m_iGPUSupportedVS = 0;
    int m_iGPUNbMaxUnits = 0;
    int m_iGPUScore = 0;
    int m_iSystemMajorVersion = 0;
    int m_iSystemMinorVersion = 0;
    SDevice m_detected;  // what the system tells of the graphics adapter
    SDevice m_renderer;  // what the renderer tells
};

} // namespace Sdk
