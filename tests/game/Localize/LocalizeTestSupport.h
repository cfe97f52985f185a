#pragma once
// Shared set-up of the text-service tests: an in-memory main database with
// the game schema and a few texts, and a bound service.

#include <memory>
#include <string>

#include "Sdk/Data/DataTree.h"
#include "game/Localize/Localize.h"
#include "game/Localize/LocalizeArgs.h"
#include "tests/game/DB/GameDBTestSupport.h"

namespace Test {

class LocalizeTest : public GameDBTest {
protected:
    LocalizeTest() {
        EXPECT_TRUE(m_db.Open(":memory:"));
        std::string error;
        EXPECT_TRUE(RunScript(m_db, CTempDir::Read(SchemaSqlPath()), &error)) << error;
    }
    ~LocalizeTest() override {
        if (KR::CLocalize::GetCurrent() == &m_service) KR::CLocalize::SetCurrent(nullptr);
        m_service.Release();
        m_db.Close();
    }

    // A text row of table 0 ("Strings_Localized") or 1 ("Strings_Formatted"):
    // the English text, and a French one (the English one again when empty).
    void AddText(int table, int id, const std::string& label, const std::string& english,
                 const std::string& french = std::string()) {
        const std::string name = table == 0 ? "Strings_Localized" : "Strings_Formatted";
        const std::string sql = "INSERT INTO " + name + " (ID, Label, English, French) VALUES (" +
                                std::to_string(id) + ", " + Sdk::CDatabase::QuoteText(label) + ", " +
                                Sdk::CDatabase::QuoteText(english) + ", " +
                                Sdk::CDatabase::QuoteText(french.empty() ? english : french) + ")";
        ASSERT_TRUE(m_db.ExecuteDML(sql)) << Dump();
    }

    // Binds the service to the database with every language and the given
    // "Preload" value (none: no configuration node).
    void Bind(int preload = -1, const std::string& language = "English") {
        Sdk::CDataTree config("Localize");
        if (preload >= 0) config.CreateChild("Preload", Sdk::CAny(preload != 0));
        ASSERT_TRUE(m_service.Init(&m_languages, language, &m_db, &m_log, preload >= 0 ? &config : nullptr, false));
    }

    std::string Text(uint32_t id) {
        std::string out = "<none>";
        m_service.GetText(id, out);
        return out;
    }
    std::string Format(uint32_t id, const KR::CLocalizeArgs& args) {
        std::string out = "<none>";
        m_service.GetFormattedText(id, out, &args);
        return out;
    }

    Sdk::CDatabase m_db;
    KR::CLocalizelanguages m_languages;
    KR::CLocalize m_service;
};

} // namespace Test
