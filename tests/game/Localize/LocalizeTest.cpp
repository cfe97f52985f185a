// The text service: languages, lookups by id and label from the database or
// from memory, language changes, label resolution and lobby error texts.

#include <vector>

#include "game/DB/Schema.h"
#include "game/Localize/LocalizeTexts.h"
#include "tests/game/Localize/LocalizeTestSupport.h"

namespace Test {
namespace {

using namespace KR;

std::vector<std::string> Names(const CLocalizelanguages& languages) {
    std::vector<std::string> names;
    for (const auto& language : languages.m_languages) names.push_back(language->GetName());
    return names;
}

TEST(LocalizeLanguagesTest, ListFollowsTheProductInColumnOrder) {
    const CLocalizelanguages all;
    EXPECT_EQ(Names(all), GetDBLanguageColumns());
    EXPECT_EQ(all.GetAt(1)->GetColumn(), 3);
    EXPECT_EQ(all.GetAt(8)->GetColumn(), 10);
    EXPECT_EQ(all.GetAt(9), nullptr);

    const std::vector<std::string> empty;
    EXPECT_EQ(CLocalizelanguages(&empty).GetCount(), 9);

    // The product's order does not matter; spelling does ("english" is not a column).
    const std::vector<std::string> product = {"Polish", "German", "english", "Klingon"};
    const CLocalizelanguages offered(&product);
    EXPECT_EQ(Names(offered), (std::vector<std::string>{"German", "Polish"}));
    EXPECT_EQ(offered.GetAt(0)->GetColumn(), 5);
}

// Lookups behave the same from the database and from memory.
class LocalizeLookupTest : public LocalizeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LocalizeLookupTest, TextsByIdAndLabel) {
    AddText(0, 17, "HELLO", "Hello", "Bonjour");
    AddText(0, 18, "IT'S", "It's here");
    AddText(0, 19, "EMPTY", "");
    AddText(1, 17, "FMT_HELLO", "Hello $NAME");
    Bind(GetParam() ? 1 : 0);
    EXPECT_EQ(m_service.IsPreloaded(0), GetParam());

    std::string out = "old";
    EXPECT_TRUE(m_service.GetText(17, out));
    EXPECT_EQ(out, "Hello");
    EXPECT_TRUE(m_service.GetTextByLabel("IT'S", out));
    EXPECT_EQ(out, "It's here");
    EXPECT_TRUE(m_service.GetFormatText(17, out));
    EXPECT_EQ(out, "Hello $NAME");
    EXPECT_TRUE(m_service.GetFormatTextByLabel("FMT_HELLO", out));
    EXPECT_TRUE(m_service.GetText(19, out));
    EXPECT_EQ(out, "");

    // Missing texts leave the output alone; labels are case-sensitive.
    out = "kept";
    EXPECT_FALSE(m_service.GetText(99, out));
    EXPECT_FALSE(m_service.GetTextByLabel("hello", out));
    EXPECT_FALSE(m_service.GetFormatText(18, out));
    EXPECT_FALSE(m_service.GetTextByLabel("FMT_HELLO", out));
    EXPECT_EQ(out, "kept");
    // An empty label is found at once.
    EXPECT_TRUE(m_service.GetTextByLabel("", out));
    EXPECT_EQ(out, "kept");

    // A language change reads the other column.
    EXPECT_TRUE(m_service.SetLanguage("French"));
    EXPECT_TRUE(m_service.GetTextByLabel("HELLO", out));
    EXPECT_EQ(out, "Bonjour");
    EXPECT_EQ(m_service.GetCurrentLanguage()->GetName(), "French");
}

INSTANTIATE_TEST_SUITE_P(FromDatabaseOrMemory, LocalizeLookupTest, ::testing::Bool());

TEST_F(LocalizeTest, StatementsAndNullCells) {
    const CLocalizeTable table("Strings_Localized");
    EXPECT_EQ(CLocalize::BuildQueryById(table, 17), "SELECT English FROM Strings_Localized WHERE (ID = 17) LIMIT 1");
    EXPECT_EQ(CLocalize::BuildQueryByLabel(table, "A'B"),
              "SELECT English FROM Strings_Localized WHERE (Label = 'A''B') LIMIT 1");
    EXPECT_EQ(CLocalize::BuildPreloadQuery(table), "SELECT ID, English, Label FROM Strings_Localized");

    // A NULL cell reads as the empty text and counts as found on the database path.
    ASSERT_TRUE(m_db.ExecuteDML("INSERT INTO Strings_Localized (ID, Label) VALUES (5, 'NULLTEXT')"));
    Bind();
    std::string out = "old";
    EXPECT_TRUE(m_service.GetText(5, out));
    EXPECT_EQ(out, "");
    // A label that tries to leave its quotes is just a missing label.
    out = "old";
    EXPECT_FALSE(m_service.GetTextByLabel("x') OR (1=1", out));
    EXPECT_EQ(out, "old");
}

TEST_F(LocalizeTest, PreloadedTablesNeverReachTheDatabase) {
    AddText(0, 1, "ONE", "One");
    Bind(1);
    AddText(0, 2, "TWO", "Two");
    std::string out = "old";
    EXPECT_FALSE(m_service.GetText(2, out));
    EXPECT_FALSE(m_service.GetTextByLabel("TWO", out));
    EXPECT_EQ(out, "old");
    // The formatted table read no row: it is not preloaded and asks the database.
    EXPECT_FALSE(m_service.IsPreloaded(1));
    AddText(1, 3, "THREE", "Three");
    EXPECT_TRUE(m_service.GetFormatText(3, out));
    EXPECT_EQ(out, "Three");
    // A language change reads the tables again.
    EXPECT_TRUE(m_service.SetLanguage("English"));
    EXPECT_TRUE(m_service.GetText(2, out));
    EXPECT_EQ(out, "Two");
}

TEST_F(LocalizeTest, SetLanguageRules) {
    AddText(0, 1, "ONE", "One", "Un");
    Bind();
    // Before any selection: the English entry, the English column.
    const std::vector<std::string> noEnglish = {"German", "Polish"};
    CLocalizelanguages germanPolish(&noEnglish);
    {
        CLocalize fresh;
        ASSERT_TRUE(fresh.Init(&germanPolish, "Klingon", &m_db, nullptr, nullptr, false));
        EXPECT_EQ(fresh.GetCurrentLanguageIndex(), -1);
        EXPECT_EQ(fresh.GetCurrentLanguage()->GetName(), "German");  // English not offered: the first
        std::string out;
        EXPECT_TRUE(fresh.GetText(1, out));
        EXPECT_EQ(out, "One");
        fresh.Release();
    }
    EXPECT_EQ(m_service.GetCurrentLanguage()->GetName(), "English");

    // The caller's spelling becomes the column name.
    EXPECT_TRUE(m_service.SetLanguage("fReNcH"));
    EXPECT_EQ(m_service.GetTable(0)->m_languageColumn.GetName(), "fReNcH");
    EXPECT_EQ(m_service.GetTable(1)->m_languageColumn.GetIndex(), 2);
    EXPECT_EQ(Text(1), "Un");

    // Unknown names and a missing database change nothing.
    EXPECT_FALSE(m_service.SetLanguage("Klingon"));
    EXPECT_EQ(Warnings(), 0);
    EXPECT_FALSE(m_service.SetLanguage("English", nullptr));
    EXPECT_EQ(Count("Cannot set language: invalid NULL input DB"), 1) << Dump();
    EXPECT_EQ(m_service.GetCurrentLanguage()->GetName(), "French");
    EXPECT_EQ(Text(1), "Un");

    // Release keeps the language index; a new Init binds again.
    m_service.Release();
    EXPECT_EQ(m_service.GetCurrentLanguageIndex(), 0);
    EXPECT_EQ(Text(1), "<none>");
    EXPECT_FALSE(m_service.SetLanguage("French", &m_db));
}

TEST_F(LocalizeTest, InitBindsOrRefuses) {
    EXPECT_FALSE(m_service.Init(nullptr, "English", &m_db, &m_log, nullptr, false));
    EXPECT_FALSE(m_service.Init(&m_languages, "English", nullptr, &m_log, nullptr, false));
    EXPECT_EQ(m_service.GetTable(0), nullptr);

    // Preloading now reads the tables and does not keep the database, so a
    // later language change has no database to use.
    AddText(0, 1, "ONE", "One", "Un");
    Sdk::CDataTree config("Localize");
    config.CreateChild("preload", Sdk::CAny(true));  // keys ignore case
    ASSERT_TRUE(m_service.Init(&m_languages, "French", &m_db, &m_log, &config, true));
    EXPECT_TRUE(m_service.GetPreloadFlag());
    EXPECT_EQ(m_service.GetDatabase(), nullptr);
    EXPECT_EQ(Text(1), "Un");
    EXPECT_FALSE(m_service.SetLanguage("English"));
    EXPECT_EQ(Count("Cannot set language: invalid NULL input DB"), 1) << Dump();
}

TEST_F(LocalizeTest, ResolveLabel) {
    AddText(0, 1, "PLAIN", "Plain text");
    AddText(1, 1, "FORMAT", "Format $X");
    Bind(0);
    std::string text = "PLAIN";
    EXPECT_TRUE(m_service.ResolveLabel(&text));
    EXPECT_EQ(text, "Plain text");
    text = "FORMAT";
    EXPECT_TRUE(m_service.ResolveLabel(&text));
    EXPECT_EQ(text, "Format $X");
    text = "Just words";
    EXPECT_FALSE(m_service.ResolveLabel(&text));
    EXPECT_EQ(text, "Just words");
    text.clear();
    EXPECT_TRUE(m_service.ResolveLabel(&text));
    EXPECT_FALSE(m_service.ResolveLabel(nullptr));
}

TEST_F(LocalizeTest, MissingContextIsLoggedInDebugModeOnly) {
    AddText(1, 7, "F", "Raw $VALUE");
    Bind();
    std::string out;
    EXPECT_FALSE(m_service.GetFormattedText(7, out, nullptr));
    EXPECT_EQ(out, "Raw $VALUE");
    EXPECT_EQ(Count("Missing context : "), 0);

    m_service.SetDebugQuery([] { return true; });
    EXPECT_FALSE(m_service.GetFormattedTextByLabel("F", out, nullptr));
    EXPECT_EQ(Count("Missing context : Raw $VALUE"), 1) << Dump();
}

struct SErrorCase {
    const char* m_szName;
    const char* m_szErrLabel;
    const char* m_szCallResultLabel;
    const char* m_szMessage;
    const char* m_szCallResultMessage;
    const char* m_szExpected;
};

TEST_F(LocalizeTest, ErrorTexts) {
    AddText(0, 1, "DIRECT", "Direct text");
    AddText(1, 2, "LOBBY_MESSAGE_BUSY", "Lobby busy");
    AddText(0, 3, "GUI_GC_KESTREL_ERROR_DENIED", "Denied");
    AddText(1, 4, "GUI_GC_SERVER_ERROR_DOWN", "Server down");
    AddText(0, 5, "GUI_GC_SERVER_ERROR_EMPTY", "");
    Bind();

    const SErrorCase cases[] = {
        {"label itself", "direct", "", "msg", "", "Direct text"},
        {"lobby message, formatted table", "Busy", "", "", "", "Lobby busy"},
        {"kestrel error", "DENIED", "", "", "", "Denied"},
        {"server error", "down", "", "", "", "Server down"},
        {"label of the call result", "", "busy", "", "", "Lobby busy"},
        {"message", "unknown", "", "The message", "Inner", "The message"},
        {"call result message", "unknown", "", "", "Inner", "Inner"},
        {"empty text goes on", "empty", "", "", "", "Error: EMPTY"},
        {"label only", "timeout", "", "", "", "Error: TIMEOUT"},
        {"nothing", "", "", "", "", "Unknown error"},
    };
    for (const SErrorCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        Sdk::CDataTree message("Result");
        if (*c.m_szErrLabel) message.CreateChild("ErrLabel", Sdk::CAny(c.m_szErrLabel));
        if (*c.m_szMessage) message.CreateChild("Message", Sdk::CAny(c.m_szMessage));
        if (*c.m_szCallResultLabel || *c.m_szCallResultMessage) {
            Sdk::CDataTree* call = message.CreateChild("CallResult");
            call->CreateChild("ErrLabel", Sdk::CAny(c.m_szCallResultLabel));
            call->CreateChild("Message", Sdk::CAny(c.m_szCallResultMessage));
        }
        std::string out;
        EXPECT_TRUE(m_service.GetErrorText(&message, &out, "Unknown error"));
        EXPECT_EQ(out, c.m_szExpected);
    }

    // A text already there stays; no output fails.
    Sdk::CDataTree message("Result");
    std::string out = "kept";
    EXPECT_TRUE(m_service.GetErrorText(&message, &out, "default"));
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(m_service.GetErrorText(&message, nullptr, "default"));

    // The game-wide form needs a current service.
    out.clear();
    EXPECT_FALSE(GetLocalizedErrorText(&message, &out));
    CLocalize::SetCurrent(&m_service);
    EXPECT_TRUE(GetLocalizedErrorText(&message, &out));
    EXPECT_EQ(out, "Unknown error");
}

TEST_F(LocalizeTest, FixedTextsAndLabels) {
    EXPECT_EQ(GetLanguageLabel("Hungarian"), "LANGUAGE_HUNGARIAN");
    ASSERT_EQ(GetLanguageLabels().size(), 9u);
    EXPECT_EQ(GetLanguageLabels().front(), "LANGUAGE_FRENCH");
    EXPECT_EQ(GetFixedFormatIds().back(), 529u);
    EXPECT_EQ(CLocalize::GetClassDesc().GetName(), "CLocalize");
    EXPECT_EQ(m_service.GetType().GetName(), "CLocalize");
}

} // namespace
} // namespace Test
