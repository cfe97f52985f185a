#pragma once
// PrBltSource: an image used as the source of 2D blits (not a texture), from
// a file or from pixel data held in the model. Every blit source is on one
// process-wide list that the renderer walks when it shuts down.

#include <functional>
#include <memory>
#include <string>

#include "engine3d/main/PrPixelData.h"

class PrBltSource : public PrObject {
    PrDeclareRTTI(PrBltSource)
public:
    // Device data built and owned by the renderer.
    class RendererData {
    public:
        virtual ~RendererData() = default;
        virtual uint32_t GetWidth() const = 0;
        virtual uint32_t GetHeight() const = 0;
    };

    PrBltSource();
    ~PrBltSource() override;

    const std::string& GetFileName() const { return m_kFileName; }
    void SetFileName(const std::string& name);
    const std::string& GetPlatformFileName() const { return m_kPlatformFileName; }
    PrPixelData* GetPixelData() const { return m_spPixelData; }
    void SetPixelData(PrPixelData* pixels) { m_spPixelData = pixels; }
    RendererData* GetRendererData() const { return m_pkRendererData.get(); }
    void SetRendererData(std::unique_ptr<RendererData> data) { m_pkRendererData = std::move(data); }
    // From the renderer's data when it exists, else from the image's first level, else 0.
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;

    // Visits every blit source alive, oldest first.
    static void ForEach(const std::function<void(PrBltSource*)>& visit);

    // Shared, not copied: a clone is the blit source itself.
    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void LinkObject(PrStream& stream) override;
    bool RegisterStreamables(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    std::string m_kFileName;
    std::string m_kPlatformFileName;
    PrPointer<PrPixelData> m_spPixelData;
    std::unique_ptr<RendererData> m_pkRendererData;
    bool m_bHasImageLink = false;
};
