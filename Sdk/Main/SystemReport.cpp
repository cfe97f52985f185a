#include "Sdk/Main/SystemReport.h"

#include <SDL.h>
#include <cinttypes>
#include <cstdlib>
#include <set>
#include <sstream>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/Main/HardwareProfile.h"
#include "Sdk/Utility/String.h"

namespace Sdk {

namespace {

const char* const kSectionNames[CSystemReport::kSectionCount] = {
    "DXDiag_SystemInfo",      "DXDiag_DisplayDevices", "DXDiag_DirectSound",  "DXDiag_DirectMusic",
    "DXDiag_DirectInput",     "DXDiag_DirectPlay",     "DXDiag_SystemDevices", "DXDiag_DirectXFiles",
    "DXDiag_DirectShowFilters", "DXDiag_LogicalDisks",
};

void WriteSystemInfo(CLog* log) {
    struct utsname names {};
    if (uname(&names) == 0) {
        SDK_LOG(log).Printf("Operating system : %s %s %s", names.sysname, names.release, names.machine);
        SDK_LOG(log).Printf("System version : %s", names.version);
    }
    const SCpuInfo cpu = CHardwareProfile::ParseCpuInfo(ReadWholeFile("/proc/cpuinfo"));
    SDK_LOG(log).WriteLine("Processor : " + (cpu.strDesc.empty() ? std::string("Unknown") : cpu.strDesc));
    SDK_LOG(log).Printf("Logical processors : %ld", sysconf(_SC_NPROCESSORS_ONLN));
    const std::string meminfo = ReadWholeFile("/proc/meminfo");
    SDK_LOG(log).Printf("Memory : %" PRIu64 " MB", CHardwareProfile::ParseMemInfoMB(meminfo, "MemTotal"));
    SDK_LOG(log).Printf("Available memory : %" PRIu64 " MB", CHardwareProfile::ParseMemInfoMB(meminfo, "MemAvailable"));
    SDK_LOG(log).Printf("Swap : %" PRIu64 " MB", CHardwareProfile::ParseMemInfoMB(meminfo, "SwapTotal"));
    const char* lang = std::getenv("LANG");
    SDK_LOG(log).WriteLine(std::string("Language : ") + (lang && *lang ? lang : "C"));
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    SDK_LOG(log).Printf("SDL version : %d.%d.%d", sdl.major, sdl.minor, sdl.patch);
}

void WriteDisplayDevices(CLog* log, const CHardwareProfile* profile) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        SDK_LOG(log).WriteLine(std::string("Video driver : ") + (driver ? driver : "none"));
        const int count = SDL_GetNumVideoDisplays();
        SDK_LOG(log).Printf("Displays : %d", count < 0 ? 0 : count);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode {};
            const char* name = SDL_GetDisplayName(i);
            if (SDL_GetCurrentDisplayMode(i, &mode) == 0) {
                SDK_LOG(log).Printf("Display %d : %s, %d x %d, %d Hz", i, name ? name : "", mode.w, mode.h,
                                    mode.refresh_rate);
            } else {
                SDK_LOG(log).Printf("Display %d : %s", i, name ? name : "");
            }
        }
    } else {
        SDK_LOG(log).WriteLine("Video not initialised");
    }
    if (profile) {
        SDK_LOG(log).WriteLine("Graphics device : " + profile->GetGPUName());
        SDK_LOG(log).WriteLine("Manufacturer : " + profile->GetGPUManufacturer());
        SDK_LOG(log).WriteLine("Driver : " + profile->GetGPUDriverName());
        SDK_LOG(log).Printf("Video memory : %u MB", profile->GetGPUTotalVRamMB());
    }
}

void WriteLogicalDisks(CLog* log) {
    std::istringstream in(ReadWholeFile("/proc/mounts"));
    std::string line;
    std::set<std::string> seenDevices;
    int disks = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type)) continue;
        // Only block devices; each device once (bind mounts repeat it).
        if (!StrStartsWith(device, "/dev/") || !seenDevices.insert(device).second) continue;
        // Mount points escape blanks as "\040".
        StrReplace(mountPoint, "\\040", " ");
        struct statvfs st {};
        if (statvfs(mountPoint.c_str(), &st) != 0) continue;
        const unsigned long long unit = st.f_frsize ? st.f_frsize : st.f_bsize;
        const unsigned long long totalMB = st.f_blocks * unit / (1024 * 1024);
        const unsigned long long freeMB = st.f_bavail * unit / (1024 * 1024);
        SDK_LOG(log).Printf("%s on %s (%s) : %llu MB free of %llu MB", device.c_str(), mountPoint.c_str(),
                            type.c_str(), freeMB, totalMB);
        ++disks;
    }
    if (disks == 0) SDK_LOG(log).WriteLine("No disk found");
}

} // namespace

const char* CSystemReport::GetSectionName(int section) {
    return (section >= 0 && section < kSectionCount) ? kSectionNames[section] : "";
}

int CSystemReport::FindSection(const std::string& name) {
    for (int i = 0; i < kSectionCount; ++i) {
        if (StrEqualNoCase(name, kSectionNames[i])) return i;
    }
    return -1;
}

bool CSystemReport::Write(CLog* log, const std::vector<int>& sections, const CHardwareProfile* profile) {
    if (!log) return false;
    bool ok = true;
    for (const int section : sections) {
        if (section < 0 || section >= kSectionCount) {
            SDK_LOG(log).Printf("Unknown system report section %d", section);
            ok = false;
            continue;
        }
        SDK_LOG(log).BeginBlock(kSectionNames[section]);
        switch (section) {
        case 0: WriteSystemInfo(log); break;
        case 1: WriteDisplayDevices(log, profile); break;
        case 9: WriteLogicalDisks(log); break;
        default: SDK_LOG(log).WriteLine("Not available on this system"); break;
        }
        SDK_LOG(log).EndBlock(kSectionNames[section]);
    }
    return ok;
}

} // namespace Sdk
