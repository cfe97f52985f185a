#include <gtest/gtest.h>

#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Main/HardwareProfile.h"
#include "Sdk/Main/ProcessPriority.h"
#include "Sdk/Main/SystemReport.h"
#include "tests/support/TempDir.h"

namespace {

// ---------------------------------------------------------------------------
// Score table

const char* const kTable =
    "# graphics cards\n"
    "Manufacturer,Name,Score,VRamMB,PixelShader,VertexShader,Units\n"
    "NVIDIA,GeForce GTX 1080,900,8192,5,5,20\n"
    "NVIDIA,GeForce GTX 1080 Ti,1000,11264,5,5,28\n"
    "\n"
    "None,Null device,10,,,,\n"
    "Intel,\"UHD Graphics, 620\",300\n"
    ",*,50\n"
    "AMD,Radeon RX 580,not a number\n";

TEST(GpuScoreTable, ParsesRowsAndPicksTheLongestMatch) {
    Sdk::CGpuScoreTable table;
    ASSERT_TRUE(table.Parse(kTable));
    EXPECT_EQ(table.GetEntries().size(), 5u);  // the row without a valid score is skipped

    const struct {
        const char* device;
        int score;
    } cases[] = {
        {"NVIDIA GeForce GTX 1080 Ti/PCIe/SSE2", 1000},
        {"nvidia geforce gtx 1080/PCIe/SSE2", 900},
        {"Null device", 10},
        {"Mesa Intel(R) UHD Graphics, 620 (KBL GT2)", 300},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 50},  // the "*" row
    };
    for (const auto& c : cases) {
        const Sdk::SGpuScoreEntry* entry = table.Find(c.device);
        ASSERT_NE(entry, nullptr) << c.device;
        EXPECT_EQ(entry->iScore, c.score) << c.device;
    }
    const Sdk::SGpuScoreEntry* ti = table.Find("GeForce GTX 1080 Ti");
    ASSERT_NE(ti, nullptr);
    EXPECT_EQ(ti->strManufacturer, "NVIDIA");
    EXPECT_EQ(ti->iVRamMB, 11264);
    EXPECT_EQ(ti->iUnits, 28);
    EXPECT_EQ(table.Find("Null device")->iVRamMB, -1);
}

TEST(GpuScoreTable, SeparatorsQuotesAndBadHeaders) {
    Sdk::CGpuScoreTable table;
    ASSERT_TRUE(table.Parse("\xEF\xBB\xBFscore;NAME\r\n120;Radeon\r\n"));
    ASSERT_EQ(table.GetEntries().size(), 1u);
    EXPECT_EQ(table.GetEntries()[0].strName, "Radeon");
    EXPECT_EQ(table.GetEntries()[0].iScore, 120);
    EXPECT_EQ(table.Find("GeForce"), nullptr);

    EXPECT_FALSE(table.Parse("Name,Points\nA,1\n"));
    EXPECT_FALSE(table.Parse(""));
    EXPECT_FALSE(table.Parse("# only a comment\n"));

    ASSERT_TRUE(table.Parse("Manufacturer,Name,Units,Score\na,\"b,\"\"c\"\"\",,4\n"));
    ASSERT_EQ(table.GetEntries().size(), 1u);
    EXPECT_EQ(table.GetEntries()[0].strManufacturer, "a");
    EXPECT_EQ(table.GetEntries()[0].strName, "b,\"c\"");
    EXPECT_EQ(table.GetEntries()[0].iUnits, 0);
    EXPECT_EQ(table.GetEntries()[0].iScore, 4);
    EXPECT_FALSE(table.Parse("Name,Score\n\"open quote,5\n"));  // not csv
}

// ---------------------------------------------------------------------------
// System texts

TEST(HardwareProfile, ParsesCpuInfo) {
    const std::string cpuinfo =
        "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM)  i7-8550U CPU @ 1.80GHz\n"
        "physical id\t: 0\nsiblings\t: 8\ncpu cores\t: 4\ncpu MHz\t\t: 1992.004\n\n"
        "processor\t: 1\nmodel name\t: Intel(R) Core(TM)  i7-8550U CPU @ 1.80GHz\nphysical id\t: 0\n"
        "siblings\t: 8\ncpu cores\t: 4\ncpu MHz\t\t: 800.000\n";
    const Sdk::SCpuInfo info = Sdk::CHardwareProfile::ParseCpuInfo(cpuinfo);
    EXPECT_EQ(info.strDesc, "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz");
    EXPECT_EQ(info.iLogical, 2);
    EXPECT_EQ(info.iCoresPerPackage, 4);
    EXPECT_EQ(info.iSiblings, 8);
    EXPECT_EQ(info.iPackages, 1);
    EXPECT_EQ(info.uMHz, 1992u);

    // An ARM board names its hardware instead; nothing is required.
    const Sdk::SCpuInfo arm = Sdk::CHardwareProfile::ParseCpuInfo("processor : 0\nHardware : BCM2835\n");
    EXPECT_EQ(arm.strDesc, "BCM2835");
    EXPECT_EQ(arm.iCoresPerPackage, 0);
    const Sdk::SCpuInfo empty = Sdk::CHardwareProfile::ParseCpuInfo("garbage\n: :\n");
    EXPECT_EQ(empty.iLogical, 0);
    EXPECT_EQ(empty.uMHz, 0u);
}

TEST(HardwareProfile, ParsesMemInfoAndKernelRelease) {
    EXPECT_EQ(Sdk::CHardwareProfile::ParseMemTotalMB("MemTotal:       16314472 kB\nMemFree: 1 kB\n"), 15932u);
    EXPECT_EQ(Sdk::CHardwareProfile::ParseMemTotalMB("MemFree: 1 kB\n"), 0u);
    EXPECT_EQ(Sdk::CHardwareProfile::ParseMemInfoMB("MemTotal: 1 kB\nSwapTotal:  2097152 kB\n", "SwapTotal"), 2048u);

    const struct {
        const char* release;
        bool ok;
        int major, minor;
    } cases[] = {
        {"6.1.0-18-amd64", true, 6, 1}, {"5.15.153.1-microsoft-standard-WSL2", true, 5, 15},
        {"4", true, 4, 0},              {"abc", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        int major = -1, minor = -1;
        EXPECT_EQ(Sdk::CHardwareProfile::ParseKernelRelease(c.release, major, minor), c.ok) << c.release;
        EXPECT_EQ(major, c.major) << c.release;
        EXPECT_EQ(minor, c.minor) << c.release;
    }
    EXPECT_EQ(Sdk::CHardwareProfile::GetVendorName(0x10DE), "NVIDIA");
    EXPECT_EQ(Sdk::CHardwareProfile::GetVendorName(0xFFFF), "");
}

// ---------------------------------------------------------------------------
// Profile

TEST(HardwareProfile, LoadDetectsTheMachineAndScoresTheNullDevice) {
    ::Test::CTempDir dir;
    const std::string path = dir.Write("Data/Graphics.csv", kTable);
    Sdk::CHardwareProfile profile;
    ASSERT_TRUE(profile.Load(path, nullptr, 0));

    EXPECT_FALSE(profile.GetProcessorDesc().empty());
    EXPECT_GE(profile.GetProcessorCoreCount(), 1u);
    EXPECT_GE(profile.GetNbMaxCorePerPhysicalProcessor(), 1);
    EXPECT_GT(profile.GetTotalRAM(), 0u);
    EXPECT_GT(profile.GetSystemMajorVersion(), 0);
    EXPECT_EQ(profile.GetGPUName(), "Null device");
    EXPECT_EQ(profile.GetGPUScore(), 10);
    EXPECT_EQ(profile.GetGPUManufacturer(), "None");  // from the table: the device names none
    EXPECT_EQ(profile.GetDirectXVersion(), "None");

    // The renderer describes its device later: the score follows.
    profile.SetRendererInfo("NVIDIA GeForce GTX 1080 Ti/PCIe/SSE2", "NVIDIA Corporation", "", "OpenGL 4.6");
    EXPECT_EQ(profile.GetGPUScore(), 1000);
    EXPECT_EQ(profile.GetGPUManufacturer(), "NVIDIA Corporation");
    EXPECT_EQ(profile.GetGPUTotalVRamMB(), 11264u);
    EXPECT_EQ(profile.GetGPUSupportedPS(), 5);
    EXPECT_EQ(profile.GetGPUNbMaxUnits(), 28);
    EXPECT_EQ(profile.GetDirectXVersion(), "OpenGL 4.6");

    // A new Load keeps the renderer's description.
    ASSERT_TRUE(profile.Load(path, nullptr, 1));
    EXPECT_EQ(profile.GetGPUScore(), 1000);

    profile.Release();
    EXPECT_EQ(profile.GetGPUScore(), 0);
    EXPECT_EQ(profile.GetProcessorCoreCount(), 0u);
    EXPECT_TRUE(profile.GetGPUName().empty());
}

TEST(HardwareProfile, LoadThroughAFileSystemAndWithoutATable) {
    ::Test::CTempDir dir;
    dir.Write("data/Data/Graphics.csv", "Name,Score\nNull device,77\n");
    Sdk::CFileSystem fileSystem;
    fileSystem.SetBasePath(dir.Str());
    Sdk::CHardwareProfile profile;
    ASSERT_TRUE(profile.Load("Data/Graphics.csv", &fileSystem, 0));
    EXPECT_EQ(profile.GetGPUScore(), 77);

    // A missing or broken table still leaves the machine's figures.
    Sdk::CLogOutputMemory memory;
    Sdk::CLog log(&memory);
    Sdk::CLog* previous = Sdk::CLog::SetCurrent(&log);
    EXPECT_FALSE(profile.Load("Data/Missing.csv", &fileSystem, 0));
    EXPECT_EQ(profile.GetGPUScore(), 0);
    EXPECT_GE(profile.GetProcessorCoreCount(), 1u);
    const std::string broken = dir.Write("broken.csv", "Card;Points\n");
    EXPECT_FALSE(profile.Load(broken, nullptr, 0));
    Sdk::CLog::SetCurrent(previous);
    ASSERT_FALSE(memory.GetLines().empty());
    EXPECT_NE(memory.GetLines().back().find("broken.csv"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Process priority (changed in a child process only)

// Runs `body` in a forked child; true when it returned true.
template <class F>
bool InChild(F body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ProcessPriority, ClassesNamesAndDescriptions) {
    const struct {
        int priorityClass;
        const char* name;
        int nice;
    } cases[] = {
        {0, "REALTIME", -20}, {1, "HIGH", -10}, {2, "NORMAL", 0}, {3, "IDLE", 19}, {4, "UNDEFINED", 0}, {-1, "UNDEFINED", 0},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(Sdk::CProcessPriority::GetClassName(c.priorityClass), c.name);
        EXPECT_EQ(Sdk::CProcessPriority::GetNiceValue(c.priorityClass), c.nice);
        const std::vector<std::string> lines = Sdk::CProcessPriority::Describe(c.priorityClass);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], std::string("Priority class : ") + c.name);
        if (c.priorityClass >= 0 && c.priorityClass <= 3) {
            EXPECT_EQ(Sdk::CProcessPriority::ClassFromNice(c.nice), c.priorityClass);
        }
    }
    EXPECT_EQ(Sdk::CProcessPriority::ClassFromNice(5), 2);
    EXPECT_EQ(Sdk::CProcessPriority::ClassFromNice(-12), 1);
    EXPECT_FALSE(Sdk::CProcessPriority::Set(4));
    EXPECT_FALSE(Sdk::CProcessPriority::Set(-1));
    EXPECT_GE(Sdk::CProcessPriority::Get(), 0);
}

TEST(ProcessPriority, LoweringWorksAndRaisingNeedsPrivileges) {
    EXPECT_TRUE(InChild([] {
        if (!Sdk::CProcessPriority::Set(Sdk::CProcessPriority::PRIORITY_IDLE)) return false;
        if (Sdk::CProcessPriority::Get() != Sdk::CProcessPriority::PRIORITY_IDLE) return false;
        // Back to normal: allowed with privileges, otherwise refused cleanly.
        const bool raised = Sdk::CProcessPriority::Set(Sdk::CProcessPriority::PRIORITY_NORMAL);
        const int now = Sdk::CProcessPriority::Get();
        return raised ? now == Sdk::CProcessPriority::PRIORITY_NORMAL : now == Sdk::CProcessPriority::PRIORITY_IDLE;
    }));
}

TEST(ProcessPriority, HighClassIsRefusedWithoutPrivileges) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: the high class is allowed, there is no refusal to see";
    EXPECT_TRUE(InChild([] {
        const int before = Sdk::CProcessPriority::Get();
        return !Sdk::CProcessPriority::Set(Sdk::CProcessPriority::PRIORITY_HIGH) &&
               Sdk::CProcessPriority::Get() == before;
    }));
}

// ---------------------------------------------------------------------------
// System report

TEST(SystemReport, WritesNamedSections) {
    Sdk::CLogOutputMemory memory;
    Sdk::CLog log(&memory);
    ASSERT_TRUE(Sdk::CSystemReport::Write(&log, {0, 9, 2}));
    const std::vector<std::string>& lines = memory.GetLines();
    const auto has = [&](const std::string& text) {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_EQ(lines.front(), "Begin DXDiag_SystemInfo");
    EXPECT_TRUE(has("Operating system : Linux"));
    EXPECT_TRUE(has("Memory : "));
    EXPECT_TRUE(has("Begin DXDiag_LogicalDisks"));
    EXPECT_TRUE(has("End DXDiag_LogicalDisks"));
    EXPECT_TRUE(has("Begin DXDiag_DirectSound"));
    EXPECT_EQ(lines.back(), "End DXDiag_DirectSound");

    memory.Clear();
    Sdk::CHardwareProfile profile;
    profile.SetRendererInfo("Null device");
    EXPECT_FALSE(Sdk::CSystemReport::Write(&log, {1, 10, -1}, &profile));  // bad indices reported, 1 written
    EXPECT_TRUE(has("Graphics device : Null device"));
    EXPECT_TRUE(has("Unknown system report section 10"));
    EXPECT_TRUE(has("Unknown system report section -1"));
    EXPECT_FALSE(Sdk::CSystemReport::Write(nullptr, {0}));
}

TEST(SystemReport, SectionNames) {
    EXPECT_STREQ(Sdk::CSystemReport::GetSectionName(0), "DXDiag_SystemInfo");
    EXPECT_STREQ(Sdk::CSystemReport::GetSectionName(9), "DXDiag_LogicalDisks");
    EXPECT_STREQ(Sdk::CSystemReport::GetSectionName(10), "");
    EXPECT_EQ(Sdk::CSystemReport::FindSection("dxdiag_displaydevices"), 1);
    EXPECT_EQ(Sdk::CSystemReport::FindSection("DXDiag_Nothing"), -1);
}

} // namespace
