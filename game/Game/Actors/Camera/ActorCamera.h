#pragma once
// KR::CActorCamera: the match camera (least form): the position of its
// camera object in scene units (centimetres) and the point it looks at in
// game units (metres). The sound actor places the listener from both.

#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorCamera : public CActor {
    SDK_DECLARE_CLASS(CActorCamera)
public:
    CActorCamera();
    ~CActorCamera() override;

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

private:
    bool m_bHasObject = false;
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_afTarget[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace KR
