#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Profiler/Profiler.h"

namespace {

using Sdk::CProfiler;
using Sdk::CProfilerCounter;

TEST(ProfilerCounter, NumberedInCreationOrderAndFoundByName) {
    CProfilerCounter first("Numbered first");
    CProfilerCounter second("Numbered second");
    EXPECT_EQ(second.GetNumber(), first.GetNumber() + 1);
    EXPECT_EQ(CProfiler::FindCounter("Numbered second"), &second);
    {
        CProfilerCounter gone("Numbered gone");
    }
    EXPECT_EQ(CProfiler::FindCounter("Numbered gone"), nullptr);
}

TEST(ProfilerCounter, LongestAndShortestOnlyAfterTenSamples) {
    CProfilerCounter counter("Samples");
    for (int i = 0; i < 10; ++i) counter.AddSample(5);
    EXPECT_EQ(counter.GetTickCount(), 10u);
    EXPECT_EQ(counter.GetTotalTime(), 50u);
    EXPECT_EQ(counter.GetLongest(), 0u);
    EXPECT_EQ(counter.GetShortest(), 0u);
    counter.AddSample(9);
    EXPECT_EQ(counter.GetLongest(), 9u);
    EXPECT_EQ(counter.GetShortest(), 9u);
    counter.AddSample(2);
    EXPECT_EQ(counter.GetLongest(), 9u);
    EXPECT_EQ(counter.GetShortest(), 2u);
    EXPECT_EQ(counter.GetMean(), 61u / 12u);
    counter.Reset();
    EXPECT_EQ(counter.GetTickCount(), 0u);
    EXPECT_EQ(counter.GetLongest(), 0u);
    EXPECT_EQ(counter.GetMean(), 0u);
}

TEST(ProfilerCounter, FirstStartPlacesItUnderTheRunningCounter) {
    CProfilerCounter outer("Tree outer");
    CProfilerCounter inner("Tree inner");
    CProfilerCounter other("Tree other");
    outer.Start();
    inner.Start();
    inner.Start(); // nested start of the same counter: one sample
    inner.Stop();
    EXPECT_TRUE(inner.IsRunning());
    inner.Stop();
    outer.Stop();
    EXPECT_EQ(inner.GetParent(), &outer);
    EXPECT_EQ(outer.GetParent(), nullptr);
    EXPECT_EQ(inner.GetTickCount(), 1u);
    EXPECT_EQ(outer.GetTickCount(), 1u);

    other.Start();
    inner.Start(); // already placed: stays under outer
    inner.Stop();
    other.Stop();
    EXPECT_EQ(inner.GetParent(), &outer);

    CProfilerCounter idle("Tree idle");
    idle.Stop(); // without Start: nothing
    EXPECT_EQ(idle.GetTickCount(), 0u);
    EXPECT_FALSE(idle.IsRunning());
}

TEST(Profiler, ProcessWideInstanceAndSwitch) {
    EXPECT_EQ(CProfiler::GetInstance(), nullptr);
    EXPECT_FALSE(CProfiler::IsProfiling());
    auto first = std::make_unique<CProfiler>();
    EXPECT_EQ(CProfiler::GetInstance(), first.get());
    EXPECT_FALSE(first->IsEnabled());

    auto second = std::make_unique<CProfiler>(); // replaces the first
    EXPECT_EQ(CProfiler::GetInstance(), second.get());
    first.reset();
    EXPECT_EQ(CProfiler::GetInstance(), second.get());

    CProfilerCounter counter("Switch");
    { Sdk::CProfilerSample sample(counter); }
    EXPECT_EQ(counter.GetTickCount(), 0u) << "not sampled while off";
    second->Start();
    EXPECT_TRUE(CProfiler::IsProfiling());
    { Sdk::CProfilerSample sample(counter); }
    EXPECT_EQ(counter.GetTickCount(), 1u);

    counter.AddSample(4);
    second->Reset();
    EXPECT_EQ(counter.GetTickCount(), 0u);
    EXPECT_EQ(counter.GetTotalTime(), 0u);
    second.reset();
    EXPECT_EQ(CProfiler::GetInstance(), nullptr);
}

TEST(Profiler, ReportTable) {
    CProfiler profiler;
    profiler.Start();
    CProfilerCounter parent("Report parent");
    CProfilerCounter child("Report child");
    parent.Start();
    child.Start();
    child.Stop();
    parent.Stop();
    profiler.Reset();
    for (int i = 0; i < 4; ++i) parent.AddSample(10);
    for (int i = 0; i < 2; ++i) child.AddSample(10);

    Sdk::CLogOutputMemory output;
    Sdk::CLog log(&output);
    EXPECT_TRUE(profiler.Report(&log, "Match loading"));
    const std::vector<std::string>& lines = output.GetLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "Begin Match loading");
    EXPECT_EQ(lines[1], "     NbTicks      Time   DtMax   DtMin  DtMean Percent  TotalPercent");
    EXPECT_EQ(lines.back(), "End Match loading");

    auto rowOf = [&](const std::string& name) -> std::string {
        for (const std::string& line : lines)
            if (line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0)
                return line;
        return "";
    };
    std::string parentRow = rowOf("  Report parent");
    std::string childRow = rowOf("    Report child");
    ASSERT_FALSE(parentRow.empty());
    ASSERT_FALSE(childRow.empty()) << "the child is indented below its parent";
    // Ticks, total, longest, shortest, mean, then the child's share of its parent.
    EXPECT_EQ(parentRow.substr(0, 2 + 44), "           4        40       0       0      10");
    EXPECT_EQ(childRow.substr(0, 2 + 52), "           2        20       0       0      10   50.00");

    CProfiler::SReportOptions options;
    options.pLog = &log;
    EXPECT_TRUE(profiler.Report(options, "User"));
    EXPECT_FALSE(profiler.Report(nullptr, "No log"));
    EXPECT_EQ(std::string(CProfiler::TABLE_HEADER),
              "   NbTicks      Time   DtMax   DtMin  DtMean Percent  TotalPercent");
}

} // namespace
