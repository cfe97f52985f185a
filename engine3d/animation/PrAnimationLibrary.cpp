#include "engine3d/animation/PrAnimationLibrary.h"

#include "engine3d/animation/PrBSplineInterpolator.h"
#include "engine3d/animation/PrBoneLODController.h"
#include "engine3d/animation/PrControllerManager.h"
#include "engine3d/animation/PrFurSpringController.h"
#include "engine3d/animation/PrGeomMorpherController.h"
#include "engine3d/animation/PrInterpController.h"
#include "engine3d/animation/PrKeyframeManager.h"
#include "engine3d/animation/PrLookAtInterpolator.h"
#include "engine3d/animation/PrPathInterpolator.h"
#include "engine3d/animation/PrUVController.h"
#include "engine3d/animation/PrPropertyControllers.h"
#include "engine3d/main/PrMainLibrary.h"
#include "engine3d/main/PrStream.h"

namespace {

struct AnimationClass {
    const char* m_pcName;
    PrStream::CreateFunction m_pfnCreate;
};

// Old names create the current classes.
const AnimationClass kAnimationClasses[] = {
    {"PrAlphaController", &PrAlphaController::CreateObject},
    {"PrBSplineBasisData", &PrBSplineBasisData::CreateObject},
    {"PrBSplineColorInterpolator", &PrBSplineColorInterpolator::CreateObject},
    {"PrBSplineCompColorInterpolator", &PrBSplineCompColorInterpolator::CreateObject},
    {"PrBSplineCompFloatInterpolator", &PrBSplineCompFloatInterpolator::CreateObject},
    {"PrBSplineCompPoint3Interpolator", &PrBSplineCompPoint3Interpolator::CreateObject},
    {"PrBSplineCompTransformInterpolator", &PrBSplineCompTransformInterpolator::CreateObject},
    {"PrBSplineData", &PrBSplineData::CreateObject},
    {"PrBSplineFloatInterpolator", &PrBSplineFloatInterpolator::CreateObject},
    {"PrBSplinePoint3Interpolator", &PrBSplinePoint3Interpolator::CreateObject},
    {"PrBSplineTransformInterpolator", &PrBSplineTransformInterpolator::CreateObject},
    {"PrBlendAccumTransformInterpolator", &PrBlendAccumTransformInterpolator::CreateObject},
    {"PrBlendBoolInterpolator", &PrBlendBoolInterpolator::CreateObject},
    {"PrBlendColorInterpolator", &PrBlendColorInterpolator::CreateObject},
    {"PrBlendFloatInterpolator", &PrBlendFloatInterpolator::CreateObject},
    {"PrBlendPoint3Interpolator", &PrBlendPoint3Interpolator::CreateObject},
    {"PrBlendQuaternionInterpolator", &PrBlendQuaternionInterpolator::CreateObject},
    {"PrBlendTransformInterpolator", &PrBlendTransformInterpolator::CreateObject},
    {"PrBoneLODController", &PrBoneLODController::CreateObject},
    {"PrBoolData", &PrBoolData::CreateObject},
    {"PrBoolInterpolator", &PrBoolInterpolator::CreateObject},
    {"PrBoolTimelineInterpolator", &PrBoolTimelineInterpolator::CreateObject},
    {"PrColorData", &PrColorData::CreateObject},
    {"PrColorExtraDataController", &PrColorExtraDataController::CreateObject},
    {"PrColorInterpolator", &PrColorInterpolator::CreateObject},
    {"PrControllerManager", &PrControllerManager::CreateObject},
    {"PrControllerSequence", &PrControllerSequence::CreateObject},
    {"PrFlipController", &PrFlipController::CreateObject},
    {"PrFloatData", &PrFloatData::CreateObject},
    {"PrFloatExtraDataController", &PrFloatExtraDataController::CreateObject},
    {"PrFloatInterpolator", &PrFloatInterpolator::CreateObject},
    {"PrFloatsExtraDataController", &PrFloatsExtraDataController::CreateObject},
    {"PrFurGravityController", &PrFurGravityController::CreateObject},
    {"PrFurSpringController", &PrFurSpringController::CreateObject},
    {"PrGeomMorpherController", &PrGeomMorpherController::CreateObject},
    {"PrKeyframeController", &PrTransformController::CreateObject},
    {"PrKeyframeData", &PrTransformData::CreateObject},
    {"PrKeyframeManager", &PrKeyframeManager::CreateObject},
    {"PrLightColorController", &PrLightColorController::CreateObject},
    {"PrLookAtController", &PrLookAtController::CreateObject},
    {"PrLookAtInterpolator", &PrLookAtInterpolator::CreateObject},
    {"PrMaterialColorController", &PrMaterialColorController::CreateObject},
    {"PrMorphData", &PrMorphData::CreateObject},
    {"PrMultiTargetTransformController", &PrMultiTargetTransformController::CreateObject},
    {"PrPathController", &PrPathController::CreateObject},
    {"PrPathInterpolator", &PrPathInterpolator::CreateObject},
    {"PrPoint3Interpolator", &PrPoint3Interpolator::CreateObject},
    {"PrPosData", &PrPosData::CreateObject},
    {"PrQuaternionInterpolator", &PrQuaternionInterpolator::CreateObject},
    {"PrRollController", &PrRollController::CreateObject},
    {"PrRotData", &PrRotData::CreateObject},
    {"PrSequence", &PrSequence::CreateObject},
    {"PrSequenceStreamHelper", &PrSequenceStreamHelper::CreateObject},
    {"PrStringPalette", &PrStringPalette::CreateObject},
    {"PrTextKeyExtraData", &PrTextKeyExtraData::CreateObject},
    {"PrTextureTransformController", &PrTextureTransformController::CreateObject},
    {"PrTransformController", &PrTransformController::CreateObject},
    {"PrTransformData", &PrTransformData::CreateObject},
    {"PrTransformInterpolator", &PrTransformInterpolator::CreateObject},
    {"PrUVController", &PrUVController::CreateObject},
    {"PrUVData", &PrUVData::CreateObject},
    {"PrVisController", &PrVisController::CreateObject},
    {"PrVisData", &PrBoolData::CreateObject},
};

// Files before 10.1.0.104 animate look-at, roll and path with old time
// controllers: they become transform controllers with interpolators.
void PrConvertOldControllersAfterLoad(PrStream& stream, PrObject* top) {
    if (stream.GetFileVersion() < PR_VERSION(10, 1, 0, 104)) PrConvertOldTransformControllers(top);
}

} // namespace

void PrAnimationLibraryStartUp() {
    for (const AnimationClass& c : kAnimationClasses) PrStream::RegisterCreateFunction(c.m_pcName, c.m_pfnCreate);
    PrStream::RemovePostLoadFunction(&PrConvertOldControllersAfterLoad);  // once, however often started
    PrStream::AddPostLoadFunction(&PrConvertOldControllersAfterLoad);
}

void PrAnimationLibraryShutDown() {
    for (const AnimationClass& c : kAnimationClasses) PrStream::UnregisterCreateFunction(c.m_pcName);
    PrStream::RemovePostLoadFunction(&PrConvertOldControllersAfterLoad);
}

void PrAnimationLibraryRegister() { PrAddLibrary(&PrAnimationLibraryStartUp, &PrAnimationLibraryShutDown); }
