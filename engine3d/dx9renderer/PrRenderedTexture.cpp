#include "engine3d/dx9renderer/PrRenderedTexture.h"

#include "engine3d/dx9renderer/PrDX9Renderer.h"

PrImplementRTTI(PrRenderedTexture, PrTexture);

PrRenderedTexture* PrRenderedTexture::Create(uint32_t width, uint32_t height) {
    auto* renderer = PrObject::CastTo<PrDX9Renderer>(PrRenderer::GetRenderer());
    if (!renderer || width == 0 || height == 0) return nullptr;
    auto* texture = new PrRenderedTexture(width, height);
    if (!renderer->CreateRenderedTextureRendererData(texture)) {
        PrPointer<PrRenderedTexture> drop = texture;
        return nullptr;
    }
    return texture;
}

PrRenderedTexture::~PrRenderedTexture() {
    if (PrRenderer* renderer = PrRenderer::GetRenderer()) renderer->PurgeTextureData(this);
}
