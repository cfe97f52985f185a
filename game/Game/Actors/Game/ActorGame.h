#pragma once
// KR::CActorGame: the root of the game's actor tree and the owner of the
// top-level game flow.
//
// The "Actors" game system creates it from a KR::CActorGameInit whose node
// is "Game" under the start-up configuration's "Actors" node, queues the
// start state on its machine (KR::CreateAndPushState with the factory of
// KR::CStateGameInit, deferred) and drives its machine every frame. The game
// runs while the machine holds a state or a queued command: the start state
// gives way to the menus state, which stays until the application is asked
// to end (a KR::CStateMsgExit handed to this actor with forwarding); the
// menus state then changes to the quit state, which winds the child actors
// down and pops itself, leaving the machine empty, which ends the run loop.
//
// Of the permanent child actors it creates the sound actor (from the node
// "SoundManager"; the start state loads the menu sounds). What this actor does not
// do yet: it creates none of the other permanent child actors (GUI, renderer, camera, lobby, achievements, leaderboards,
// storyline, network) nor the debug actor, so their fields stay null until set; it
// keeps no save manager and no attract-mode timer, and its video state
// plays nothing.
//
// The match side: the team list (entries 0 home and 1 away, null outside a
// match), the match actor and the match camera are set by whoever builds the
// match; the GUI actor, which this actor does not create yet, by whoever
// creates it.
//
// Scenarios: one current scenario (a tutorial; SetScenario) and a list of
// further ones (scenario matches; AddScenario), all owned. Each frame they
// get Step (the frame's whole milliseconds) after the update stage and
// Update after the process stage, where the done ones are deleted; every
// message delivered to this actor reaches them first (OnPreMessage). The
// hook queries answer the rules, dice and AI of the whole game.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorCamera;
class CActorCharacter;
class CActorDebugInit;
class CActorGameCenter;
class CActorGui;
class CActorLeaderboards;
class CActorMatch;
class CActorNetManager;
class CActorSoundManager;
class CActorTeam;
class CReplayManager;

namespace Scenario {
class CScenario;
}

class CActorGame : public CActor {
    SDK_DECLARE_CLASS(CActorGame)
public:
    // What the top-level states ask of the application. An empty hook falls
    // back on the kit's application instance: its quit mark (the base
    // application's RequestQuit, never the game's exit request, which would
    // send KR::CStateMsgExit back here) and its restart flag.
    struct SHooks {
        std::function<void()> requestQuit;
        std::function<bool()> isRestartRequested;
    };

    CActorGame();
    ~CActorGame() override;

    // Fails without a configuration node; empties the team list.
    bool OnInit(const Sdk::CActorInit* init) override;

    // Empties the match-team bookkeeping: the team list becomes two null entries.
    void ResetTeams();
    // The match team at that index of the team list (0 home, 1 away); null
    // outside a match and for another index.
    CActorTeam* GetTeam(size_t index) const;

    // ==== game-actor services of the match flow [core]
    // The match team whose side index is that side (0 or 1), or null.
    CActorTeam* GetTeamById(int side) const;
    // The match team whose kick-off role is that role (0 kicking, 1
    // receiving), or null.
    CActorTeam* GetTeamByKickoffRole(int32_t role) const;
    // ==== end [core]

    // ==== game-actor services of the match flow [pre]
    // ==== end [pre]

    // ==== game-actor services of the match flow [toss]
    // ==== end [toss]

    // ==== game-actor services of the match flow [kick]
    // ==== end [kick]

    // ==== game-actor services of the match flow [events]
    // ==== end [events]

    // ==== game-actor services of the match flow [turns]
    // ==== end [turns]

    // ==== game-actor services of the match flow [end]
    // ==== end [end]

    // ==== game-actor services of the match flow [team]
    // ==== end [team]

    // Sets an entry of the team list (index 0 or 1; others are ignored).
    void SetTeam(size_t index, CActorTeam* team);
    // The character of that number in that team; null for a team byte of
    // 255 or past the list, an empty slot or a number past the team's list.
    CActorCharacter* GetTeamCharacter(uint32_t team, uint32_t number) const;

    // The current match actor (null outside a match).
    CActorMatch* GetMatchActor() const { return m_pMatch; }
    void SetMatchActor(CActorMatch* match) { m_pMatch = match; }

    // The replay manager (recording by default, nothing open); its replay is
    // closed when the actor is released.
    CReplayManager* GetReplayManager() const { return m_pReplay.get(); }
    bool Release() override;

    // The game actor initialised last that still exists (the game has one).
    static CActorGame* GetCurrent() { return ms_pCurrent; }

    // The permanent child actors (null: not created). The GUI, lobby,
    // leaderboards and net-manager actors are set by whoever builds them
    // (they live in the actor tree; this actor does not own them).
    CActor* GetDebugActor() const { return nullptr; }
    CActorGui* GetGuiActor() const { return m_pGui; }
    void SetGuiActor(CActorGui* gui) { m_pGui = gui; }
    CActor* GetRendererActor() const { return nullptr; }
    CActorSoundManager* GetSoundActor() const;
    CActorGameCenter* GetGameCenterActor() const { return m_pGameCenter; }
    void SetGameCenterActor(CActorGameCenter* lobby) { m_pGameCenter = lobby; }
    CActorLeaderboards* GetLeaderboardsActor() const { return m_pLeaderboards; }
    void SetLeaderboardsActor(CActorLeaderboards* leaderboards) { m_pLeaderboards = leaderboards; }
    CActorNetManager* GetNetManagerActor() const { return m_pNetManagerActor; }
    void SetNetManagerActor(CActorNetManager* actor) { m_pNetManagerActor = actor; }
    // The match camera (null outside a match); set by whoever builds the match.
    CActorCamera* GetCameraActor() const { return m_pCamera; }
    void SetCameraActor(CActorCamera* camera) { m_pCamera = camera; }

    // Creates the debug actor below this actor. No debug actor exists in
    // this build: logs that and returns false.
    bool CreateDebugActor(const CActorDebugInit* init);
    // Selects the intro video list (0) or the attract list before a video
    // state is queued; there are no videos to select yet.
    void PrepareIntroVideos(int list);

    SHooks& GetHooks() { return m_hooks; }
    void RequestApplicationQuit();
    bool IsRestartRequested() const;

    // The game actor that owns a state, or null when the state's machine is
    // not a game actor.
    static CActorGame* GetFromState(const Sdk::CState* state);

    // ---------------------------------------------------------------- scenarios
    // The update stage, then Step on the scenarios that are not done.
    bool Update(int32_t dt) override;
    // The process stage, then Update on the scenarios that are not done;
    // done ones are deleted (the slot emptied, list entries removed).
    bool Process(int32_t dt) override;
    // Offers the message to the current scenario, then to the listed ones
    // (those not done). Never handles it.
    bool OnPreMessage(const Sdk::CStateMsg& msg) override;

    // With a current scenario: a scenario is refused (false, the caller keeps
    // it) and null deletes the current one (true). With the slot empty the
    // scenario becomes current and is owned from then on (true).
    bool SetScenario(Scenario::CScenario* scenario);
    Scenario::CScenario* GetScenario() const { return m_pScenario.get(); }
    // Appends a scenario to the list (owned); null is ignored.
    void AddScenario(std::unique_ptr<Scenario::CScenario> scenario);
    size_t GetScenarioCount() const { return m_scenarios.size(); }
    Scenario::CScenario* GetScenarioAt(size_t index) const;

    // On in the current scenario or in any listed one.
    bool IsScenarioHookActive(int hook) const;
    // The current scenario's value; 0 without one (the list is not consulted).
    int32_t GetScenarioHookValue(int hook) const;
    // The scenario that answers IsScenarioHookActive for the hook: the
    // current one when its value is on, else the first listed one; null.
    Scenario::CScenario* FindScenarioHookOwner(int hook) const;
    // A reader's switch-off after use: the hook goes to 0 in the scenario
    // that answered.
    void ClearScenarioHook(int hook);

private:
    // The frame's whole milliseconds as the game object reports them (the
    // stage's own frame time without a game object).
    static uint32_t GetScenarioStepMs(int32_t dt);
    void DeleteRetiredScenarios();

    std::vector<CActorTeam*> m_teams;
    CActorMatch* m_pMatch = nullptr;
    CActorGui* m_pGui = nullptr;
    CActorGameCenter* m_pGameCenter = nullptr;
    CActorLeaderboards* m_pLeaderboards = nullptr;
    CActorNetManager* m_pNetManagerActor = nullptr;
    CActorCamera* m_pCamera = nullptr;
    std::unique_ptr<CReplayManager> m_pReplay;
    SHooks m_hooks;
    std::unique_ptr<Scenario::CScenario> m_pScenario;
    std::vector<std::unique_ptr<Scenario::CScenario>> m_scenarios;
    // Scenarios removed while a walk over them runs, deleted after it.
    std::vector<std::unique_ptr<Scenario::CScenario>> m_retiredScenarios;
    int m_iScenarioWalks = 0;
    static CActorGame* ms_pCurrent;
    // Makes the sound actor from the node "SoundManager".
    void CreateSoundActor(Sdk::CDataTree* config);
    Sdk::ID m_soundActorId;
};

// True for a KR::CActorGame or a class derived from it.
bool IsKindOfActorGame(const Sdk::CActor* actor);

// The state command of the game: builds a state with the argument's factory
// and pushes it on the machine. False (nothing changed) without a machine, a
// factory or a state from it, or when the push fails.
bool CreateAndPushState(const Sdk::CCommandArg& argument, Sdk::CStateMachine* machine);

} // namespace KR
