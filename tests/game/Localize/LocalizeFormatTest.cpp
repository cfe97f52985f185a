// Format texts: argument lists, substitution, and the number, date,
// duration and time-of-day formats with their fixed text ids.

#include <limits>
#include <set>
#include <tuple>

#include "Sdk/Utility/String.h"
#include "Sdk/Utility/Time.h"
#include "game/Localize/LocalizeTexts.h"
#include "tests/game/Localize/LocalizeTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class LocalizeFormatTest : public LocalizeTest {
protected:
    // The fixed texts with simple English formats.
    void AddFormats(const std::string& separator = ",") {
        AddText(0, kTextId_DigitGroupSeparator, "SEP", separator);
        AddText(0, kTextId_DayPartMorning, "AM", "am");
        AddText(0, kTextId_DayPartAfternoon, "PM", "pm");
        AddText(1, kFormatId_Number, "PRICE", "[$PRICE]");
        AddText(1, kFormatId_Date, "DATE", "$YEAR-$MONTH-$DAY");
        AddText(1, kFormatId_DateTime, "DATETIME", "$YEAR-$MONTH-$DAY $HOUR:$MIN:$SEC");
        AddText(1, kFormatId_Duration, "DUR", "$MINUTES:$SECONDS.$CENTS");
        AddText(1, kFormatId_DurationAlt, "DUR2", "$MINUTES'$SECONDS");
        AddText(1, kFormatId_TimeOfDay, "TIME", "$HOURS_24|$HOURS_12|$MINUTES|$DAY_PART");
    }
    std::string Number(double value) {
        std::string out = "<none>";
        m_service.FormatNumber(value, out);
        return out;
    }
};

TEST_F(LocalizeFormatTest, ArgumentListKeepsOneUpperCaseNameInDescendingOrder) {
    CLocalizeArgs args;
    args.AddInt("team", 4);
    args.AddInt("TEAMS", 16);
    args.AddString("Hour", "h");
    args.AddString("HOURS_24", "h24");
    args.AddString("hours_12", "h12");
    args.AddInt("Team", 5);  // replaces, keeps its place
    std::vector<std::string> names;
    for (const CLocalizeArg& arg : args.GetArgs()) names.push_back(arg.m_strName);
    EXPECT_EQ(names, (std::vector<std::string>{"TEAMS", "TEAM", "HOURS_24", "HOURS_12", "HOUR"}));

    // Longer names are replaced first whatever the order of adding; an
    // unknown or lower-case placeholder stays.
    std::string text = "$TEAMS teams, $TEAM first, $HOURS_24 $HOUR $hour $OTHER";
    EXPECT_TRUE(args.Substitute(nullptr, text));
    EXPECT_EQ(text, "16 teams, 5 first, h24 h $hour $OTHER");

    CLocalizeArgs copy;
    copy.AddInt("X", 1);
    copy.CopyFrom(&args);
    EXPECT_EQ(copy.GetCount(), args.GetCount());
    EXPECT_EQ(copy.Find("X"), nullptr);
    copy.CopyFrom(nullptr);
    EXPECT_EQ(copy.GetCount(), args.GetCount());
    copy.Remove("TEAM");
    EXPECT_EQ(copy.Find("TEAM"), nullptr);
    EXPECT_NE(copy.Find("TEAMS"), nullptr);
}

TEST_F(LocalizeFormatTest, ValueForms) {
    struct SCase {
        const char* m_szName;
        void (*m_pfnAdd)(CLocalizeArgs&);
        const char* m_szExpected;
    };
    const SCase cases[] = {
        {"int", [](CLocalizeArgs& a) { a.AddInt("V", -7); }, "-7"},
        {"unsigned", [](CLocalizeArgs& a) { a.AddUnsigned("V", 4000000000u); }, "4000000000"},
        {"float", [](CLocalizeArgs& a) { a.AddFloat("V", 1.5f); }, "1.500000"},
        {"int padded", [](CLocalizeArgs& a) { a.AddIntPadded("V", 5, 2); }, "05"},
        {"unsigned padded", [](CLocalizeArgs& a) { a.AddUnsignedPadded("V", 7, 4); }, "0007"},
        {"float padded", [](CLocalizeArgs& a) { a.AddFloatPadded("V", 3.14159f, 5, 2); }, "03.14"},
        {"c string", [](CLocalizeArgs& a) { a.AddCString("V", "text"); }, "text"},
        {"null c string", [](CLocalizeArgs& a) { a.AddCString("V", nullptr); }, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        CLocalizeArgs args;
        c.m_pfnAdd(args);
        std::string text = "<$V>";
        args.Substitute(nullptr, text);
        EXPECT_EQ(text, std::string("<") + c.m_szExpected + ">");
    }
}

TEST_F(LocalizeFormatTest, TextAndFormatArguments) {
    AddText(0, 10, "WORD", "word");
    AddText(1, 20, "NESTED", "($INNER $VALUE)");
    AddText(1, 21, "SELF", "[$INNER]");
    AddText(1, 30, "OUTER", "$INNER / $TEXT / $MISSING");
    Bind();

    CLocalizeArgs args;
    args.AddTextId("TEXT", 10);
    args.AddTextId("MISSING", 99);
    args.AddFormat("INNER", 20);
    args.AddInt("VALUE", 3);
    EXPECT_EQ(Format(30, args), "($INNER 3) / word / ");

    // A format that names its own placeholder keeps it in the nested result.
    CLocalizeArgs self;
    self.AddFormat("INNER", 21);
    std::string text = "$INNER";
    self.Substitute(&m_service, text);
    EXPECT_EQ(text, "[$INNER]");

    // Without a service ids are skipped and their placeholders stay.
    text = "$TEXT $INNER $VALUE";
    args.Substitute(nullptr, text);
    EXPECT_EQ(text, "$TEXT $INNER 3");

    // A missing format text: false, output unchanged.
    std::string out = "kept";
    EXPECT_FALSE(m_service.GetFormattedText(99, out, &args));
    EXPECT_EQ(out, "kept");
}

TEST_F(LocalizeFormatTest, NumberFormat) {
    AddFormats(".");
    Bind();
    const std::pair<double, const char*> cases[] = {
        {12.99, "[12]"},           {999.0, "[999]"},         {0.5, "[0]"},
        {-123.0, "[-123]"},        {1234567.0, "[1.234.567]"}, {-123456.0, "[-123.456]"},
        {1000.0, "[1.000]"},       {-0.99, "[-0]"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(Number(value), expected) << value;
    // Below 0.1 the value keeps its exponent form.
    EXPECT_EQ(Number(0.05), "[" + Sdk::CAny::FormatDouble(0.05) + "]");
    EXPECT_NE(Number(0.05).find('e'), std::string::npos);
}

TEST_F(LocalizeFormatTest, NumberSeparatorFallsBackToASpace) {
    AddText(1, kFormatId_Number, "PRICE", "$PRICE");
    Bind();
    EXPECT_EQ(Number(-1234.0), "-1 234");  // no separator text
    AddText(0, kTextId_DigitGroupSeparator, "SEP", "");
    EXPECT_EQ(Number(1234567.0), "1 234 567");  // empty separator text
}

TEST_F(LocalizeFormatTest, MissingFormatTexts) {
    Bind();
    std::string out = "kept";
    EXPECT_FALSE(m_service.FormatNumber(5.0, out));
    EXPECT_FALSE(m_service.FormatDate(CLocalizeDate{}, false, out));
    EXPECT_FALSE(m_service.FormatTime(10, 10, out));
    EXPECT_EQ(out, "kept");
    // A duration is always "formatted": only the sign is added.
    EXPECT_TRUE(m_service.FormatDuration(-1000, out, true));
    EXPECT_EQ(out, "-kept");
}

TEST_F(LocalizeFormatTest, DatesAndDurations) {
    AddFormats();
    Bind();
    const CLocalizeDate date{987, 3, 4, 5, 6, 7};
    std::string out;
    EXPECT_TRUE(m_service.FormatDate(date, false, out));
    EXPECT_EQ(out, "0987-03-04");
    EXPECT_TRUE(m_service.FormatDate(date, true, out));
    EXPECT_EQ(out, "0987-03-04 05:06:07");

    const std::tuple<int, bool, const char*> durations[] = {
        {-65430, true, "-01:05.43"},
        {61 * 60000 + 2000, true, "01:02.00"},  // whole hours are not shown
        {65430, false, "01'05"},
        {0, true, "00:00.00"},
        {std::numeric_limits<int>::min(), true, "-"},  // checked for the sign only
    };
    for (const auto& [ms, first, expected] : durations) {
        EXPECT_TRUE(m_service.FormatDuration(ms, out, first));
        if (ms == std::numeric_limits<int>::min())
            EXPECT_EQ(out.substr(0, 1), "-");
        else
            EXPECT_EQ(out, expected) << ms;
    }
}

TEST_F(LocalizeFormatTest, TimeOfDay) {
    AddFormats();
    Bind();
    std::string out;
    EXPECT_TRUE(m_service.FormatTime(12, 5, out));
    EXPECT_EQ(out, "12|00|05|pm");
    EXPECT_TRUE(m_service.FormatTime(0, 30, out));
    EXPECT_EQ(out, "00|00|30|am");
    EXPECT_TRUE(m_service.FormatTime(23, 59, out));
    EXPECT_EQ(out, "23|11|59|pm");

    // A minute of -1 takes the clock's hour and minute, even with an hour given.
    auto now = [] {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0;
        Sdk::CSystemTime().GetLocalDateTime(&year, &month, &day, &hour, &minute);
        return Sdk::StrFormat("%02d|", hour) + Sdk::StrFormat("%02d|%02d|", hour >= 12 ? hour - 12 : hour, minute) +
               (hour >= 12 ? "pm" : "am");
    };
    const std::string before = now();
    EXPECT_TRUE(m_service.FormatTime(7, -1, out));
    const std::string after = now();
    EXPECT_TRUE(out == before || out == after) << out;
}

TEST_F(LocalizeFormatTest, AmountsAndDurationsThroughTheCurrentService) {
    AddFormats();
    Bind();
    CLocalizeArgs args;
    args.AddNumber("CASH", 1234567.0);
    args.AddDuration("DURATION", 61000);
    std::string text = "$CASH $DURATION";
    args.Substitute(nullptr, text);
    EXPECT_EQ(text, " ");  // no current service: empty values

    CLocalize::SetCurrent(&m_service);
    args.AddNumberFwd("CASH", 1234567.0);
    args.AddDurationFwd("DURATION", 61000);
    text = "$CASH $DURATION";
    args.Substitute(nullptr, text);
    EXPECT_EQ(text, "[1,234,567] 01:01.00");
}

TEST(LocalizeNamesTest, PlaceholderNamesAndFont) {
    EXPECT_EQ(LocParam_VALUE(), "VALUE");
    EXPECT_EQ(LocParam_DAY_PART(), "DAY_PART");
    EXPECT_EQ(LocParam_PETTYCASH_OPPONENT(), "PETTYCASH_OPPONENT");
    const std::vector<std::string>& names = GetLocParamNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const std::string& name : names) {
        std::string upper = name;
        Sdk::StrToUpper(upper);
        EXPECT_EQ(name, upper);
    }
    EXPECT_EQ(FontName_KR_SmallList_01(), "KR_SmallList-01");
}

} // namespace
} // namespace Test
