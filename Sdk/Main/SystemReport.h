#pragma once
// Sdk::CSystemReport: writes system-information sections to a log, each in a
// block titled with the section's name:
//   0 "DXDiag_SystemInfo"        operating system, processor, memory, locale
//   1 "DXDiag_DisplayDevices"    displays (when SDL video runs) and graphics adapters
//   2 "DXDiag_DirectSound" ... 8 "DXDiag_DirectShowFilters"   nothing to report here
//   9 "DXDiag_LogicalDisks"      mounted disks with their total and free space

#include <string>
#include <vector>

namespace Sdk {

class CLog;
class CHardwareProfile;

class CSystemReport {
public:
    static constexpr int kSectionCount = 10;

    // Writes the sections in the order given. False for a null log or when a
    // section index is outside 0..9 (that index is reported and skipped).
    // The optional profile adds its graphics device to section 1.
    static bool Write(CLog* log, const std::vector<int>& sections, const CHardwareProfile* profile = nullptr);

    // The section's name; empty outside 0..9.
    static const char* GetSectionName(int section);
    // The index of a section name (compared without case), -1 when none.
    static int FindSection(const std::string& name);
};

} // namespace Sdk
