#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Sdk/Utility/String.h"

namespace {

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
    int count;
};

TEST(StrReplace, ReplacesLeftToRightWithoutRescanningInsertedText) {
    const ReplaceCase cases[] = {
        {"a%b%c", "%", "?", "a?b?c", 2},
        {"aaa", "a", "aa", "aaaaaa", 3},      // inserted text is not searched again
        {"  x    y", "  ", " ", " x  y", 3},  // one pass only (callers repeat until 0)
        {"file.db.db", ".db", "", "file", 2},
        {"abc", "", "X", "abc", 0},           // empty find changes nothing
        {"abc", "B", "X", "abc", 0},          // case-sensitive
        {"", "a", "b", "", 0},
        {"say \"hi\"", "\"", "'", "say 'hi'", 2},
    };
    for (const ReplaceCase& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(Sdk::StrReplace(text, c.find, c.replacement), c.count) << c.text << " / " << c.find;
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.find;
    }
}

TEST(StrReplace, LaterReplacementsSeeEarlierInsertions) {
    std::string text = "%1 and %2";
    Sdk::StrReplace(text, std::string("%1"), std::string("[%2]"));
    EXPECT_EQ(Sdk::StrReplace(text, "%2", "two"), 2);
    EXPECT_EQ(text, "[two] and two");
}

TEST(StrReplace, NullFindOrReplacement) {
    std::string text = "abc";
    EXPECT_EQ(Sdk::StrReplace(text, static_cast<const char*>(nullptr), "x"), 0);
    EXPECT_EQ(Sdk::StrReplace(text, "b", static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(text, "ac");
}

TEST(StrCase, ChangesEveryAsciiLetterInPlace) {
    std::string text = "Lobby_Message-9 \xC3\xA9";
    Sdk::StrToUpper(text);
    EXPECT_EQ(text, "LOBBY_MESSAGE-9 \xC3\xA9");
    Sdk::StrToLower(text);
    EXPECT_EQ(text, "lobby_message-9 \xC3\xA9");
}

struct SliceCase {
    const char* text;
    int n;
    const char* left;
    const char* right;
};

TEST(StrSlices, LeftAndRight) {
    const SliceCase cases[] = {
        {"abcdef", 3, "abc", "def"}, {"abc", 10, "abc", "abc"}, {"", 2, "", ""},
        {"abc", 0, "", ""},          {"abc", -1, "", ""},
    };
    for (const SliceCase& c : cases) {
        EXPECT_EQ(Sdk::StrLeft(c.text, c.n), c.left) << c.text << " " << c.n;
        EXPECT_EQ(Sdk::StrRight(c.text, c.n), c.right) << c.text << " " << c.n;
        std::string out = "junk";
        EXPECT_EQ(Sdk::StrLeft(out, c.text, c.n), c.left);
        EXPECT_EQ(Sdk::StrRight(out, c.text, c.n), c.right);
    }
}

TEST(StrSlices, SubClampsStart) {
    struct Case {
        int start, length;
        const char* expected;
    } cases[] = {
        {0, 2, "ab"}, {2, 2, "cd"}, {4, 10, "ef"}, {6, 1, ""}, {99, 1, ""}, {-3, 2, "ab"}, {3, -1, "def"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sdk::StrSub("abcdef", c.start, c.length), c.expected) << c.start << " " << c.length;
        std::string out;
        EXPECT_EQ(Sdk::StrSub(out, "abcdef", c.start, c.length), c.expected);
    }
}

TEST(StrFind, CharacterWithStart) {
    const std::string text = "Orc Blitzer";
    struct Case {
        char c;
        int start;
        int expected;
    } cases[] = {
        {' ', 0, 3}, {'r', 0, 1}, {'r', 2, 10}, {'r', 11, -1}, {'r', 50, -1}, {'O', -4, 0}, {'x', 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Sdk::StrFind(text, c.c, c.start), c.expected) << c.c << c.start;
    EXPECT_EQ(Sdk::StrFind(text, ' '), 3);
    EXPECT_EQ(Sdk::StrFindLast(text, 'r'), 10);
    EXPECT_EQ(Sdk::StrFindLast(text, 'x'), -1);
    EXPECT_EQ(Sdk::StrFind("", 'a', 0), -1);
}

TEST(StrFindNoCase, ComparesLowerCasedCopies) {
    struct Case {
        const char* text;
        const char* part;
        int expected;
    } cases[] = {
        {"TutorialDices_01", "dices", 8},
        {"KR/MultiColumnList", "multicolumnlist", 3},
        {"abc", "", 0},
        {"abc", "abcd", -1},
        {"abc", "x", -1},
        // Lower-casing folds letters only: '[' and '{' stay different.
        {"a[b", "A{B", -1},
        {"A[B", "a[b", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sdk::StrIndexNoCase(c.text, c.part), c.expected) << c.text << " / " << c.part;
        const size_t pos = Sdk::StrFindNoCase(c.text, c.part);
        EXPECT_EQ(pos, c.expected < 0 ? std::string::npos : static_cast<size_t>(c.expected));
    }
}

TEST(StrTests, PrefixAndSuffix) {
    struct Case {
        const char* text;
        const char* part;
        bool starts, startsNoCase, ends, endsNoCase;
    } cases[] = {
        {"AllStar_Orc", "AllStar", true, true, false, false},
        {"allstar_orc", "AllStar", false, true, false, false},
        {"Team.xml", ".XML", false, false, false, true},
        {"Team.xml", ".xml", false, false, true, true},
        {"ab", "abc", false, false, false, false},  // shorter text
        {"abc", "", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.part);
        EXPECT_EQ(Sdk::StrStartsWith(c.text, c.part), c.starts);
        EXPECT_EQ(Sdk::StrStartsWithNoCase(c.text, c.part), c.startsNoCase);
        EXPECT_EQ(Sdk::StrBeginsWithNoCase(c.text, c.part), c.startsNoCase);
        EXPECT_EQ(Sdk::StrEndsWith(c.text, c.part), c.ends);
        EXPECT_EQ(Sdk::EndsWith(c.text, c.part), c.ends);
        EXPECT_EQ(Sdk::StrEndsWithNoCase(c.text, c.part), c.endsNoCase);
    }
}

TEST(StrTests, Equality) {
    EXPECT_TRUE(Sdk::StrEqualsCStr("Listbox", "Listbox"));
    EXPECT_FALSE(Sdk::StrEqualsCStr("Listbox", "listbox"));
    EXPECT_FALSE(Sdk::StrEqualsCStr("List", "Listbox"));
    EXPECT_FALSE(Sdk::StrEqualsCStr(std::string("a\0b", 3), "a"));  // same length required
    EXPECT_FALSE(Sdk::StrEqualsCStr("", nullptr));
    EXPECT_TRUE(Sdk::IsEqualNoCase("English", "ENGLISH"));
    EXPECT_FALSE(Sdk::IsEqualNoCase("English", "Englis"));
    EXPECT_FALSE(Sdk::IsEqualNoCase("", nullptr));
    EXPECT_TRUE(Sdk::StrEqualNoCase("Game/Config", "GAME/config"));

    EXPECT_EQ(Sdk::StrCompareNoCase("abc", "ABC"), 0);
    EXPECT_LT(Sdk::StrCompareNoCase("abc", "ABD"), 0);
    EXPECT_LT(Sdk::StrCompareNoCase("ab", "ABC"), 0);
    EXPECT_GT(Sdk::StrCompareNoCase("b", "A"), 0);
    EXPECT_GT(Sdk::StrCompareNoCase("\xE9", "a"), 0);  // bytes compare unsigned

    std::map<std::string, int, Sdk::CLessNoCase> map;
    map["Global"] = 1;
    map["GLOBAL"] = 2;
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.find("global")->second, 2);
}

TEST(StrTrim, SetsAndSingleCharacters) {
    struct Case {
        const char* text;
        const char* set;
        const char* left;
        const char* right;
        const char* both;
    } cases[] = {
        {"  \tabc \t ", " \t", "abc \t ", "  \tabc", "abc"},
        {"xxx", "x", "", "", ""},
        {"abc", "", "abc", "abc", "abc"},
        {"", " ", "", "", ""},
        {"0012300", "0", "12300", "00123", "123"},
    };
    for (const Case& c : cases) {
        std::string left = c.text, right = c.text, left2 = c.text, right2 = c.text;
        EXPECT_EQ(Sdk::StrTrimLeft(left, c.set), c.left);
        EXPECT_EQ(Sdk::StrTrimRight(right, c.set), c.right);
        EXPECT_EQ(Sdk::TrimLeft(left2, c.set), c.left);
        EXPECT_EQ(Sdk::TrimRight(right2, c.set), c.right);
        EXPECT_EQ(Sdk::StrTrimCopy(c.text, c.set), c.both);
    }

    // One character: only that value goes (other white space stays).
    std::string text = "\n\n  mail body  \r\n";
    Sdk::StrTrimLeft(text, '\n');
    EXPECT_EQ(text, "  mail body  \r\n");
    Sdk::TrimRightChar(text, '\n');
    Sdk::TrimRightChar(text, ' ');
    EXPECT_EQ(text, "  mail body  \r");
    Sdk::TrimLeftChar(&text, ' ');
    EXPECT_EQ(text, "mail body  \r");
    Sdk::TrimLeftChar(static_cast<std::string*>(nullptr), ' ');
    Sdk::TrimRightChar(static_cast<std::string*>(nullptr), ' ');

    std::string tail = "value;; ;";
    EXPECT_EQ(Sdk::TrimRightChars(&tail, "; "), 4);
    EXPECT_EQ(tail, "value");
    EXPECT_EQ(Sdk::TrimRightChars(nullptr, ";"), 0);
    EXPECT_EQ(Sdk::TrimRightChars(&tail, nullptr), 0);
}

TEST(StrFormatting, Forms) {
    std::string out;
    EXPECT_EQ(Sdk::StrFormat(out, "(%d/%d) %s", 2, 3, "Orc"), "(2/3) Orc");
    EXPECT_EQ(out, "(2/3) Orc");
    EXPECT_EQ(Sdk::StrFormat("%s : %s (UTC %+.1f)", "Zone", "Paris", 1.0), "Zone : Paris (UTC +1.0)");
    EXPECT_EQ(Sdk::StrFormatInt(5, "%+d", out), "+5");
    EXPECT_EQ(Sdk::StrFormatInt(-5, "%+d", out), "-5");

    EXPECT_EQ(Sdk::FormatStringOneArg("#%02d", 7), "#07");
    EXPECT_EQ(Sdk::FormatStringOneArg("No such file %s", std::string("a.lua")), "No such file a.lua");
    EXPECT_EQ(Sdk::FormatStringOneArg("No such file %s", "b.lua"), "No such file b.lua");
    EXPECT_EQ(Sdk::FormatStringOneArg("%.2f", 1.5f), "1.50");
    EXPECT_EQ(Sdk::FormatStringOneArg("%d", 12, out), "12");
    EXPECT_EQ(Sdk::FormatStringOneArg(13, "%d", out), "13");
    EXPECT_EQ(out, "13");

    EXPECT_EQ(Sdk::IntToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(Sdk::IntToString(0), "0");
    EXPECT_EQ(Sdk::IntToString(42, out), "42");
    EXPECT_EQ(Sdk::ToStringUInt16(65535), "65535");
    EXPECT_EQ(Sdk::ToStringUInt16(7), "7");
}

TEST(StrSkipUtf8Bom, DropsOnlyALeadingMark) {
    EXPECT_EQ(Sdk::StrSkipUtf8Bom("\xEF\xBB\xBFName"), "Name");
    EXPECT_EQ(Sdk::StrSkipUtf8Bom("\xEF\xBB\xBF\xEF\xBB\xBFx"), "\xEF\xBB\xBFx");  // one mark only
    EXPECT_EQ(Sdk::StrSkipUtf8Bom("a\xEF\xBB\xBF"), "a\xEF\xBB\xBF");
    EXPECT_EQ(Sdk::StrSkipUtf8Bom("\xEF\xBB"), "\xEF\xBB");
}

TEST(WideToString, EncodesUtf8) {
    struct Case {
        std::wstring wide;
        const char* expected;
    } cases[] = {
        {L"abc", "abc"},
        {L"\u00e9t\u00e9", "\xC3\xA9t\xC3\xA9"},
        {L"\u20ac", "\xE2\x82\xAC"},
        {std::wstring(1, static_cast<wchar_t>(0x1F3C8)), "\xF0\x9F\x8F\x88"},
        // A UTF-16 pair and a lone surrogate.
        {std::wstring{static_cast<wchar_t>(0xD83C), static_cast<wchar_t>(0xDFC8)}, "\xF0\x9F\x8F\x88"},
        {std::wstring{static_cast<wchar_t>(0xD800), L'a'}, "\xEF\xBF\xBD" "a"},
        {std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD"},
        {L"", ""},
    };
    for (const Case& c : cases) {
        std::string out = "junk";
        EXPECT_EQ(Sdk::WideToString(c.wide, out), c.expected);
    }
    std::string out = "junk";
    EXPECT_EQ(Sdk::WideToString(static_cast<const wchar_t*>(nullptr), out), "");
    EXPECT_EQ(Sdk::WideToString(L"ok"), "ok");
}

} // namespace
