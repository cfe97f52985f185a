#pragma once
// Texture palette: texture file names to loaded textures, so that one stream
// gives every model the same texture object for the same file.

#include <string>

#include "engine3d/main/PrContainers.h"
#include "engine3d/main/PrTexture.h"

class PrTexturePalette : public PrRefObject {
public:
    virtual PrTexture* FindTexture(const std::string& name, const PrTexture* exclude) = 0;
    virtual void AddTexture(const std::string& name, PrTexture* texture) = 0;
    // Drops every entry of the texture.
    virtual void RemoveTexture(const PrTexture* texture) = 0;
    virtual void SetSearchAll(bool on) = 0;
    virtual bool GetSearchAll() const = 0;
};

class PrDefaultTexturePalette : public PrTexturePalette {
public:
    explicit PrDefaultTexturePalette(bool searchAll = false) : m_bSearchAll(searchAll) {}

    // The texture of the name; with search-all also any live source texture
    // whose file name equals the name without regard to case.
    PrTexture* FindTexture(const std::string& name, const PrTexture* exclude) override;
    void AddTexture(const std::string& name, PrTexture* texture) override;
    void RemoveTexture(const PrTexture* texture) override;
    void SetSearchAll(bool on) override { m_bSearchAll = on; }
    bool GetSearchAll() const override { return m_bSearchAll; }
    uint32_t GetCount() const { return m_kTextures.GetCount(); }

private:
    PrTStringPointerMap<PrPointer<PrTexture>> m_kTextures{37};
    bool m_bSearchAll;
};
