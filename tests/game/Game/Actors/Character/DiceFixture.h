#pragma once
// A small match for the dice-engine tests: a game actor with a match actor
// (turn-based or real-time), two teams of three characters on the pitch,
// each with a skills manager the test fills, a fixed-seed match generator,
// and a rules host that records every match-log entry (kind, text id, named
// arguments, result) and every message posted to the game actor.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/GameRulesHost.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/Skills.h"
#include "tests/support/ScenarioHooks.h"

namespace DiceTest {

// Skills a test gives a character: id -> value; used and activated marks.
class CFakeSkills : public KR::CSkillsManager {
public:
    bool HasSkill(int32_t id) const override { return m_values.count(id) != 0; }
    bool CanUseSkill(int32_t id, bool check) const override {
        return HasSkill(id) && !(check && m_used.count(id) != 0 && id != 14);
    }
    float GetBonus(int32_t id) const override {
        auto it = m_values.find(id);
        return it != m_values.end() ? it->second : 0.0f;
    }
    void UseSkill(int32_t id, int32_t, bool) override {
        m_uses.push_back(id);
        if (m_oncePerTurn.count(id) != 0) m_used.insert(std::pair<int32_t, bool>(id, true));
    }
    bool IsSkillActivated(int32_t id) const override { return m_activated.count(id) != 0; }
    void SetSkillActivated(int32_t id, bool on) override {
        if (on) m_activated[id] = true;
        else m_activated.erase(id);
    }
    void GetSkillName(int32_t id, std::string& out) const override { out = Sdk::StrFormat("Skill%d", id); }

    void Give(int32_t id, float value = 0.0f) { m_values[id] = value; }
    size_t Uses(int32_t id) const { return static_cast<size_t>(std::count(m_uses.begin(), m_uses.end(), id)); }

    std::map<int32_t, float> m_values;
    std::map<int32_t, bool> m_used;
    std::map<int32_t, bool> m_activated;
    std::map<int32_t, bool> m_oncePerTurn;
    std::vector<int32_t> m_uses;
};

struct SLogEntry {
    int kind = 0;
    int32_t textId = 0;
    KR::CTextArgs args;
    std::string Arg(const std::string& name) const {
        for (const auto& [key, value] : args)
            if (key == name) return value;
        return "<none>";
    }
};

// The game's host with a fixed-seed generator, texts "T<id>" and a record
// of the log and the messages.
class CDiceHost : public KR::CGameRulesHost {
public:
    explicit CDiceHost(KR::CActorGame* game, uint32_t seed) : KR::CGameRulesHost(game), m_random(seed) {}
    KR::CRandomMersenneTwister* GetSyncRandom() const override { return &m_random; }
    bool GetText(int32_t id, std::string& out) const override {
        out = Sdk::StrFormat("T%d", id);
        return true;
    }
    bool GetFormattedText(int32_t id, const KR::CTextArgs&, std::string& out) const override {
        out = Sdk::StrFormat("F%d", id);
        return true;
    }
    void AddLogEntry(int kind, int32_t id, const KR::CTextArgs& args) override {
        m_log.push_back(SLogEntry{kind, id, args});
    }
    void PostToGameActor(const Sdk::CStateMsg& msg, bool forward) override {
        m_messages.push_back(msg.GetType().GetName());
        KR::CGameRulesHost::PostToGameActor(msg, forward);
    }
    void PostToGuiActor(const Sdk::CStateMsg& msg, bool) override { m_messages.push_back(msg.GetType().GetName()); }
    bool IsRealTime() const override { return m_bRealTime; }

    size_t CountMessages(const std::string& name) const {
        return static_cast<size_t>(std::count(m_messages.begin(), m_messages.end(), name));
    }
    std::vector<const SLogEntry*> Entries(int kind, int32_t id = -1) const {
        std::vector<const SLogEntry*> out;
        for (const SLogEntry& e : m_log)
            if (e.kind == kind && (id < 0 || e.textId == id)) out.push_back(&e);
        return out;
    }

    mutable KR::CRandomMersenneTwister m_random;
    std::vector<SLogEntry> m_log;
    std::vector<std::string> m_messages;
    bool m_bRealTime = false;
};

class CDiceMatch {
public:
    explicit CDiceMatch(bool realTime = false, uint32_t seed = 1234) {
        m_config = Sdk::CDataTree::ParseText("<Actors><Game/></Actors>");
        KR::CActorGameInit init(m_config->FindChild("Game"));
        m_pGame = static_cast<KR::CActorGame*>(m_store.AddActor(new KR::CActorGame(), &init));
        KR::CActorInit plain;
        m_pMatch = static_cast<KR::CActorMatch*>(
            m_store.AddActor(realTime ? new KR::CActorMatchRT() : new KR::CActorMatch(), &plain));
        m_pGame->AddChild(m_pMatch);
        m_pGame->SetMatchActor(m_pMatch);
        m_pBall = static_cast<KR::CActorBall*>(m_store.AddActor(new KR::CActorBall(), &plain));
        m_pMatch->SetBall(m_pBall);
        for (int t = 0; t < 2; ++t) {
            auto* team = static_cast<KR::CActorTeam*>(m_store.AddActor(new KR::CActorTeam(), &plain));
            team->SetIndex(t);
            team->SetSide(t == 0 ? 1 : 0);
            team->SetTeamName(t == 0 ? "Home" : "Away");
            m_pGame->AddChild(team);
            m_pGame->SetTeam(static_cast<size_t>(t), team);
            auto* playerTeam = static_cast<KR::CActorPlayerTeam*>(m_store.AddActor(new KR::CActorPlayerTeam(), &plain));
            team->SetPlayerTeam(playerTeam);
            for (int c = 0; c < 3; ++c) {
                auto* character = static_cast<KR::CActorCharacter*>(m_store.AddActor(new KR::CActorCharacter(), &plain));
                team->AddCharacter(character);
                team->AddChild(character);
                auto skills = std::make_unique<CFakeSkills>();
                character->SetSkills(skills.get());
                m_skills.push_back(std::move(skills));
                KR::CCharacteristics& data = character->GetCharacteristics();
                data.m_strName = Sdk::StrFormat("P%d%d", t, c);
                data.m_uNumber = static_cast<uint8_t>(c + 1);
                data.m_fBaseMA = 50.0f;
                data.m_fBaseST = 50.0f;
                data.m_fBaseAG = KR::FacesToPercent(3);
                data.m_fBaseAV = KR::ThresholdStepToPercent(8);
                Place(character, static_cast<uint8_t>(2 + 4 * c), static_cast<uint8_t>(3 + 10 * t));
            }
            m_apTeams[t] = team;
        }
        m_pMatch->SetActiveTeam(m_apTeams[0]);
        m_pHost = std::make_unique<CDiceHost>(m_pGame, seed);
        m_pHost->m_bRealTime = realTime;
        InstallHost();
    }
    ~CDiceMatch() {
        m_pHooks.reset();
        KR::SetMatchRulesHost(nullptr);
        m_store.DestroyAllActors();
    }
    CDiceMatch(const CDiceMatch&) = delete;
    CDiceMatch& operator=(const CDiceMatch&) = delete;

    void InstallHost() { KR::SetMatchRulesHost(m_pHost.get()); }
    // Forces scenario hooks through the scenario engine's test helper.
    void Hooks(std::initializer_list<std::pair<int, int32_t>> hooks) {
        m_pHooks.reset();
        m_pHooks = std::make_unique<Test::CScenarioHooks>(*m_pGame, hooks);
        InstallHost();
    }

    KR::CActorCharacter* Character(int team, int number) const { return m_apTeams[team]->GetCharacter(number); }
    CFakeSkills& Skills(int team, int number) const {
        return *static_cast<CFakeSkills*>(Character(team, number)->GetSkills());
    }
    KR::CCell* Cell(uint8_t x, uint8_t y) const { return m_pMatch->GetCell(x, y); }

    // Moves the character to the cell (its occupant) and adds its tackle zone
    // around it (removed from around the old cell).
    void Place(KR::CActorCharacter* character, uint8_t x, uint8_t y) {
        if (KR::CCell* old = character->GetCell()) {
            if (old->GetOccupant() == character) old->ClearOccupant();
            for (KR::CCell* n : old->GetNeighbours()) n->RemoveTackleZone(character->GetTeamIndex());
        }
        KR::CCell* cell = Cell(x, y);
        character->SetCell(cell);
        cell->SetOccupant(character);
        for (KR::CCell* n : cell->GetNeighbours()) n->AddTackleZone(character->GetTeamIndex());
    }

    std::unique_ptr<Sdk::CDataTree> m_config;
    Sdk::CActorStore m_store;
    KR::CActorGame* m_pGame = nullptr;
    KR::CActorMatch* m_pMatch = nullptr;
    KR::CActorBall* m_pBall = nullptr;
    KR::CActorTeam* m_apTeams[2] = {nullptr, nullptr};
    std::vector<std::unique_ptr<CFakeSkills>> m_skills;
    std::unique_ptr<CDiceHost> m_pHost;
    std::unique_ptr<Test::CScenarioHooks> m_pHooks;
};

} // namespace DiceTest
