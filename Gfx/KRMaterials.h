#pragma once
// The game's materials: effect shaders of their own classes, chosen by a
// technique's "classname" annotation. Each adds material flags, computes them
// per draw and may react to render contexts or equip the geometry. The shader
// toolkit gives them shared resources: the volume texture manager loads and
// restores textures from the shader texture folder.

#include <cstdint>
#include <map>
#include <string>

#include "Gfx/D3DXEffectShader.h"
#include "engine3d/main/PrTexture.h"

class PrD3DXEffectShaderLibrary;

class VolumeTextureManager {
public:
    // The folder is "<engine shader folder>/Data/Textures".
    VolumeTextureManager();
    ~VolumeTextureManager();
    VolumeTextureManager(const VolumeTextureManager&) = delete;
    VolumeTextureManager& operator=(const VolumeTextureManager&) = delete;

    // The texture of a file (relative: in the texture folder), kept by path;
    // a reference for the caller, or null (no name, missing file, or a volume
    // texture without a renderer).
    PrTexture* GetTexture(const char* name, bool relative);
    // Makes a volume texture's device texture again after a loss.
    bool RestoreTexture(PrTexture* texture);
    const std::string& GetFolder() const { return m_kFolder; }

private:
    std::map<std::string, PrPointer<PrTexture>> m_kTextures;
    std::string m_kFolder;
};

class CFXShaderToolkit {
public:
    virtual ~CFXShaderToolkit() = default;
};

class KRShaderToolkit : public CFXShaderToolkit {
public:
    VolumeTextureManager& GetVolumeTextureManager() { return m_kVolumes; }

private:
    VolumeTextureManager m_kVolumes;
};

class KRMaterial : public PrD3DXEffectShader {
    PrDeclareRTTI(KRMaterial)
public:
    // "NbBones": 4 without a skin, 20 up to 20 bones, else 60.
    void SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                         PrPropertyState* properties) override;
};

class DMMaterial : public KRMaterial {
    PrDeclareRTTI(DMMaterial)
public:
    void DefineFlags(CFXEffectDescriptor& descriptor) override;
    void SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                         PrPropertyState* properties) override;
};

class PostProcess : public KRMaterial {
    PrDeclareRTTI(PostProcess)
public:
    // Registers the blur, final, low-luminance, assembly and gutter contexts.
    PostProcess();
    void DefineFlags(CFXEffectDescriptor& descriptor) override;
};

class DBLightIndexing : public KRMaterial {
    PrDeclareRTTI(DBLightIndexing)
};

class ShadowedMaterial : public KRMaterial {
    PrDeclareRTTI(ShadowedMaterial)
public:
    void DefineFlags(CFXEffectDescriptor& descriptor) override;
    void SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                         PrPropertyState* properties) override;

protected:
    ShadowedMaterial() = default;
};

class SHMaterial : public ShadowedMaterial {
    PrDeclareRTTI(SHMaterial)
public:
    SHMaterial() = default;
    // The geometry gets one spherical-harmonics lighting controller.
    bool SetupGeometry(PrGeometry* geometry) override;
};

class GroundMaterial : public ShadowedMaterial {
    PrDeclareRTTI(GroundMaterial)
public:
    void DefineFlags(CFXEffectDescriptor& descriptor) override;
    void SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                         PrPropertyState* properties) override;
};

class FurMaterial : public SHMaterial {
    PrDeclareRTTI(FurMaterial)
public:
    // The geometry carries a float "Gravity" (an old "gravity" is renamed,
    // else 50).
    bool SetupGeometry(PrGeometry* geometry) override;
};

class NDFShader : public SHMaterial {
    PrDeclareRTTI(NDFShader)
public:
    NDFShader();
    ~NDFShader() override;
    void DefineFlags(CFXEffectDescriptor& descriptor) override;
    void SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                         PrPropertyState* properties) override;
    bool Initialize(PrDX9Renderer* renderer) override;
    // Shader map 3 holds the NDF texture.
    bool SetupGeometry(PrGeometry* geometry) override;
    void SetupPass(const DrawContext& context) override;
    PrTexture* GetNDFTexture() const { return m_spNDFTexture; }

private:
    VolumeTextureManager* m_pkVolumes = nullptr;
    PrPointer<PrTexture> m_spNDFTexture;
};

// The eight material class names with their creators, registered in and
// removed from the library's class map.
void RegisterGameMaterialClasses(PrD3DXEffectShaderLibrary& library);
extern const char* const g_apcGameMaterialClasses[8];
