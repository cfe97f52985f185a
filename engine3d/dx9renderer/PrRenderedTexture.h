#pragma once
// PrRenderedTexture: a texture the renderer draws into. Its device texture
// and target are renderer data, built by the current renderer when the
// texture is made and rebuilt by it after a device reset.

#include <cstdint>

#include "engine3d/main/PrTexture.h"

class PrRenderedTexture : public PrTexture {
    PrDeclareRTTI(PrRenderedTexture)
public:
    // A new texture of that size with its renderer data; null when the
    // current renderer refuses it.
    static PrRenderedTexture* Create(uint32_t width, uint32_t height);
    ~PrRenderedTexture() override;
    uint32_t GetWidth() const override { return m_uiWidth; }
    uint32_t GetHeight() const override { return m_uiHeight; }

protected:
    PrRenderedTexture(uint32_t width, uint32_t height) : m_uiWidth(width), m_uiHeight(height) {}
    uint32_t m_uiWidth, m_uiHeight;
};
