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
// "SoundManager", loading the menu sounds at once). What this actor does not
// do yet: it creates none of the other permanent child actors (GUI, renderer, camera, lobby, achievements, leaderboards,
// storyline, network) nor the debug actor, so their fields stay null; it
// keeps no replay or save manager, no scenarios and no attract-mode timer,
// and its video state plays nothing. The team list always holds two null
// entries.

#include <cstdint>
#include <functional>
#include <vector>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorDebugInit;
class CActorSoundManager;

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
    CActor* GetTeam(size_t index) const;

    // The permanent child actors (null: not created).
    CActor* GetDebugActor() const { return nullptr; }
    CActor* GetGuiActor() const { return nullptr; }
    CActor* GetRendererActor() const { return nullptr; }
    CActorSoundManager* GetSoundActor() const;
    CActor* GetGameCenterActor() const { return nullptr; }
    CActor* GetMatchActor() const { return nullptr; }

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

private:
    // Makes the sound actor from the node "SoundManager" and loads the menu sounds.
    void CreateSoundActor(Sdk::CDataTree* config);

    std::vector<CActor*> m_teams;
    SHooks m_hooks;
    Sdk::ID m_soundActorId;
};

// True for a KR::CActorGame or a class derived from it.
bool IsKindOfActorGame(const Sdk::CActor* actor);

// The state command of the game: builds a state with the argument's factory
// and pushes it on the machine. False (nothing changed) without a machine, a
// factory or a state from it, or when the push fails.
bool CreateAndPushState(const Sdk::CCommandArg& argument, Sdk::CStateMachine* machine);

} // namespace KR
