#include "game/App/GameVariables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Script/ScriptLua.h"

namespace {

using KR::CGameVariables;

class GameVariables : public ::testing::Test {
protected:
    void SetUp() override { CGameVariables::ClearAll(); }
    void TearDown() override { CGameVariables::ClearAll(); }
};

TEST_F(GameVariables, ReadsGiveDefaultsBeforeAnyHostExists) {
    ASSERT_EQ(CGameVariables::GetInstance(), nullptr);
    EXPECT_FALSE(CGameVariables::GetBool("NoLog", false));
    EXPECT_TRUE(CGameVariables::GetBool("DirectInput", true));
    EXPECT_EQ(CGameVariables::GetInt("TeamSizeMax", 666), 666);
    EXPECT_FLOAT_EQ(CGameVariables::GetFloat("MouseMaxRotationDelta", 0.15f), 0.15f);
    EXPECT_EQ(CGameVariables::GetString("Benchmarks", "()"), "()");
    const Sdk::CAny& empty = CGameVariables::GetValue("Missing");
    EXPECT_TRUE(empty.IsString());
    EXPECT_EQ(empty.GetAsString(), "");
    const Sdk::CAny fallback(int32_t{5});
    EXPECT_EQ(&CGameVariables::Find("Missing", fallback), &fallback);
    EXPECT_FALSE(CGameVariables::Exists("Missing"));
}

TEST_F(GameVariables, SetEmitsTheChangeSignalAndRemoveDoesNot) {
    CGameVariables host;
    std::vector<std::string> seen;
    auto* slot = host.GetChangeSignal().ConnectFunction(
        [&](const std::string& name, const Sdk::CAny& value) { seen.push_back(name + "=" + value.GetAsString()); });
    ASSERT_NE(slot, nullptr);

    host.Set("A", Sdk::CAny("1"));
    host.Set("a", Sdk::CAny(int32_t{2}));
    host.Set("A", Sdk::CAny(true));
    EXPECT_EQ(seen, (std::vector<std::string>{"A=1", "a=2", "A=1"}));
    EXPECT_EQ(CGameVariables::GetMap().size(), 2u); // names are case-sensitive
    EXPECT_EQ(CGameVariables::GetValue("A").GetTag(), Sdk::CAny::TAG_BOOL);

    CGameVariables::Remove("a");
    CGameVariables::Remove("never set");
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(CGameVariables::Exists("a"));

    // A slot may change the store while the signal runs: the value it was
    // given stays intact.
    host.GetChangeSignal().Disconnect(slot);
    std::string given;
    host.GetChangeSignal().ConnectFunction([&](const std::string& name, const Sdk::CAny& value) {
        CGameVariables::Remove(name);
        given = value.GetAsString();
    });
    host.Set("Temp", CGameVariables::GetValue("A"));
    EXPECT_EQ(given, "1");
    EXPECT_FALSE(CGameVariables::Exists("Temp"));
}

TEST_F(GameVariables, ConversionsThroughTheTaggedValue) {
    CGameVariables host;
    struct SCase {
        Sdk::CAny value;
        bool asBool;
        int32_t asInt;
        float asFloat;
        const char* asString;
    };
    Sdk::CAny floatValue;
    floatValue.SetFloat(2.75f);
    const SCase cases[] = {
        {Sdk::CAny("12.7"), true, 12, 12.7f, "12.7"},
        {Sdk::CAny("true"), false, 0, 0.0f, "true"}, // text reads through its number
        {Sdk::CAny(""), false, 0, 0.0f, ""},
        {Sdk::CAny(int32_t{-4}), true, -4, -4.0f, "-4"},
        {Sdk::CAny(true), true, 1, 1.0f, "1"},
        {floatValue, true, 2, 2.75f, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value.GetAsString());
        host.Set("v", c.value);
        EXPECT_EQ(CGameVariables::GetBool("v", !c.asBool), c.asBool);
        EXPECT_EQ(CGameVariables::GetInt("v", 99), c.asInt);
        EXPECT_FLOAT_EQ(CGameVariables::GetFloat("v", 99.0f), c.asFloat);
        if (c.asString != nullptr) {
            EXPECT_EQ(CGameVariables::GetString("v", "default"), c.asString);
        }
    }
    std::string out;
    EXPECT_EQ(CGameVariables::GetString("absent", out, "dflt"), "dflt");
}

TEST_F(GameVariables, TheHostIsTheCurrentBindingAndGoesWithIt) {
    {
        CGameVariables host;
        EXPECT_EQ(CGameVariables::GetInstance(), &host);
        EXPECT_EQ(Sdk::CScriptLua::GetCurrent(), host.GetScript());
        EXPECT_EQ(host.CompleteScriptName("ScriptRunFileS"), "ScriptRunFileString");
        EXPECT_EQ(host.CompleteScriptName("Nothing"), "Nothing");
        EXPECT_EQ(host.NextScriptName("Set"), "SetB");
    }
    EXPECT_EQ(CGameVariables::GetInstance(), nullptr);
    EXPECT_EQ(Sdk::CScriptLua::GetCurrent(), nullptr);
}

TEST_F(GameVariables, LogSwitchesApplyToTheGameLog) {
    CGameVariables host;
    Sdk::CAppLog log;
    Sdk::CAppLogOutput* output = log.GetAppLogOutput();

    CGameVariables::ApplyLogSwitches(&log);
    EXPECT_EQ(output->GetFormatFlags(), 0u);
    EXPECT_EQ(log.GetOutput(), output);

    host.Set("LogFileLine", Sdk::CAny(true));
    host.Set("LogTime", Sdk::CAny("1"));
    CGameVariables::ApplyLogSwitches(&log);
    EXPECT_EQ(output->GetFormatFlags(), Sdk::CAppLogOutput::FORMAT_FILE_LINE | Sdk::CAppLogOutput::FORMAT_TIME);
    EXPECT_EQ(log.GetOutput(), output);

    host.Set("LogTime", Sdk::CAny(false));
    host.Set("NoLog", Sdk::CAny(int32_t{1}));
    CGameVariables::ApplyLogSwitches(&log);
    EXPECT_EQ(output->GetFormatFlags(), Sdk::CAppLogOutput::FORMAT_FILE_LINE);
    EXPECT_EQ(log.GetOutput(), nullptr);

    CGameVariables::ApplyLogSwitches(nullptr); // no game log: nothing to do
}

// ------------------------------------------------------------ parenthesised lists

TEST(ParenthesisedList, Build) {
    EXPECT_EQ(KR::BuildParenthesisedList(std::vector<std::string>{}), "()");
    EXPECT_EQ(KR::BuildParenthesisedList(std::vector<std::string>{"Intro"}), "(Intro)");
    EXPECT_EQ(KR::BuildParenthesisedList(std::vector<std::string>{"a", "b c", "(1,2)"}), "(a,b c,(1,2))");
    EXPECT_EQ(KR::BuildParenthesisedList(std::vector<int32_t>{1024, -768}), "(1024,-768)");
    std::string out = "old";
    EXPECT_TRUE(KR::BuildParenthesisedList({"x", "y"}, out));
    EXPECT_EQ(out, "(x,y)");
}

TEST(ParenthesisedList, ReadIntegers) {
    struct SCase {
        const char* text;
        size_t start;
        bool found;
        std::vector<int32_t> values; // what the array of four holds afterwards
        size_t end;
    };
    const SCase cases[] = {
        {"(3,14,15)", 0, true, {3, 14, 15, -1}, 9},
        {"()", 0, true, {-1, -1, -1, -1}, 2},
        {"no list", 0, false, {-1, -1, -1, -1}, 0},
        {"", 0, false, {-1, -1, -1, -1}, 0},
        {"size (1024, 768) rest", 0, true, {1024, 768, -1, -1}, 16},
        {"(1)(2,3)", 3, true, {2, 3, -1, -1}, 8},
        {"(1,2)", 5, false, {-1, -1, -1, -1}, 5},
        {"(7,x,-2", 0, true, {7, 0, -2, -1}, 7},      // not closed: read to the end
        {"(1,2,3,4,5,6)", 0, true, {1, 2, 3, 4}, 13}, // the array holds four
        {"((1,2),(3,4),5)", 0, true, {1, 3, 5, -1}, 15},
        {"((8,9))", 0, true, {8, -1, -1, -1}, 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t values[4] = {-1, -1, -1, -1};
        size_t pos = c.start;
        size_t written = 99;
        EXPECT_EQ(KR::ParseParenthesisedList(c.text, pos, values, 4, &written), c.found);
        EXPECT_EQ(std::vector<int32_t>(values, values + 4), c.values);
        EXPECT_EQ(pos, c.end);
        if (!c.found) {
            EXPECT_EQ(written, 0u);
        }
    }

    std::vector<int32_t> list = {42};
    EXPECT_FALSE(KR::ParseParenthesisedList("plain", list));
    EXPECT_EQ(list, std::vector<int32_t>{42});
    EXPECT_TRUE(KR::ParseParenthesisedList("(3,14,15)", list));
    EXPECT_EQ(list, (std::vector<int32_t>{3, 14, 15}));
    EXPECT_TRUE(KR::ParseParenthesisedList("()", list));
    EXPECT_TRUE(list.empty());
}

TEST(ParenthesisedList, ReadTexts) {
    std::vector<std::string> items;
    size_t pos = 0;
    ASSERT_TRUE(KR::ParseParenthesisedTextList("(Match TT, Menus,(a,b))!", pos, items));
    EXPECT_EQ(items, (std::vector<std::string>{"Match TT", " Menus", "(a,b)"}));
    EXPECT_EQ(pos, 23u);
    pos = 0;
    EXPECT_TRUE(KR::ParseParenthesisedTextList("()", pos, items));
    EXPECT_TRUE(items.empty());
    pos = 0;
    EXPECT_FALSE(KR::ParseParenthesisedTextList("none", pos, items));
}

TEST_F(GameVariables, BenchmarkNamesComeFromTheVariable) {
    EXPECT_TRUE(CGameVariables::GetBenchmarkNames().empty()); // default "()"
    CGameVariables host;
    host.Set("Benchmarks", Sdk::CAny("(Stadium,Match RT)"));
    EXPECT_EQ(CGameVariables::GetBenchmarkNames(), (std::vector<std::string>{"Stadium", "Match RT"}));
    host.Set("Benchmarks", Sdk::CAny("Stadium"));
    EXPECT_TRUE(CGameVariables::GetBenchmarkNames().empty());
}

} // namespace
