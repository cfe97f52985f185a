#pragma once
// Helpers of the animation tests: the libraries started once per program,
// key and sequence builders, byte round trips and the generated character's
// files in the data folder.

#include <string>
#include <vector>

#include "engine3d/animation/PrActorManager.h"
#include "engine3d/animation/PrInterpController.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrStream.h"

namespace AnimTest {

// Saves the objects (top-level in order) to bytes.
std::vector<char> SaveObjects(std::initializer_list<PrObject*> tops);
bool LoadBytes(PrStream& stream, const std::vector<char>& bytes);

// Rotation about z by the angle.
PrQuaternion ZRotation(float angle);
// A transform interpolator whose translation x goes linearly from 0 at t0 to
// `distance` at t1.
PrTransformInterpolator* SlideInterpolator(float t0, float t1, float distance);
// A sequence animating the transform of each named node by the interpolator
// made for it; "start" and "end" text keys at begin and end.
PrControllerSequence* MakeSequence(const std::string& name, float begin, float end,
                                   const std::vector<std::pair<std::string, PrInterpolator*>>& entries,
                                   bool loop = true);
// A root "Root" holding "A" holding "B".
PrNode* MakeChainScene();

// The generated character's KFM file in the built data folder.
std::string LinemanKFMPath();

} // namespace AnimTest
