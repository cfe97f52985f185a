#pragma once
// PrRenderedTexture: a texture the renderer draws into; PrRenderedCubeMap:
// its six-face variant (reflections), drawn into one face at a time. Their
// device textures and targets are renderer data, built by the current
// renderer when the texture is made and rebuilt by it after a device reset.

#include <cstdint>

#include "engine3d/main/PrTexture.h"

class PrRenderedTexture : public PrTexture {
    PrDeclareRTTI(PrRenderedTexture)
public:
    // A new texture of that size with its renderer data; null when the
    // current renderer refuses it.
    static PrRenderedTexture* Create(uint32_t width, uint32_t height, const FormatPrefs& prefs = FormatPrefs());
    ~PrRenderedTexture() override;
    uint32_t GetWidth() const override { return m_uiWidth; }
    uint32_t GetHeight() const override { return m_uiHeight; }

protected:
    PrRenderedTexture(uint32_t width, uint32_t height) : m_uiWidth(width), m_uiHeight(height) {}
    uint32_t m_uiWidth, m_uiHeight;
};

class PrRenderedCubeMap : public PrRenderedTexture {
    PrDeclareRTTI(PrRenderedCubeMap)
public:
    static constexpr uint32_t FACES = 6;
    // A new cube map of that edge with its renderer data; null when the
    // current renderer refuses it.
    static PrRenderedCubeMap* Create(uint32_t edge, const FormatPrefs& prefs = FormatPrefs());
    // The face drawn into (0-5, in the device's face order).
    uint32_t GetCurrentFace() const { return m_uiCurrentFace; }
    void SetCurrentFace(uint32_t face) {
        if (face < FACES) m_uiCurrentFace = face;
    }

protected:
    explicit PrRenderedCubeMap(uint32_t edge) : PrRenderedTexture(edge, edge) {}
    uint32_t m_uiCurrentFace = 0;
};
