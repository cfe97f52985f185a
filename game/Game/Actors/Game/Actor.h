#pragma once
// KR::CActor and KR::CActorInit: the game's actor base and its init record.
//
// Every actor of the game derives from KR::CActor (an identified object and a
// state machine at once, owned by the game's actor store) and is created from
// an init record derived from KR::CActorInit, whose one datum is the actor's
// configuration node (a node of the start-up configuration; may be null).
//
// Both add nothing to the kit's classes yet beyond their own class identity,
// so kind tests can tell game actors and game init records from kit ones.

#include "Sdk/App/Actor.h"

namespace KR {

class CActorInit : public Sdk::CActorInit {
    SDK_DECLARE_CLASS(CActorInit)
public:
    explicit CActorInit(Sdk::CDataTree* config = nullptr) : Sdk::CActorInit(config) {}
    ~CActorInit() override;
    CActorInit(const CActorInit&) = default;
    CActorInit& operator=(const CActorInit&) = default;
};

class CActor : public Sdk::CActor {
    SDK_DECLARE_CLASS(CActor)
public:
    CActor();
    ~CActor() override;
};

} // namespace KR
