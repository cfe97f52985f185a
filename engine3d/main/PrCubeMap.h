#pragma once
// PrSourceCubeMap: a source texture of six faces, each from its own file or
// from pixel data held in the model. The texture's own file names copy face
// 0's; its pixel data is the image of the face read last. Cube maps are not
// shared through the texture palette.

#include <array>
#include <string>

#include "engine3d/main/PrTexture.h"

class PrSourceCubeMap : public PrSourceTexture {
    PrDeclareRTTI(PrSourceCubeMap)
public:
    static constexpr uint32_t FACES = 6;

    PrSourceCubeMap() = default;

    const std::string& GetFaceFileName(uint32_t face) const;
    void SetFaceFileName(uint32_t face, const std::string& name);
    const std::string& GetFacePlatformFileName(uint32_t face) const;
    PrPixelData* GetFacePixelData(uint32_t face) const { return face < FACES ? m_aspFaces[face].Get() : nullptr; }
    void SetFacePixelData(uint32_t face, PrPixelData* pixels);
    uint32_t GetCurrentFace() const { return m_uiCurrentFace; }
    void SetCurrentFace(uint32_t face) { if (face < FACES) m_uiCurrentFace = face; }

    // Reads the current face's file through the image converter into that face,
    // and makes it the texture's pixel data.
    void ReadFaceImage();
    void ReadImage() override { ReadFaceImage(); }
    void DropPixelData() override;
    bool CreateRendererData() override;

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrSourceCubeMap)
    static PrObject* CreateObject();

private:
    std::array<std::string, FACES> m_akFaceNames;
    std::array<std::string, FACES> m_akFacePlatformNames;
    std::array<PrPointer<PrPixelData>, FACES> m_aspFaces;
    uint32_t m_uiCurrentFace = 0;
};
