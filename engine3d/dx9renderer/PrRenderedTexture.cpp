#include "engine3d/dx9renderer/PrRenderedTexture.h"

#include "engine3d/dx9renderer/PrDX9Renderer.h"

PrImplementRTTI(PrRenderedTexture, PrTexture);
PrImplementRTTI(PrRenderedCubeMap, PrRenderedTexture);

PrRenderedTexture* PrRenderedTexture::Create(uint32_t width, uint32_t height, const FormatPrefs& prefs) {
    auto* renderer = PrObject::CastTo<PrDX9Renderer>(PrRenderer::GetRenderer());
    if (!renderer || width == 0 || height == 0) return nullptr;
    auto* texture = new PrRenderedTexture(width, height);
    texture->SetFormatPreferences(prefs);
    if (!renderer->CreateRenderedTextureRendererData(texture)) {
        PrPointer<PrRenderedTexture> drop = texture;
        return nullptr;
    }
    return texture;
}

PrRenderedTexture::~PrRenderedTexture() {
    if (PrRenderer* renderer = PrRenderer::GetRenderer()) renderer->PurgeTextureData(this);
}

PrRenderedCubeMap* PrRenderedCubeMap::Create(uint32_t edge, const FormatPrefs& prefs) {
    auto* renderer = PrObject::CastTo<PrDX9Renderer>(PrRenderer::GetRenderer());
    if (!renderer || edge == 0) return nullptr;
    auto* cubeMap = new PrRenderedCubeMap(edge);
    cubeMap->SetFormatPreferences(prefs);
    if (!renderer->CreateRenderedCubeMapRendererData(cubeMap)) {
        PrPointer<PrRenderedCubeMap> drop = cubeMap;
        return nullptr;
    }
    return cubeMap;
}
