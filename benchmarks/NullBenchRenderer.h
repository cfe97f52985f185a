#pragma once
// The one engine renderer the renderer benchmarks share: on the null device,
// 1024 x 768, made by the first benchmark that asks (or the one already made).

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrMainLibrary.h"

inline PrDX9Renderer* NullBenchRenderer() {
    static PrPointer<PrDX9Renderer> renderer = [] {
        if (auto* existing = PrObject::CastTo<PrDX9Renderer>(PrRenderer::GetRenderer()))
            return PrPointer<PrDX9Renderer>(existing);
        PrDX9SetDeviceBackend("null");
        PrLibrariesStartUp();
        return PrPointer<PrDX9Renderer>(PrDX9Renderer::Create(1024, 768, 0, nullptr, nullptr));
    }();
    return renderer;
}
