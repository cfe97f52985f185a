#pragma once
// What effect phases take from the object loader and the particle system:
// the model load, the loader's texture folders, emitters and particle lives.

#include <string>

#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrRefObject.h"

class PrAVObject;
class PrTimeController;

namespace Gfx {

class CObjectLoader;
class CRenderer;

// The phase model through the loader (skin optimisation on, a private
// clone); none without a loader or when the load fails.
PrPointer<PrNode> FxLoadPhaseModel(CObjectLoader* loader, const std::string& path);
// The renderer's object loader (none without renderer or loader).
CObjectLoader* FxRendererLoader(CRenderer* renderer);
void FxAddTextureFolder(CObjectLoader* loader, const std::string& folder);
// The kit's normalised form of a path.
std::string FxNormalisePath(const std::string& path);
// True for a particle emitter controller.
bool FxIsEmitter(const PrTimeController* controller);
// The longest life of a particle an object emits (0 for a non-particle object).
float FxParticleLife(const PrAVObject* object);

} // namespace Gfx
