#include "Gfx/FXPhaseLoad.h"

#include "Gfx/ObjectLoader.h"
#include "Gfx/Renderer.h"
#include "Sdk/File/PathName.h"

namespace Gfx {

PrPointer<PrNode> FxLoadPhaseModel(CObjectLoader* loader, const std::string& path) {
    if (!loader) return nullptr;
    return loader->LoadPMF(path, true, true);
}

CObjectLoader* FxRendererLoader(CRenderer* renderer) { return renderer ? renderer->GetObjectLoader() : nullptr; }

void FxAddTextureFolder(CObjectLoader* loader, const std::string& folder) {
    if (loader) loader->AddTextureFolder(folder);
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
