// Text service speed: 10,000 text lookups by label, one statement each and
// from the preloaded tables; and the making of a championship save database
// from a main database through the championship table filter.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Data/Database.h"
#include "game/DB/Database.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Schema.h"
#include "game/Localize/Localize.h"

namespace {

constexpr int kTexts = 10000;
constexpr int kLabelLookups = 10000;

// CREATE TABLE statements of every table of the game schema.
std::string SchemaScript() {
    std::string sql;
    for (const KR::SDBTableSchema* table : KR::GetDBSchema()) {
        sql += std::string("CREATE TABLE ") + table->m_szName + " (";
        for (int i = 0; i < table->m_iColumnCount; ++i) {
            const KR::SDBColumnSchema& column = table->m_pColumns[i];
            sql += std::string(i ? ", " : "") + column.m_szName + " " + column.m_szType + (i == 0 ? " PRIMARY KEY" : "");
        }
        sql += ");\n";
    }
    return sql;
}

std::string Label(int i) { return "TEXT_LABEL_" + std::to_string(i); }

// A main database with the schema, kTexts texts and a few rows of the
// tables a championship copies.
bool FillMain(Sdk::CDatabase& db) {
    if (!db.ExecuteDML("BEGIN")) return false;
    std::string script = SchemaScript();
    size_t start = 0;
    for (size_t end = script.find(";\n"); end != std::string::npos; end = script.find(";\n", start)) {
        if (!db.ExecuteDML(script.substr(start, end - start))) return false;
        start = end + 2;
    }
    for (int i = 1; i <= kTexts; ++i) {
        const std::string text = Sdk::CDatabase::QuoteText("Text number " + std::to_string(i));
        if (!db.ExecuteDML("INSERT INTO Strings_Localized (ID, Label, English, French) VALUES (" + std::to_string(i) +
                           ", " + Sdk::CDatabase::QuoteText(Label(i)) + ", " + text + ", " + text + ")"))
            return false;
    }
    for (int i = 1; i <= 16; ++i) {
        if (!db.ExecuteDML("INSERT INTO Team_Listing (ID, strName, idRaces) VALUES (" + std::to_string(i) +
                           ", 'Team', 1)"))
            return false;
        for (int p = 0; p < 16; ++p)
            if (!db.ExecuteDML("INSERT INTO Player_Listing (strName, idTeam_Listing) VALUES ('Player', " +
                               std::to_string(i) + ")"))
                return false;
    }
    if (!db.ExecuteDML("INSERT INTO Rule_Listing (ID, DESCRIPTION) VALUES (1, 'Template')")) return false;
    // The label indexes of the built main database (content/db/95_indexes.sql).
    if (!db.ExecuteDML("CREATE INDEX Strings_Localized_Label ON Strings_Localized (Label)")) return false;
    if (!db.ExecuteDML("CREATE INDEX Strings_Formatted_Label ON Strings_Formatted (Label)")) return false;
    return db.ExecuteDML("COMMIT");
}

class CLocalizeFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State& state) override {
        m_db = std::make_unique<KR::CDatabaseMain>();
        m_db->OpenMemory();
        FillMain(*m_db);
        m_service = std::make_unique<KR::CLocalize>();
        m_service->Init(&m_languages, "English", m_db.get(), nullptr, nullptr, false);
        if (state.range(0) != 0) m_service->Preload(m_db.get());
        m_labels.clear();
        for (int i = 0; i < kLabelLookups; ++i) m_labels.push_back(Label(1 + (i * 7919) % kTexts));
    }
    void TearDown(const benchmark::State&) override {
        m_service->Release();
        m_service.reset();
        m_db->Release();
        m_db.reset();
    }

protected:
    KR::CLocalizelanguages m_languages;
    std::unique_ptr<KR::CDatabaseMain> m_db;
    std::unique_ptr<KR::CLocalize> m_service;
    std::vector<std::string> m_labels;
};

// Argument 0: one statement per lookup; 1: the preloaded tables.
BENCHMARK_DEFINE_F(CLocalizeFixture, TextsByLabel)(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        int found = 0;
        for (const std::string& label : m_labels) found += m_service->GetTextByLabel(label, out) ? 1 : 0;
        if (found != kLabelLookups) state.SkipWithError("a text was not found");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kLabelLookups);
}
BENCHMARK_REGISTER_F(CLocalizeFixture, TextsByLabel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ChampionshipSaveFromMain(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("krunball_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string mainPath = (folder / "Main.db").string();
    {
        KR::CDatabaseMain main;
        std::filesystem::remove(mainPath);
        if (!main.Init(mainPath, nullptr) || !FillMain(main)) state.SkipWithError("main database not made");
        main.Release();
    }
    KR::CDatabaseMain main;
    main.Init(mainPath, nullptr);
    const KR::CDatabaseUserTablesFilterChampionship filter;
    const std::string savePath = (folder / "Championship.db").string();
    for (auto _ : state) {
        KR::CDatabaseUser save;
        if (!save.InitRebuild(&main, savePath, &filter, nullptr)) state.SkipWithError("save not made");
        save.Release();
    }
    main.Release();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ChampionshipSaveFromMain)->Unit(benchmark::kMillisecond);

} // namespace
