#pragma once
// KR::CActorMatchInit: the match actor's init record; its one datum is the
// match's configuration node ("Actors/Game/Match" of the start-up
// configuration).

#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorMatchInit : public CActorInit {
    SDK_DECLARE_CLASS(CActorMatchInit)
public:
    explicit CActorMatchInit(Sdk::CDataTree* matchNode = nullptr) : CActorInit(matchNode) {}
    ~CActorMatchInit() override;
    CActorMatchInit(const CActorMatchInit&) = default;
    CActorMatchInit& operator=(const CActorMatchInit&) = default;
};

} // namespace KR
