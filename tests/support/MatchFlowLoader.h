#pragma once
// The test loader of whole matches: a match set up by the match manager from
// the shipped main database (two of its predefined teams), and the match
// actors built on it as the game's loader builds them, without a stadium:
// the game actor with its GUI actor, the turn-based match actor through its
// Init, the ball and the bomb, both team actors through their Init with
// their rosters, and a computer player team for each side. The lockstep
// command layer runs in local mode, the match generator is seeded with a
// fixed seed, and the log of the match is captured (the oracle of the
// flow's tests).
//
//   MatchFlow::CMatchFlowLoader loader;
//   ASSERT_TRUE(loader.Load()) << loader.GetError();
//   loader.Match().PostChangeToIntroScene();
//   loader.RunUntil([&] { return loader.HasEnded(); }, 100000, 50);
//
// Only one loader may live at a time (the game object and the command
// manager are the program's current ones while it lives).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/App/Game.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace KR {
class CGameManagerLink;
class CActorBall;
class CActorGame;
class CActorGui;
class CActorMatch;
class CActorPlayerTeam;
class CActorTeam;
class CNetCommandManager;
class CRandomMersenneTwister;
class CRenderer;
} // namespace KR

namespace MatchFlow {

struct SLoadOptions {
    // The seed of the match generator.
    uint32_t uSeed = 12345;
    // "Team_Listing" IDs of the main database for the home and away sides.
    int32_t iHomeTeamId = 1;
    int32_t iAwayTeamId = 2;
    // "Rule_Listing" ID of the match's rules.
    int32_t iRulesId = 1;
    // 1 easy, 2 medium, 3 hard.
    int32_t iDifficulty = 2;
    // The lockstep turn length (ms): commands execute (offset + 1) turns later.
    uint32_t uTurnDurationMs = 100;
};

class CMatchFlowLoader {
public:
    CMatchFlowLoader();
    ~CMatchFlowLoader();
    CMatchFlowLoader(const CMatchFlowLoader&) = delete;
    CMatchFlowLoader& operator=(const CMatchFlowLoader&) = delete;

    // The managers and the match set-up; then the actors. False, with the
    // step named by GetError, when a step fails.
    bool Load(const SLoadOptions& options = SLoadOptions());
    const std::string& GetError() const { return m_strError; }
    // Actors, command layer, match set-up and managers taken down; safe when
    // nothing was loaded.
    void Unload();

    // ---- the managers and the set-up
    KR::CGame& GameObject() { return *m_pGameObject; }
    KR::CManager& Managers() { return *m_pGameObject->GetManager(); }
    KR::CManagerMatch& MatchManager() { return *Managers().GetManagerMatch(); }
    KR::CDatabase* MainDatabase() const { return m_set.GetMain(); }
    // The user folder of this loader (the match report is written there).
    const std::string& UserFolder() const { return m_strUserFolder; }

    // ---- the actors
    KR::CActorGame& Game() { return *m_pGame; }
    KR::CActorGui& Gui() { return *m_pGui; }
    KR::CActorMatch& Match() { return *m_pMatch; }
    KR::CActorBall& Ball() { return *m_pBall; }
    KR::CActorBall* Bomb() { return m_pBomb; }
    KR::CActorTeam& Team(int t) { return *m_apTeams[static_cast<size_t>(t)]; }
    KR::CNetCommandManager& Net() { return *m_net; }
    KR::CRandomMersenneTwister& Random() { return *m_random; }
    ::Test::CLogCapture& Log() { return m_log; }

    // One frame: the lockstep turn clock (running the commands of the turns
    // it reaches), then the actor tree's Update and Process.
    void RunFrame(int32_t dt);
    template <class Predicate>
    bool RunUntil(Predicate predicate, int maxFrames, int32_t dt) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) return true;
            RunFrame(dt);
        }
        return predicate();
    }

private:
    bool Fail(const std::string& what);
    bool StartManagers(const SLoadOptions& options);
    bool SetUpMatch(const SLoadOptions& options);
    bool StartRenderer();
    bool BuildActors(const SLoadOptions& options);

    ::Test::CLogCapture m_log;
    ::Test::CTempDir m_dir;
    std::string m_strError;
    std::string m_strUserFolder;
    std::unique_ptr<Sdk::CDataTree> m_config;
    std::unique_ptr<KR::CGame> m_pGameObject;
    std::unique_ptr<KR::CGameManagerLink> m_link;
    KR::CDatabaseEnvironment m_environment;
    KR::CDatabaseEnvironment* m_pPreviousEnvironment = nullptr;
    KR::CDatabaseSet m_set;
    Sdk::CFileSystem m_dataFiles;
    Sdk::CFileSystem m_userFiles;
    std::unique_ptr<KR::CRandomMersenneTwister> m_random;
    std::unique_ptr<KR::CNetCommandManager> m_net;
    std::unique_ptr<KR::CRenderer> m_renderer;
    std::filesystem::path m_previousFolder;
    Sdk::CActorStore m_store;
    KR::CActorGame* m_pGame = nullptr;
    KR::CActorGui* m_pGui = nullptr;
    KR::CActorMatch* m_pMatch = nullptr;
    KR::CActorBall* m_pBall = nullptr;
    KR::CActorBall* m_pBomb = nullptr;
    KR::CActorTeam* m_apTeams[2] = {nullptr, nullptr};
    bool m_bLoaded = false;
};

} // namespace MatchFlow
