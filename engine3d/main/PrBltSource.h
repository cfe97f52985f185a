#pragma once
// PrBltSource: an image used as the source of 2D blits (not a texture), from
// a file or from pixel data held in the model. Every blit source is on one
// process-wide list that the renderer walks when it shuts down.

#include <functional>
#include <string>

#include "engine3d/main/PrPixelData.h"

class PrBltSource : public PrObject {
    PrDeclareRTTI(PrBltSource)
public:
    PrBltSource();
    ~PrBltSource() override;

    const std::string& GetFileName() const { return m_kFileName; }
    void SetFileName(const std::string& name);
    const std::string& GetPlatformFileName() const { return m_kPlatformFileName; }
    PrPixelData* GetPixelData() const { return m_spPixelData; }
    void SetPixelData(PrPixelData* pixels) { m_spPixelData = pixels; }
    PrRefObject* GetRendererData() const { return m_spRendererData; }
    void SetRendererData(PrRefObject* data) { m_spRendererData = data; }
    uint32_t GetWidth() const { return m_spPixelData ? m_spPixelData->GetWidth(0) : 0; }
    uint32_t GetHeight() const { return m_spPixelData ? m_spPixelData->GetHeight(0) : 0; }

    // Visits every blit source alive, oldest first.
    static void ForEach(const std::function<void(PrBltSource*)>& visit);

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
    PrPointer<PrRefObject> m_spRendererData;
    bool m_bHasImageLink = false;
};
