#pragma once
// KR::CActorCamera: the match camera actor (least form).
// - Its states are the camera modes of the match (StateCamera.h); the camera
//   switches and the view records live in CameraSwitch.h. Its own part of a
//   saved view is empty.
// - The cut-scene skip vote: a side's request (team 0 or 1, each once) is
//   recorded; once both sides have asked, KR::CStateMsgSkipCutScene goes to
//   the game actor (and so to the whole tree) and the requests start again.
// - The position of its camera object in scene units (centimetres) and the
//   point it looks at in game units (metres); the sound actor places the
//   listener from both.

#include <cstdint>

#include "Sdk/App/StateMachine/StateMsg.h"
#include "game/Game/Actors/Game/Actor.h"

class PrCamera;

namespace KR {

struct CCameraView;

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

    // Writes nothing; true.
    bool SaveView(CCameraView& view) const;
    // Restores nothing.
    void RestoreView(const CCameraView& view);

    // Other team values are ignored.
    void SkipCutSceneVote(uint8_t team);
    bool HasSkipRequest(uint8_t team) const { return team < 2 && m_abSkipRequests[team]; }

    // False while the camera has no camera object.
    bool HasCameraObject() const { return m_bHasObject; }
    void SetCameraObject(bool has) { m_bHasObject = has; }
    // Scene units.
    const float* GetCameraPosition() const { return m_afPosition; }
    void SetCameraPosition(float x, float y, float z) {
        m_afPosition[0] = x;
        m_afPosition[1] = y;
        m_afPosition[2] = z;
    }
    // Game units.
    const float* GetTargetPoint() const { return m_afTarget; }
    void SetTargetPoint(float x, float y, float z) {
        m_afTarget[0] = x;
        m_afTarget[1] = y;
        m_afTarget[2] = z;
    }

    // The match camera: the first camera node below the camera actor's scene
    // node (not owned; null when there is none).
    PrCamera* GetCameraNode() const { return m_pCameraNode; }
    void SetCameraNode(PrCamera* camera) { m_pCameraNode = camera; }

private:
    bool m_abSkipRequests[2] = {false, false};
    bool m_bHasObject = false;
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_afTarget[3] = {0.0f, 0.0f, 0.0f};
    PrCamera* m_pCameraNode = nullptr;
};

} // namespace KR
