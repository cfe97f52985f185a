#pragma once
// The camera actor's states (least forms).
//
// KR::CStateCamera is their base: it holds its camera controller once set up
// (none in a fresh state) and takes part in saving and restoring a camera
// view (it writes nothing and answers true; it restores nothing). The
// automatic camera (KR::CStateCameraMatchAuto, with an inner state machine
// whose states follow a target) and the cursor camera restore the record's
// sixth and seventh values as the targets of their two smoothed values.

#include <cstdint>
#include <memory>

#include "Sdk/App/StateMachine/State.h"
#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Camera/CameraView.h"

namespace KR {

class CCell;

class CStateCamera : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateCamera)
public:
    CStateCamera();
    ~CStateCamera() override;

    CCameraController* GetController() const { return m_pController.get(); }
    void SetController(std::unique_ptr<CCameraController> controller) { m_pController = std::move(controller); }

    virtual bool SaveView(CCameraView& view) const;
    virtual void RestoreView(const CCameraView& view);

private:
    std::unique_ptr<CCameraController> m_pController;
};

// A value moving towards its target over a smoothing time.
struct SCameraSmoothedValue {
    float fValue = 0.0f;
    float fTarget = 0.0f;
    float fSmoothing = 0.0f; // seconds; not above 0: the target is taken at once

    void SetTarget(float target) {
        fTarget = target;
        if (fSmoothing <= 0.0f) fValue = target;
    }
};

class CStateCameraFree : public CStateCamera {
    SDK_DECLARE_CLASS(CStateCameraFree)
};

class CStateCameraMatchDefault : public CStateCamera {
    SDK_DECLARE_CLASS(CStateCameraMatchDefault)
};

class CStateCameraMatchScene : public CStateCamera {
    SDK_DECLARE_CLASS(CStateCameraMatchScene)
};

class CStateCameraMatchCursor : public CStateCamera {
    SDK_DECLARE_CLASS(CStateCameraMatchCursor)
public:
    void RestoreView(const CCameraView& view) override;
    SCameraSmoothedValue& GetSmoothed(size_t index) { return m_aSmoothed[index < 2 ? index : 1]; }

private:
    SCameraSmoothedValue m_aSmoothed[2];
};

// The automatic camera's inner state that follows a target cell.
class CStateCameraMatchAutoCell : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateCameraMatchAutoCell)
};

class CStateCameraMatchAuto : public CStateCamera {
    SDK_DECLARE_CLASS(CStateCameraMatchAuto)
public:
    CStateCameraMatchAuto();
    ~CStateCameraMatchAuto() override;

    void RestoreView(const CCameraView& view) override;
    SCameraSmoothedValue& GetSmoothed(size_t index) { return m_aSmoothed[index < 2 ? index : 1]; }

    // Stores the target cell and changes the inner state machine to a new
    // KR::CStateCameraMatchAutoCell; false for no cell.
    bool LookAtCell(CCell* cell);
    CCell* GetTargetCell() const { return m_pTargetCell; }
    Sdk::CStateMachine& GetInnerMachine() { return m_inner; }

private:
    Sdk::CStateMachine m_inner;
    CCell* m_pTargetCell = nullptr;
    SCameraSmoothedValue m_aSmoothed[2];
};

} // namespace KR
