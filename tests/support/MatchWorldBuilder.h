#pragma once
// The shared match world of the character tests and benchmarks, without the
// test framework: a game actor in an actor store with its GUI actor (the
// match log is the oracle), a match actor (turn-based or real-time)
// configured from the shipped match keys, an idle ball, two teams of two or
// three characters built from in-memory rows, each team with a computer
// player team, the rules host registered, the match generator seeded with a
// fixed seed, the lockstep command manager in local mode, and a log capture
// (the current log while the world object lives). The match and the
// characters read the shipped start-up configuration. Scenario hooks are
// forced through the scenario test helper.
//
//   MatchWorld::CMatchWorld world;
//   if (!world.Build()) return;             // or Build(options); see GetBuildError()
//   world.Net().StartLockstep();
//   world.StandIdle(0, 0, 7, 10);
//   world.ForceHooks({{13, 1}});            // ForcingDodgeFail
//   world.RunFrames(200);                   // commands execute, states step
//   world.Destroy();                        // or let the destructor do it
//
// The test fixture (tests/game/Game/Actors/MatchWorldFixture.h) wraps one.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/GameRulesHost.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Scenario.h"
#include "game/Manager/MatchPlayerInit.h"
#include "game/Net/NetCommandManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScenarioHooks.h"

namespace MatchWorld {

// The shipped start-up configuration (the build's Data folder): the match
// actor reads its "Actors/Game/Match" node, the characters the whole tree.
std::unique_ptr<Sdk::CDataTree> LoadShippedConfiguration();

// A player of a team, as the match rows give it: integer characteristics
// (MA squares, ST, AG, AV) and skills as (id, value) pairs.
struct SCharacterRow {
    std::string strName = "Player";
    int32_t iPlayerTypeId = 1;
    int iMA = 6;
    int iST = 3;
    int iAG = 3;
    int iAV = 8;
    std::vector<std::pair<int32_t, float>> skills;
};

struct SWorldOptions {
    bool bRealTime = false;
    uint32_t uSeed = 12345;
    // Characters per team (2 or 3), used when the rows are empty.
    int iCharactersPerTeam = 3;
    std::array<std::vector<SCharacterRow>, 2> rows;
    // Team re-rolls and apothecaries of each team.
    int32_t iReRolls = 2;
    uint8_t uApothecaries = 1;
    // The match's machine gets the action state of its flow.
    bool bActionPhase = true;
};

// The injury and casualty rows as shipped in the database.
std::vector<KR::SInjuryTypeRow> ShippedInjuryRows();
std::vector<KR::SCasualtyTypeRow> ShippedCasualtyRows();

class CMatchWorld {
public:
    CMatchWorld();
    ~CMatchWorld();
    CMatchWorld(const CMatchWorld&) = delete;
    CMatchWorld& operator=(const CMatchWorld&) = delete;

    // Builds the world; false when the configuration or a part of the world
    // cannot be had (GetBuildError names it).
    bool Build(const SWorldOptions& options = SWorldOptions());
    const std::string& GetBuildError() const { return m_strBuildError; }
    // Takes the world down (hooks, commands, rules host, actors); a world not
    // built is left as it is.
    void Destroy();

    // ---- access
    KR::CActorGame& Game() { return *m_pGame; }
    KR::CActorGui& Gui() { return *m_pGui; }
    KR::CActorMatch& Match() { return *m_pMatch; }
    KR::CActorBall& Ball() { return *m_pBall; }
    KR::CActorTeam& Team(int t) { return *m_apTeams[static_cast<size_t>(t)]; }
    KR::CActorCharacter* Character(int t, int n) {
        return m_apTeams[static_cast<size_t>(t)]->GetCharacter(static_cast<size_t>(n));
    }
    KR::CCell* Cell(int x, int y) { return m_pMatch->GetCell(static_cast<uint8_t>(x), static_cast<uint8_t>(y)); }
    KR::CNetCommandManager& Net() { return *m_net; }
    KR::CRandomMersenneTwister& Random() { return *m_random; }
    ::Test::CLogCapture& Log() { return m_log; }
    // Draws taken from the match generator since it was seeded.
    uint64_t DrawCount() const { return m_random->GetState().m_uDrawCount; }

    // Puts a character on a cell of the pitch (occupant, position at the
    // cell's centre, zone 0).
    void Place(int t, int n, int x, int y);
    // Places the character and puts it in the idle state; false when the
    // idle state could not be entered.
    bool StandIdle(int t, int n, int x, int y);

    // Forces scenario hooks (number, value); replaces the hooks forced before.
    void ForceHooks(std::initializer_list<std::pair<int, int32_t>> hooks);
    void ClearHooks();

    // One frame: the lockstep turn clock (executing the commands of the turns
    // it reaches), then the actor tree's Update and Process.
    void RunFrame(int32_t dt = 100);
    void RunFrames(int frames, int32_t dt = 100);
    // Frames until the predicate holds; false when it did not within the bound.
    template <class Predicate>
    bool RunUntil(Predicate predicate, int maxFrames = 2000, int32_t dt = 100) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) return true;
            RunFrame(dt);
        }
        return predicate();
    }

    // The match log entries as one text per entry ("kind/text/result"), for
    // comparing two runs.
    std::vector<std::string> MatchLogDigest() const;

private:
    void BuildTeam(int t);

    bool Fail(const char* what);

    ::Test::CLogCapture m_log;
    SWorldOptions m_options;
    std::string m_strBuildError;
    std::unique_ptr<Sdk::CDataTree> m_config;
    // The player records of the characters, per team.
    std::array<std::vector<KR::CMatchPlayer>, 2> m_players;
    Sdk::CActorStore m_store;
    std::unique_ptr<KR::CRandomMersenneTwister> m_random;
    std::unique_ptr<KR::CNetCommandManager> m_net;
    std::unique_ptr<::Test::CScenarioHooks> m_hooks;
    std::vector<std::unique_ptr<KR::CSkillsManager>> m_skills;
    KR::CActorGame* m_pGame = nullptr;
    KR::CActorGui* m_pGui = nullptr;
    KR::CActorMatch* m_pMatch = nullptr;
    KR::CActorBall* m_pBall = nullptr;
    std::array<KR::CActorTeam*, 2> m_apTeams{};
};

} // namespace MatchWorld
