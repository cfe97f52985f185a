// Blit images: a system-memory surface in the implicit target's format, made
// from the image's pixel data (or its file) on first use, and copied into the
// current target.

#include <algorithm>
#include <mutex>

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrBltSource.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrImageConverter.h"

using namespace Dev;

namespace {

class PrDX9BltSourceData : public PrBltSource::RendererData {
public:
    uint32_t GetWidth() const override { return m_uiWidth; }
    uint32_t GetHeight() const override { return m_uiHeight; }
    Ref<Texture> m_spTexture;
    Ref<Surface> m_spSurface;
    uint32_t m_uiWidth = 0, m_uiHeight = 0;
};

PrPointer<PrPixelData> PrDX9BlitPixels(PrPixelData* pixels, const PrImageFormat& target) {
    if (!pixels || pixels->GetPixelFormat() == target) return pixels;
    PrPointer<PrPixelData> converted;
    if (PrImageConverter* current = PrImageConverter::GetCurrent())
        converted = current->ConvertPixelData(pixels, target, nullptr, false);
    if (!converted) {
        static PrPointer<PrImageConverter> developer = new PrDevImageConverter;
        converted = developer->ConvertPixelData(pixels, target, nullptr, false);
    }
    return converted;
}

} // namespace

Surface* PrDX9Renderer::PrepareImage(PrBltSource* image) {
    if (!image || !m_spDevice || !m_pkImplicitTarget) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(GetRendererDataLock());
    if (auto* data = dynamic_cast<PrDX9BltSourceData*>(image->GetRendererData())) return data->m_spSurface.Get();
    PrPointer<PrPixelData> pixels = image->GetPixelData();
    if (!pixels && !image->GetPlatformFileName().empty())
        if (PrImageConverter* converter = PrImageConverter::GetCurrent())
            pixels = converter->ReadImageFile(image->GetPlatformFileName(), nullptr);
    SurfaceDesc targetDesc;
    Surface* colour = m_pkImplicitTarget->GetColorSurface();
    if (!pixels || !colour || Failed(colour->GetDesc(&targetDesc))) return nullptr;
    PrPointer<PrPixelData> converted = PrDX9BlitPixels(pixels, m_pkImplicitTarget->GetPixelFormat());
    if (!converted || !converted->GetWidth(0) || !converted->GetHeight(0)) return nullptr;
    auto data = std::make_unique<PrDX9BltSourceData>();
    data->m_uiWidth = converted->GetWidth(0);
    data->m_uiHeight = converted->GetHeight(0);
    if (Failed(m_spDevice->CreateTexture(data->m_uiWidth, data->m_uiHeight, 1, 0, targetDesc.Format, D3DPOOL_SYSTEMMEM,
                                         data->m_spTexture.Put())) ||
        Failed(data->m_spTexture->GetSurfaceLevel(0, data->m_spSurface.Put())))
        return nullptr;
    LockedRect locked;
    if (Failed(data->m_spTexture->LockRect(0, &locked, nullptr, 0))) return nullptr;
    PrDX9CopyLevel(*converted, 0, locked, data->m_uiHeight, targetDesc.Format);
    data->m_spTexture->UnlockRect(0);
    Surface* surface = data->m_spSurface.Get();
    image->SetRendererData(std::move(data));
    return surface;
}

bool PrDX9Renderer::CreateBltSourceRendererData(PrObject* source) {
    auto* image = PrObject::CastTo<PrBltSource>(source);
    return image && PrepareImage(image) != nullptr;
}

bool PrDX9Renderer::CopyImageToTarget(PrBltSource* image, const int32_t* rect, int32_t x, int32_t y) {
    Surface* source = PrepareImage(image);
    if (!source || !m_pkCurrentTarget || !m_pkCurrentTarget->GetColorSurface()) return false;
    const auto* data = image->GetRendererData();
    const int32_t w = static_cast<int32_t>(data->GetWidth()), h = static_cast<int32_t>(data->GetHeight());
    // Source rectangle (left, right, top, bottom inclusive), clipped to the image.
    Rect area{0, 0, w, h};
    if (rect) area = Rect{std::max(rect[0], 0), std::max(rect[2], 0), std::min(rect[1] + 1, w), std::min(rect[3] + 1, h)};
    if (x < 0 || y < 0) return false;
    // Shrunk so that, placed at (x, y), it fits the target.
    const int32_t tw = static_cast<int32_t>(m_pkCurrentTarget->GetWidth());
    const int32_t th = static_cast<int32_t>(m_pkCurrentTarget->GetHeight());
    area.x2 = std::min(area.x2, area.x1 + (tw - x));
    area.y2 = std::min(area.y2, area.y1 + (th - y));
    if (area.x2 <= area.x1 || area.y2 <= area.y1) return false;
    return Succeeded(m_spDevice->UpdateSurface(source, &area, m_pkCurrentTarget->GetColorSurface(), x, y));
}
