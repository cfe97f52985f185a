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
// - Its 3D camera (SetCamera): a given scene camera, or one it creates under
//   a scene parent ("CreatedCamera"), wrapped in the kit's 3D camera, with a
//   node controller on the kit camera's pivot node that moves and aims it.

#include <cstdint>
#include <memory>

#include "Sdk/App/StateMachine/StateMsg.h"
#include "engine3d/main/PrRefObject.h"
#include "game/Game/Actors/Game/Actor.h"

class PrCamera;
class PrNode;

namespace Sdk {
class CDataTree;
namespace Gb {
class C3DCamera;
class C3DNodeController;
} // namespace Gb
} // namespace Sdk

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

    // ---- the cut-scene skip of the match flow
    // A player's vote (0 or 1) while a cut scene holds the game (pause
    // switch 6 off); the ending scene needs one vote. With both votes
    // CStateMsgSkipCutScene goes to the game actor; a network opponent's
    // team waits with the skip text shown.
    void RequestSkipCutScene(int32_t player);
    // Hides the skip text and clears both votes.
    void ResetSkipVotes();
    bool HasSkipVote(int32_t player) const { return player >= 0 && player < 2 && m_abSkipVotes[player]; }
    bool IsSkipWaitingShown() const { return m_bSkipWaitingShown; }

    // ---- shake: the offset (metres) decays linearly to nothing over its
    // duration, drawn from the general generator.
    void SetShake(float amplitude, int32_t durationMs);
    const float* GetShakeOffset() const { return m_afShakeOffset; }
    int32_t GetShakeRemaining() const { return m_iShakeRemaining; }
    void UpdateShake(int32_t frameMs);
    bool Update(int32_t dt) override;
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

    // Makes the scene camera (or, without one, a new camera "CreatedCamera"
    // attached to the parent) the actor's 3D camera: the kit camera is
    // (re)initialised on it with the node's "Camera3D" child at the scene
    // time, the node controller on the kit camera's pivot node, the frustum
    // fitted to the screen; a created camera is put at (1000, 1000, 1000)
    // (scene units) and updated. A camera the actor created before is taken
    // out of the scene when another one is given. Neither parent nor camera:
    // true, nothing else. False, with "Could not create 3D camera" or "Could
    // not create node-controller" logged as errors, when the kit refuses.
    bool SetCamera(PrNode* parent, PrCamera* camera, const Sdk::CDataTree* node, float time = 0.0f);
    // Releases the kit camera (the scene camera back as it was) and the node
    // controller, and takes a created camera out of the scene.
    void ReleaseCamera();
    // Fits the current 3D camera's frustum to the screen's aspect ratio.
    void ApplyCurrentAspect();
    // Null until SetCamera made them.
    Sdk::Gb::C3DCamera* Get3DCamera() const { return m_p3DCamera.get(); }
    Sdk::Gb::C3DNodeController* GetNodeController() const { return m_pNodeController.get(); }
    // The camera the actor created itself, or null.
    PrCamera* GetCreatedCamera() const { return m_spCreatedCamera; }

private:
    bool m_abSkipRequests[2] = {false, false};
    bool m_abSkipVotes[2] = {false, false};
    bool m_bSkipWaitingShown = false;
    int32_t m_iShakeRemaining = 0;
    int32_t m_iShakeDuration = 3000;
    float m_fShakeAmplitude = 1.0f;
    float m_afShakeOffset[3] = {0.0f, 0.0f, 0.0f};
    bool m_bHasObject = false;
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_afTarget[3] = {0.0f, 0.0f, 0.0f};
    PrCamera* m_pCameraNode = nullptr;
    std::unique_ptr<Sdk::Gb::C3DCamera> m_p3DCamera;
    std::unique_ptr<Sdk::Gb::C3DNodeController> m_pNodeController;
    // The camera the kit camera wraps, held while it does so.
    PrPointer<PrCamera> m_spCamera;
    PrPointer<PrCamera> m_spCreatedCamera;
};

} // namespace KR
