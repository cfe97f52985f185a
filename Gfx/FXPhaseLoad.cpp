#include "Gfx/FXPhaseLoad.h"

#include "Sdk/File/PathName.h"

namespace Gfx {

PrPointer<PrNode> FxLoadPhaseModel(CObjectLoader* loader, const std::string& path) {
    (void)loader;
    (void)path;
    return nullptr;
}

CObjectLoader* FxRendererLoader(CRenderer* renderer) {
    (void)renderer;
    return nullptr;
}

void FxAddTextureFolder(CObjectLoader* loader, const std::string& folder) {
    (void)loader;
    (void)folder;
}

std::string FxNormalisePath(const std::string& path) { return Sdk::CPathName::Normalize(path); }

// The 3D engine has no particle emitter controllers yet: no controller is one.
bool FxIsEmitter(const PrTimeController* controller) {
    (void)controller;
    return false;
}

float FxParticleLife(const PrAVObject* object) {
    (void)object;
    return 0.0f;
}

} // namespace Gfx
