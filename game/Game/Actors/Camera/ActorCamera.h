#pragma once
// KR::CActorCamera: the match camera actor (least form): the cut-scene skip
// vote. A side's request (team 0 or 1, each once) is recorded; once both
// sides have asked, KR::CStateMsgSkipCutScene goes to the game actor (and
// so to the whole tree) and the requests start again. The camera object and
// its target come with the camera's own work.

#include <cstdint>

#include "Sdk/App/StateMachine/StateMsg.h"
#include "game/Game/Actors/Game/Actor.h"

namespace KR {

// The running cut-scene is skipped.
class CStateMsgSkipCutScene : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgSkipCutScene)
public:
    CStateMsgSkipCutScene() = default;
    ~CStateMsgSkipCutScene() override;
};

class CActorCamera : public CActor {
    SDK_DECLARE_CLASS(CActorCamera)
public:
    CActorCamera();
    ~CActorCamera() override;

    // Other team values are ignored.
    void SkipCutSceneVote(uint8_t team);
    bool HasSkipRequest(uint8_t team) const { return team < 2 && m_abSkipRequests[team]; }

private:
    bool m_abSkipRequests[2] = {false, false};
};

} // namespace KR
