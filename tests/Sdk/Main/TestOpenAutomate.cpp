// The benchmark automation's start: the parameter's option assignments and
// the callbacks it calls.
#include "Sdk/Main/OpenAutomate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(OpenAutomate, ParameterAssignments) {
    using List = Sdk::OpenAutomateOptionList;
    const std::pair<const char*, List> cases[] = {
        {"Preset=Low", {{"Preset", "Low"}}},
        {" Preset = Medium ; Resolution=800x600;", {{"Preset", "Medium"}, {"Resolution", "800x600"}}},
        {"bench.oa", {}},
        {"=Low;Preset=", {{"Preset", ""}}},
        {"", {}},
        {"A=b=c", {{"A", "b=c"}}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Sdk::ParseOpenAutomateAssignments(text), expected) << text;
}

TEST(OpenAutomate, StartSetsTheAssignedOptionsAndNeverTakesOver) {
    std::vector<std::string> log;
    Sdk::OpenAutomateOptionList applied;
    Sdk::SOpenAutomateCallbacks callbacks;
    callbacks.listOptions = [](Sdk::OpenAutomateOptionList& list) { list.emplace_back("Preset", "Low"); };
    callbacks.getCurrentOptions = [&](Sdk::OpenAutomateOptionList& list) {
        list.emplace_back("Preset", applied.empty() ? "High" : applied.back().second);
    };
    callbacks.setOptions = [&](const Sdk::OpenAutomateOptionList& list) {
        applied = list;
        return static_cast<int>(list.size());
    };
    callbacks.log = [&](const std::string& line) { log.push_back(line); };

    bool ran = true;
    bool tookOver = true;
    Sdk::OpenAutomateStart(false, "Preset=Low", 0, ran, tookOver, callbacks);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(tookOver);
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(log.empty());

    Sdk::OpenAutomateStart(true, "Preset=Low", 1, ran, tookOver, callbacks);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(tookOver);
    EXPECT_EQ(applied, (Sdk::OpenAutomateOptionList{{"Preset", "Low"}}));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "OpenAutomate : current Preset=Low");

    // No assignment: nothing is set; missing callbacks are skipped.
    applied.clear();
    Sdk::OpenAutomateStart(true, "bench.oa", 0, ran, tookOver, callbacks);
    EXPECT_TRUE(applied.empty());
    Sdk::OpenAutomateStart(true, "Preset=Low", 0, ran, tookOver, Sdk::SOpenAutomateCallbacks{});
    EXPECT_FALSE(tookOver);
}

} // namespace
