#pragma once
// Init records of the game actor and of the debug actor.
//
// KR::CActorGameInit carries the node "Game" under the start-up
// configuration's "Actors" node; KR::CActorDebugInit the node "Debug" below
// that one (Actors/Game/Debug).

#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorGameInit : public CActorInit {
    SDK_DECLARE_CLASS(CActorGameInit)
public:
    explicit CActorGameInit(Sdk::CDataTree* config = nullptr) : CActorInit(config) {}
    ~CActorGameInit() override;
    CActorGameInit(const CActorGameInit&) = default;
    CActorGameInit& operator=(const CActorGameInit&) = default;
};

class CActorDebugInit : public CActorInit {
    SDK_DECLARE_CLASS(CActorDebugInit)
public:
    explicit CActorDebugInit(Sdk::CDataTree* config = nullptr) : CActorInit(config) {}
    ~CActorDebugInit() override;
    CActorDebugInit(const CActorDebugInit&) = default;
    CActorDebugInit& operator=(const CActorDebugInit&) = default;
};

} // namespace KR
