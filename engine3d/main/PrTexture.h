#pragma once
// Textures: PrTexture is the abstract base (format preferences, the renderer's
// device data, membership in the process-wide list of live textures);
// PrSourceTexture takes its image from a file or from pixel data stored in the
// model. While a model loads, a texture that names a file looks for it along
// the model's search path and shares an already loaded texture of the same
// file through the stream's texture palette.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine3d/main/PrObjectNET.h"
#include "engine3d/main/PrPixelData.h"

class PrTexture : public PrObjectNET {
    PrDeclareRTTI(PrTexture)
public:
    // Preferred storage on the device. TRUE_COLOR_RGBA32 turns palettised and
    // 16-bit images into PD_RGBA32; PIX_DEFAULT keeps the source image's layout.
    enum PixelLayout : uint32_t {
        PALETTIZED_8, HIGH_COLOR_16, TRUE_COLOR_32, COMPRESSED, TRUE_COLOR_RGBA32, PALETTIZED_4, PIX_DEFAULT,
        BUMPMAP = TRUE_COLOR_RGBA32  // older name of layout 4
    };
    enum MipMapFlag : uint32_t { NO = 0, YES = 1, MIP_DEFAULT = 2 };
    enum AlphaFormat : uint32_t { ALPHA_NONE = 0, BINARY = 1, SMOOTH = 2, ALPHA_DEFAULT = 3 };

    struct FormatPrefs {
        uint32_t m_ePixelLayout = PIX_DEFAULT;
        uint32_t m_eMipMapped = MIP_DEFAULT;
        uint32_t m_eAlphaFmt = ALPHA_DEFAULT;
        bool operator==(const FormatPrefs&) const = default;
    };

    // Device data built and owned by the renderer.
    class RendererData {
    public:
        virtual ~RendererData() = default;
        virtual uint32_t GetWidth() const = 0;
        virtual uint32_t GetHeight() const = 0;
    };

    ~PrTexture() override;

    const FormatPrefs& GetFormatPreferences() const { return m_kFormatPrefs; }
    void SetFormatPreferences(const FormatPrefs& prefs) { m_kFormatPrefs = prefs; }
    RendererData* GetRendererData() const { return m_pkRendererData.get(); }
    void SetRendererData(std::unique_ptr<RendererData> data) { m_pkRendererData = std::move(data); }
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;

    void ListDebugStrings(PrDebugStrings& strings) const override;

    // Calls fn on every live texture, oldest first (under the texture-list lock).
    static void ForEachTexture(const std::function<void(PrTexture*)>& fn);
    static uint32_t GetTextureCount();

    // Error images: the process-wide hook answers the image shown in place of
    // a texture whose image cannot be used, for an error code with the top bit
    // set (0x80000002 format mismatch, 0x80000004 no device format,
    // 0x80000005 no image, 0x80000006 bad size). The game installs a hook that
    // reports the failure before answering a placeholder.
    using ErrorImageHook = std::function<PrPointer<PrPixelData>(PrTexture* texture, uint32_t code)>;
    static void SetErrorImageHook(ErrorImageHook hook);
    static void SetTextureFailureCallback(ErrorImageHook hook) { SetErrorImageHook(std::move(hook)); }
    // Null for a code without the top bit; otherwise the hook's answer, the
    // hook being PrPixelData::MakeErrorImage until another is installed.
    static PrPointer<PrPixelData> GetErrorImage(PrTexture* texture, uint32_t code);
    static PrPointer<PrPixelData> GetReplacementPixelData(PrTexture* texture, uint32_t code) {
        return GetErrorImage(texture, code);
    }

protected:
    PrTexture();

    FormatPrefs m_kFormatPrefs;
    std::unique_ptr<RendererData> m_pkRendererData;
};

class PrSourceTexture : public PrTexture {
    PrDeclareRTTI(PrSourceTexture)
public:
    PrSourceTexture();
    ~PrSourceTexture() override;

    // A texture of a file; null when the renderer refuses it.
    static PrSourceTexture* CreateFromFile(const std::string& fileName, const FormatPrefs& prefs = FormatPrefs(),
                                           bool loadDirect = false);
    // A texture holding pixel data; null when the renderer refuses it.
    static PrSourceTexture* CreateFromPixelData(PrPixelData* pixels, const FormatPrefs& prefs = FormatPrefs());

    const std::string& GetFileName() const { return m_kFileName; }
    void SetFileName(const std::string& name);
    const std::string& GetPlatformFileName() const { return m_kPlatformFileName; }
    PrPixelData* GetSourcePixelData() const { return m_spPixelData; }
    void SetSourcePixelData(PrPixelData* pixels) { m_spPixelData = pixels; }
    bool GetStatic() const { return m_bStatic; }
    void SetStatic(bool on) { m_bStatic = on; }
    bool GetLoadDirect() const { return m_bLoadDirect; }
    void SetLoadDirect(bool on) { m_bLoadDirect = on; }

    // Reads the file through the current image converter when no image is held.
    virtual void ReadImage();
    virtual void DropPixelData() { m_spPixelData = nullptr; }
    // Asks the current renderer for device data; true without a renderer.
    virtual bool CreateRendererData();

    uint32_t GetWidth() const override;
    uint32_t GetHeight() const override;

    // Process-wide: hand every loaded texture to the renderer once its file
    // is linked (on by default).
    static void SetPrecacheOnLoad(bool on) { ms_bPrecacheOnLoad = on; }
    static bool GetPrecacheOnLoad() { return ms_bPrecacheOnLoad; }
    // Process-wide: drop the image of a static texture once the renderer holds it.
    static void SetReleaseAfterUpload(bool on) { ms_bReleaseAfterUpload = on; }
    static bool GetReleaseAfterUpload() { return ms_bReleaseAfterUpload; }

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrSourceTexture)
    void AfterLink(PrStream& stream) override;
    static PrObject* CreateObject();

protected:
    // Copies what every source texture carries into a clone.
    void CopySourceMembers(PrSourceTexture* clone, PrCloneContext& context);

    std::string m_kFileName;
    std::string m_kPlatformFileName;
    PrPointer<PrPixelData> m_spPixelData;
    bool m_bStatic = true;
    bool m_bLoadDirect = false;
    bool m_bHasImageLink = false;
    static inline bool ms_bPrecacheOnLoad = true;
    static inline bool ms_bReleaseAfterUpload = false;
};
