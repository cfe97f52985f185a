#pragma once
// A host and a player for testing the match rules without the game around them.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/StateMsg.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Characteristics.h"
#include "game/Game/Match/MatchCharacter.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/MatchRulesTuning.h"
#include "game/Game/Match/MatchTuning.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Match/Weather.h"
#include "game/Game/Match/Zone.h"

namespace KRTest {

struct SPosted {
    const Sdk::CClassDesc* type;
    bool toGui;
    bool forward;
};

struct SShownText {
    int kind;
    KR::IMatchCharacter* character;
    std::string text;
};

struct SLogEntry {
    int kind;
    int32_t formatId;
    KR::CTextArgs args;
};

// Registers itself as the rules host for its lifetime.
class CFakeHost : public KR::IMatchRulesHost {
public:
    CFakeHost() { KR::SetMatchRulesHost(this); }
    ~CFakeHost() override { KR::SetMatchRulesHost(nullptr); }

    KR::CRandomMersenneTwister* GetSyncRandom() const override { return m_pRandom.get(); }
    bool IsDebug() const override { return m_bDebug; }
    void CountDieRoll(uint8_t face) override { m_dieCounts.push_back(face); }
    bool IsScenarioHookActive(int hook) const override { return m_hooks.count(hook) != 0; }
    int32_t GetScenarioHookValue(int hook) const override {
        auto found = m_hookValues.find(hook);
        return found == m_hookValues.end() ? 0 : found->second;
    }
    void ClearScenarioHook(int hook) override {
        m_hooks.erase(hook);
        m_hookValues.erase(hook);
    }
    std::string GetGameVariableString(const std::string& name, const std::string& def) const override {
        auto found = m_variables.find(name);
        return found == m_variables.end() ? def : found->second;
    }
    bool DataFileExists(const std::string& path) const override { return m_files.count(path) != 0; }
    Sdk::CFileSystem* GetDataFileSystem() const override { return m_pDataFs; }
    Sdk::CFileSystem* GetUserFileSystem() const override { return m_pUserFs; }
    void PostToGameActor(const Sdk::CStateMsg& msg, bool forward) override {
        m_posted.push_back({&msg.GetType(), false, forward});
        if (m_pOnGameMessage) m_pOnGameMessage(msg);
    }
    void PostToGuiActor(const Sdk::CStateMsg& msg, bool forward) override {
        m_posted.push_back({&msg.GetType(), true, forward});
    }
    bool GetText(int32_t id, std::string& out) const override {
        out = "text" + std::to_string(id);
        return true;
    }
    // "<id>:" followed by name=value pairs.
    bool GetFormattedText(int32_t id, const KR::CTextArgs& args, std::string& out) const override {
        out = std::to_string(id) + ":";
        for (const auto& [name, value] : args) out += name + "=" + value + ";";
        return true;
    }
    void ShowCharacterText(int kind, KR::IMatchCharacter& character, const std::string& text) override {
        m_texts.push_back({kind, &character, text});
    }
    void AddLogEntry(int kind, int32_t formatId, const KR::CTextArgs& args) override {
        m_log.push_back({kind, formatId, args});
    }
    bool IsRealTime() const override { return m_bRealTime; }
    int32_t GetTurnNumber() const override { return m_iTurn; }
    const KR::CMatchRulesTuning& GetMatchTuning() const override { return m_tuning; }
    const KR::CCell* GetBallCell() const override { return m_pBallCell; }
    void GetTeamCharacters(int teamIndex, std::vector<KR::IMatchCharacter*>& out) const override {
        out = (teamIndex == 0 || teamIndex == 1) ? m_teams[teamIndex] : std::vector<KR::IMatchCharacter*>();
    }
    const KR::CPublicPointsParameters* GetPublicPointsParameters() const override { return &m_publicPoints; }
    uint8_t GetSpectatorBoost(int32_t) const override { return m_uBoost; }
    bool GetMatchTeamRace(int side, int32_t& raceId) const override {
        auto found = m_matchTeamRaces.find(side);
        if (found == m_matchTeamRaces.end()) return false;
        raceId = found->second;
        return true;
    }
    bool LoadSkillRow(int32_t id, KR::CRulesRow& out) const override {
        auto found = m_skillRows.find(id);
        if (found == m_skillRows.end()) return false;
        out = found->second;
        return true;
    }
    bool LoadRaceRow(int32_t raceId, KR::ERaceRowSource source, KR::CRulesRow& out) const override {
        const auto& rows = source == KR::ERaceRowSource::Main ? m_mainRaceRows : m_championshipRaceRows;
        auto found = rows.find(raceId);
        if (found == rows.end()) return false;
        out = found->second;
        return true;
    }
    void PlaySkillCue(KR::IMatchCharacter&, int32_t id) override { m_cues.push_back(id); }
    void FindZonePlaceholders(const void*, const void*, const std::string& name, int teamIndex,
                              std::vector<KR::SZonePlaceholder>& out) const override {
        for (const KR::SZonePlaceholder& p : m_placeholders) {
            if (KR::IsZonePlaceholderName(p.name, name, teamIndex)) out.push_back(p);
        }
    }
    const void* FindSceneNodeByName(const void*, const std::string& name) const override {
        auto found = m_nodes.find(name);
        return found == m_nodes.end() ? nullptr : &found->second;
    }
    KR::IWeatherRenderer* GetWeatherRenderer() const override { return m_pWeather; }

    // Messages posted of one kind.
    int CountPosted(const Sdk::CClassDesc& type) const {
        int n = 0;
        for (const SPosted& p : m_posted) n += p.type == &type;
        return n;
    }

    std::unique_ptr<KR::CRandomMersenneTwister> m_pRandom = std::make_unique<KR::CRandomMersenneTwister>(666u, 0u);
    bool m_bDebug = false;
    std::vector<uint8_t> m_dieCounts;
    std::set<int> m_hooks;
    // Values of the hooks read as values (only the current scenario's).
    std::map<int, int32_t> m_hookValues;
    std::map<std::string, std::string> m_variables;
    std::set<std::string> m_files;
    Sdk::CFileSystem* m_pDataFs = nullptr;
    Sdk::CFileSystem* m_pUserFs = nullptr;
    std::vector<SPosted> m_posted;
    void (*m_pOnGameMessage)(const Sdk::CStateMsg&) = nullptr;
    std::vector<SShownText> m_texts;
    std::vector<SLogEntry> m_log;
    bool m_bRealTime = false;
    int32_t m_iTurn = 0;
    KR::CMatchRulesTuning m_tuning;
    const KR::CCell* m_pBallCell = nullptr;
    std::vector<KR::IMatchCharacter*> m_teams[2];
    KR::CPublicPointsParameters m_publicPoints;
    uint8_t m_uBoost = 0;
    std::map<int, int32_t> m_matchTeamRaces;
    std::map<int32_t, KR::CRulesRow> m_skillRows;
    std::map<int32_t, KR::CRulesRow> m_mainRaceRows;
    std::map<int32_t, KR::CRulesRow> m_championshipRaceRows;
    std::vector<int32_t> m_cues;
    std::vector<KR::SZonePlaceholder> m_placeholders;
    std::map<std::string, int> m_nodes;
    KR::IWeatherRenderer* m_pWeather = nullptr;
};

// A player with its own characteristics, status and skills.
class CFakeCharacter : public KR::IMatchCharacter {
public:
    explicit CFakeCharacter(int teamIndex = 0, int side = 1) : m_iTeam(teamIndex), m_iSide(side) {}
    // A player that goes leaves its cell, as the game's characters do.
    ~CFakeCharacter() override {
        if (m_pCell != nullptr && m_pCell->GetOccupant() == this) m_pCell->ClearOccupant();
    }
    CFakeCharacter(const CFakeCharacter&) = delete;
    CFakeCharacter& operator=(const CFakeCharacter&) = delete;

    KR::CCell* GetCell() const override { return m_pCell; }
    void OnCellReleased(KR::CCell* cell) override {
        if (m_pCell == cell) m_pCell = nullptr;
    }
    int GetTeamIndex() const override { return m_iTeam; }
    int GetTeamSide() const override { return m_iSide; }
    std::string GetTeamDisplayName() const override { return "Team" + std::to_string(m_iTeam); }
    KR::CCharacteristics& GetCharacteristics() override { return m_characteristics; }
    const KR::CCharacteristics& GetCharacteristics() const override { return m_characteristics; }
    KR::CCharacterStatus* GetStatus() const override { return &m_status; }
    KR::CSkillsManager* GetSkillsManager() const override { return &m_skills; }
    int32_t GetPlayerTypeId() const override { return m_iType; }
    size_t GetPlannedPathLength() const override { return m_path.size(); }
    KR::CCell* GetPlannedPathCell(size_t i) const override { return i < m_path.size() ? m_path[i] : nullptr; }
    uint16_t GetRemainingMoves() const override { return m_uMoves; }
    int CountAssistingTeamMates(const KR::CCell*) const override { return m_iAssists; }
    int32_t GetTextSuppression() const override { return m_iTextSuppression; }
    float GetSpeedDivisor() const override { return m_fDivisor; }
    void SetRunningSpeed(float speed) override { m_fSpeed = speed; }

    // Puts the player in a cell (refused when it is taken).
    bool PlaceOn(KR::CCell* cell) {
        if (cell && !cell->SetOccupant(this)) return false;
        if (m_pCell && m_pCell != cell) m_pCell->ClearOccupant();
        m_pCell = cell;
        return true;
    }

    // Gives the player skills from (id, bonus, cool-down s, duration s) rows.
    bool GiveSkills(const std::vector<std::vector<float>>& skills) {
        std::vector<KR::CRulesRow> rows;
        std::vector<int32_t> listed;
        for (const auto& s : skills) {
            KR::CRulesRow row(KR::SKILL_COL_COUNT);
            row[KR::SKILL_COL_ID] = Sdk::CAny(static_cast<int32_t>(s[0]));
            row[KR::SKILL_COL_NAME_TEXT] = Sdk::CAny(static_cast<int32_t>(1000 + s[0]));
            row[KR::SKILL_COL_INFO_TEXT] = Sdk::CAny(static_cast<int32_t>(2000 + s[0]));
            row[KR::SKILL_COL_CATEGORY] = Sdk::CAny(1);
            Sdk::CAny bonus;
            bonus.SetFloat(s.size() > 1 ? s[1] : 0.0f);
            row[KR::SKILL_COL_BONUS] = bonus;
            row[KR::SKILL_COL_COOLDOWN] = Sdk::CAny(static_cast<int32_t>(s.size() > 2 ? s[2] : 0));
            row[KR::SKILL_COL_DURATION] = Sdk::CAny(static_cast<int32_t>(s.size() > 3 ? s[3] : 0));
            rows.push_back(row);
            listed.push_back(static_cast<int32_t>(s[0]));
        }
        return m_skills.LoadFromRows(this, rows, listed);
    }

    int m_iTeam;
    int m_iSide;
    KR::CCell* m_pCell = nullptr;
    KR::CCharacteristics m_characteristics;
    mutable KR::CCharacterStatus m_status;
    mutable KR::CSkillsManager m_skills;
    int32_t m_iType = 0;
    std::vector<KR::CCell*> m_path;
    uint16_t m_uMoves = 0;
    int m_iAssists = 0;
    int32_t m_iTextSuppression = 0;
    float m_fDivisor = 1.0f;
    float m_fSpeed = 0.0f;
};

// Sets the rules version for a scope and restores the previous one.
class CScopedRulesVersion {
public:
    explicit CScopedRulesVersion(const Sdk::CVersion& version) : m_previous(KR::GetRulesVersion()) {
        KR::SetRulesVersion(version);
    }
    ~CScopedRulesVersion() { KR::SetRulesVersion(m_previous); }

private:
    Sdk::CVersion m_previous;
};

} // namespace KRTest
