#pragma once
// KR::CActorCamera: the camera actor (least form). Its states are the camera
// modes of the match (StateCamera.h); the camera switches and the view
// records live in CameraSwitch.h. Its own part of a saved view is empty.

#include "game/Game/Actors/Game/Actor.h"

namespace KR {

struct CCameraView;

class CActorCamera : public CActor {
    SDK_DECLARE_CLASS(CActorCamera)
public:
    CActorCamera();
    ~CActorCamera() override;

    // Writes nothing; true.
    bool SaveView(CCameraView& view) const;
    // Restores nothing.
    void RestoreView(const CCameraView& view);
};

} // namespace KR
