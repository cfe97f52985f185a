#pragma once
// KR::CCompositingManager: the armour textures built at run time. Each body
// part's diffuse texture is tinted with a team's colours through the part's
// mask and cached as a DDS file in the user-data mirror of the model's
// texture folder, reused while it stays newer than its source; the parts
// are then composed into one atlas per texture kind by the texture
// compositor. It also keeps the merged armour meshes built from those parts
// and the list of the texture files the merges wrote (deleted by Release).
//
// The renderer creates it on the desktop platform only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PrTriShape;

namespace Gfx::Win32 {
class CTextureCompositor;
} // namespace Gfx::Win32

namespace KR {

class CRenderer;

// One layer of a composition: {image file, source rectangle (none: the
// destination's), copy flag, destination rectangle (u from, u to, v from,
// v to; fractions of the atlas), mip skip level}.
struct CColourLayer {
    std::string m_strFile;
    bool m_bHasSource = false;
    float m_afSource[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint8_t m_ucCopy = 1;
    float m_afDestination[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_iMipSkip = 0;
};

// The texture path of a part (folder / "Set_NN" / ...): for a set byte other
// than 0, "Set_" + base + "_" + NN + V + suffix; for 0, base + V + suffix;
// V = "_%d" of the variant when it is at least 1.
std::string SkinPartPath(const std::string& folder, const std::string& suffix, const std::string& base,
                         uint8_t set, int32_t variant);
// folder / "Set_" + "%02d" of the set byte.
std::string SkinSetFolder(const std::string& folder, uint8_t set);

class CCompositingManager {
public:
    static constexpr const char* kLogSource = "KR/Gfx/CompositingManager";
    // The atlas regions of the head, body, arm and leg (u from, u to, v from, v to).
    static const float kPartRegions[4][4];

    CCompositingManager();
    virtual ~CCompositingManager();
    CCompositingManager(const CCompositingManager&) = delete;
    CCompositingManager& operator=(const CCompositingManager&) = delete;

    // False for a null renderer; otherwise stores it and creates the
    // compositor on its device.
    bool Init(CRenderer* renderer);
    // Deletes the compositor, deletes the written files and drops the
    // cached merged shapes.
    void Release();
    // The compositor, created on first use.
    Gfx::Win32::CTextureCompositor* GetCompositor();
    // Empties the compositor's cache of loaded layer images.
    void ClearRamCache();
    void ClearCompositorCache() { ClearRamCache(); }

    // The renderer data of the shaders of every cached merged shape reset
    // (before a device reset), and their shaders loaded again (after it).
    virtual void ResetShaderData();
    virtual void LoadShaders();
    void UnloadShaders() { ResetShaderData(); }
    void ReloadShaders() { LoadShaders(); }

    // Appends the four tinted diffuse layers (head, body, arm, leg) of a
    // texture set to the list, making or refreshing each cached file first.
    // levels: one byte per part (0-3).
    void AddColourLayers(CRenderer* renderer, const uint8_t levels[4], std::vector<CColourLayer>& layers,
                         const std::string& userTextureFolder, const std::string& modelTextureFolder,
                         const std::string& textureSet, const float colour[3], int32_t figure);

    CRenderer* GetRenderer() const { return m_pRenderer; }
    bool HasCompositor() const { return m_pCompositor != nullptr; }
    // Written texture files (deleted by Release) and merged shapes (one
    // reference each), filled by the armour merge.
    std::vector<std::string>& GetWrittenFiles() { return m_kWrittenFiles; }
    std::map<std::string, PrTriShape*>& GetMergedShapes() { return m_kMergedShapes; }
    // Adds a merged shape under a key (one reference taken; an existing key
    // keeps its shape and false is returned).
    bool AddMergedShape(const std::string& key, PrTriShape* shape);

private:
    std::unique_ptr<Gfx::Win32::CTextureCompositor> m_pCompositor;
    CRenderer* m_pRenderer = nullptr;
    std::vector<std::string> m_kWrittenFiles;
    std::map<std::string, PrTriShape*> m_kMergedShapes;
};

} // namespace KR
