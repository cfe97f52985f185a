#pragma once
// The top-level states of the game actor.
//
// - KR::CStateGame: their base. An exit message (KR::CStateMsgExit) asks the
//   application to quit at once.
// - KR::CStateGameInit: the start state; its Enter loads the menu sounds and
//   queues the change to the menus state, so it lasts one command cycle.
// - KR::CStateGameMenus: the menus; its Enter has the sound actor push its
//   Menus state; an exit message queues the change to the quit state instead
//   of quitting at once.
// - KR::CStateGameQuit: the orderly end. Its Enter asks the application to
//   quit (unless a restart is requested) and unloads the menu sounds; its Step waits until every child
//   actor has no queued command, pops the children's states, and once at
//   least the fade time (0.5 s) and at most 5 s have passed, queues the pop
//   of itself, which leaves the game actor without a state.
// - KR::CStateGameVideo: the video state. No video playback exists yet: it
//   queues its own pop at Enter, so the state below (or the deferred start
//   state) follows at once.
//
// The factories KR::CreateStateGame... return a new state or null.

#include <cstdint>

#include "Sdk/App/StateMachine/State.h"
#include "game/Game/Actors/Game/State.h"

namespace KR {

class CStateGame : public CState {
    SDK_DECLARE_CLASS(CStateGame)
public:
    CStateGame();
    ~CStateGame() override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;
};

class CStateGameInit : public CStateGame {
    SDK_DECLARE_CLASS(CStateGameInit)
public:
    void Enter(Sdk::CState* previous) override;
};

class CStateGameMenus : public CStateGame {
    SDK_DECLARE_CLASS(CStateGameMenus)
public:
    void Enter(Sdk::CState* previous) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;
};

class CStateGameQuit : public CStateGame {
    SDK_DECLARE_CLASS(CStateGameQuit)
public:
    static constexpr float kMaximumTime = 5.0f;
    // The GUI's fade time: the quit state lasts at least this long.
    static constexpr float kFadeTime = 0.5f;

    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;

    float GetElapsed() const { return m_fElapsed; }

private:
    float m_fElapsed = 0.0f;
    float m_fMinimum = 0.0f;
    float m_fMaximum = 0.0f;
    bool m_bPopQueued = false;
};

class CStateGameVideo : public CStateGame {
    SDK_DECLARE_CLASS(CStateGameVideo)
public:
    void Enter(Sdk::CState* previous) override;
};

// The match states (least forms: loading, play and unloading hold no flow
// of their own yet). Each platform has its match-loading state.
class CStateGameMatchPlay : public CStateGame {
    SDK_DECLARE_CLASS(CStateGameMatchPlay)
};

class CStateGameMatchUnload : public CStateGame {
    SDK_DECLARE_CLASS(CStateGameMatchUnload)
};

namespace Win32 {
class CStateGameMatchLoad : public CStateGame {
    SDK_DECLARE_CLASS(CStateGameMatchLoad)
};
} // namespace Win32

namespace XBox {
class CStateGameMatchLoad : public CStateGame {
    SDK_DECLARE_CLASS(CStateGameMatchLoad)
};
} // namespace XBox

namespace Psp {
class CStateGameMatchLoad : public CStateGame {
    SDK_DECLARE_CLASS(CStateGameMatchLoad)
};
} // namespace Psp

Sdk::CState* CreateStateGameInit();
Sdk::CState* CreateStateGameMenus();
Sdk::CState* CreateStateGameQuit();
Sdk::CState* CreateStateGameVideo();
// The match-loading state of the running platform (the desktop's when no game
// object runs). The loading steps (scene, teams, sounds, then the match-play
// state) come with the game flow's match work; until then the state holds.
Sdk::CState* CreateStateGameMatchLoad();

} // namespace KR
