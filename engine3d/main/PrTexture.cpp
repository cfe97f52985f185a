#include "engine3d/main/PrTexture.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <mutex>

#include "engine3d/main/PrImageConverter.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexturePalette.h"

PrImplementRTTI(PrTexture, PrObjectNET);
PrImplementRTTI(PrSourceTexture, PrTexture);

namespace {

std::recursive_mutex& TextureListLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::list<PrTexture*>& TextureList() {
    static std::list<PrTexture*> list;
    return list;
}

std::mutex& ErrorImageHookLock() {
    static std::mutex lock;
    return lock;
}

PrTexture::ErrorImageHook& ErrorImageHookSlot() {
    static PrTexture::ErrorImageHook hook;
    return hook;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// ---------------------------------------------------------------------------

PrTexture::PrTexture() {
    std::lock_guard<std::recursive_mutex> lock(TextureListLock());
    TextureList().push_back(this);
}

PrTexture::~PrTexture() {
    if (PrRenderer* renderer = PrRenderer::GetRenderer()) renderer->PurgeTextureData(this);
    m_pkRendererData.reset();
    std::lock_guard<std::recursive_mutex> lock(TextureListLock());
    TextureList().remove(this);
}

void PrTexture::ForEachTexture(const std::function<void(PrTexture*)>& fn) {
    std::lock_guard<std::recursive_mutex> lock(TextureListLock());
    for (PrTexture* texture : TextureList()) fn(texture);
}

uint32_t PrTexture::GetTextureCount() {
    std::lock_guard<std::recursive_mutex> lock(TextureListLock());
    return static_cast<uint32_t>(TextureList().size());
}

void PrTexture::SetErrorImageHook(ErrorImageHook hook) {
    std::lock_guard<std::mutex> lock(ErrorImageHookLock());
    ErrorImageHookSlot() = std::move(hook);
}

PrPointer<PrPixelData> PrTexture::GetErrorImage(PrTexture* texture, uint32_t code) {
    if (!(code & 0x80000000u)) return nullptr;
    ErrorImageHook hook;
    {
        std::lock_guard<std::mutex> lock(ErrorImageHookLock());
        if (!ErrorImageHookSlot())
            ErrorImageHookSlot() = [](PrTexture*, uint32_t c) { return PrPixelData::MakeErrorImage(c); };
        hook = ErrorImageHookSlot();
    }
    // Called outside the lock: a hook may report the failure and install another hook.
    return hook(texture, code);
}

void PrTexture::ListDebugStrings(PrDebugStrings& strings) const {
    PrObjectNET::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTexture"));
}

// ---------------------------------------------------------------------------

PrObject* PrSourceTexture::CreateObject() { return new PrSourceTexture; }

PrSourceTexture::PrSourceTexture() = default;
PrSourceTexture::~PrSourceTexture() = default;

void PrSourceTexture::SetFileName(const std::string& name) {
    m_kFileName = name;
    m_kPlatformFileName = name.empty() ? std::string() : PrImageConverter::MakePlatformFileName(name);
}

PrSourceTexture* PrSourceTexture::CreateFromFile(const std::string& fileName, const FormatPrefs& prefs,
                                                 bool loadDirect) {
    auto* texture = new PrSourceTexture;
    texture->m_kFormatPrefs = prefs;
    texture->m_bLoadDirect = loadDirect;
    texture->SetFileName(fileName);
    if (!texture->CreateRendererData()) {
        delete texture;
        return nullptr;
    }
    return texture;
}

PrSourceTexture* PrSourceTexture::CreateFromPixelData(PrPixelData* pixels, const FormatPrefs& prefs) {
    auto* texture = new PrSourceTexture;
    texture->m_kFormatPrefs = prefs;
    texture->m_spPixelData = pixels;
    if (!texture->CreateRendererData()) {
        delete texture;
        return nullptr;
    }
    return texture;
}

void PrSourceTexture::ReadImage() {
    if (m_kFileName.empty() || m_spPixelData) return;
    if (PrImageConverter* converter = PrImageConverter::GetCurrent())
        m_spPixelData = converter->ReadImageFile(m_kPlatformFileName, nullptr);
}

bool PrSourceTexture::CreateRendererData() {
    PrRenderer* renderer = PrRenderer::GetRenderer();
    if (!renderer) return true;
    std::lock_guard<std::recursive_mutex> lock(renderer->GetRendererDataLock());
    return renderer->CreateSourceTextureRendererData(this);
}

uint32_t PrSourceTexture::GetWidth() const {
    if (m_pkRendererData) return m_pkRendererData->GetWidth();
    return m_spPixelData ? m_spPixelData->GetWidth(0) : 0;
}

uint32_t PrSourceTexture::GetHeight() const {
    if (m_pkRendererData) return m_pkRendererData->GetHeight();
    return m_spPixelData ? m_spPixelData->GetHeight(0) : 0;
}

void PrSourceTexture::CopySourceMembers(PrSourceTexture* clone, PrCloneContext& context) {
    CopyMembers(clone, context);
    clone->m_kFormatPrefs = m_kFormatPrefs;
    clone->m_kFileName = m_kFileName;
    clone->m_kPlatformFileName = m_kPlatformFileName;
    clone->m_spPixelData = m_spPixelData;
    clone->m_bStatic = m_bStatic;
    clone->m_bLoadDirect = m_bLoadDirect;
}

PrObject* PrSourceTexture::CreateClone(PrCloneContext& context) {
    auto* clone = new PrSourceTexture;
    CopySourceMembers(clone, context);
    return clone;
}

void PrSourceTexture::LoadBinary(PrStream& stream) {
    PrTexture::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    bool external = false;
    stream.ReadBool(external);
    m_bHasImageLink = false;
    if (v >= PR_VERSION(10, 0, 1, 4)) {
        stream.ReadString(m_kFileName);
        stream.ReadLinkID();
        m_bHasImageLink = true;
    } else if (external) {
        stream.ReadString(m_kFileName);
    } else {
        bool hasImage = false;
        stream.ReadBool(hasImage);
        if (hasImage) {
            stream.ReadLinkID();
            m_bHasImageLink = true;
        }
    }
    if (stream.HasFailed()) return;
    if (!m_kFileName.empty()) m_kPlatformFileName = PrImageConverter::MakePlatformFileName(m_kFileName);

    PrTexturePalette* palette = stream.GetTexturePalette();
    PrSearchPath* search = stream.GetSearchPath();
    if (external && !m_kFileName.empty() && search) {
        // Share a texture already loaded from one of the candidate paths.
        bool shared = false;
        std::string candidate;
        search->SetTarget(m_kPlatformFileName.c_str());
        search->Restart();
        while (palette && !shared && search->NextCandidate(candidate)) {
            if (PrTexture* hit = palette->FindTexture(candidate, this)) {
                stream.ReplaceCurrentObject(hit);
                shared = true;
            }
        }
        if (!shared) {
            search->Restart();
            while (search->NextCandidate(candidate)) {
                if (PrFileAccess(candidate.c_str(), PrFile::READ_ONLY)) {
                    m_kPlatformFileName = candidate.substr(0, 259);
                    if (palette) palette->AddTexture(candidate, this);
                    break;
                }
            }
        }
    } else if (!external && !m_kPlatformFileName.empty() && palette) {
        if (PrTexture* hit = palette->FindTexture(m_kPlatformFileName, this))
            stream.ReplaceCurrentObject(hit);
        else
            palette->AddTexture(m_kPlatformFileName, this);
    }

    stream.ReadValue(m_kFormatPrefs.m_ePixelLayout);
    stream.ReadValue(m_kFormatPrefs.m_eMipMapped);
    stream.ReadValue(m_kFormatPrefs.m_eAlphaFmt);
    if (v < PR_VERSION(3, 3, 0, 12)) {
        if (m_kFormatPrefs.m_ePixelLayout == TRUE_COLOR_RGBA32) m_kFormatPrefs.m_ePixelLayout = PIX_DEFAULT;
    } else if (v < PR_VERSION(5, 0, 0, 1)) {
        if (m_kFormatPrefs.m_ePixelLayout == PALETTIZED_4) m_kFormatPrefs.m_ePixelLayout = PIX_DEFAULT;
    }
    stream.ReadBool(m_bStatic);
    if (v >= PR_VERSION(10, 1, 0, 103)) stream.ReadBool(m_bLoadDirect);
}

void PrSourceTexture::LinkObject(PrStream& stream) {
    PrTexture::LinkObject(stream);
    if (m_bHasImageLink) m_spPixelData = stream.GetNextLinkAs<PrPixelData>();
}

void PrSourceTexture::AfterLink(PrStream& stream) {
    PrTexture::AfterLink(stream);
    if (!ms_bPrecacheOnLoad) return;
    CreateRendererData();
    if (m_bStatic && ms_bReleaseAfterUpload && m_pkRendererData) m_spPixelData = nullptr;
}

bool PrSourceTexture::RegisterStreamables(PrStream& stream) {
    if (!PrTexture::RegisterStreamables(stream)) return false;
    if (m_spPixelData) m_spPixelData->RegisterStreamables(stream);
    return true;
}

void PrSourceTexture::StoreBinary(PrStream& stream) {
    PrTexture::StoreBinary(stream);
    stream.WriteBool(!m_spPixelData);
    stream.WriteString(m_kFileName);
    stream.WriteLinkReference(m_spPixelData);
    stream.WriteValue(m_kFormatPrefs.m_ePixelLayout);
    stream.WriteValue(m_kFormatPrefs.m_eMipMapped);
    stream.WriteValue(m_kFormatPrefs.m_eAlphaFmt);
    stream.WriteBool(m_bStatic);
    stream.WriteBool(m_bLoadDirect);
}

bool PrSourceTexture::MatchesObject(const PrObject* other) const {
    if (!PrTexture::MatchesObject(other)) return false;
    const auto* o = CastTo<PrSourceTexture>(other);
    if (!o || m_kFileName != o->m_kFileName) return false;
    if ((m_spPixelData == nullptr) != (o->m_spPixelData == nullptr)) return false;
    if (m_spPixelData && !m_spPixelData->MatchesObject(o->m_spPixelData)) return false;
    return m_kFormatPrefs == o->m_kFormatPrefs && m_bStatic == o->m_bStatic && m_bLoadDirect == o->m_bLoadDirect;
}

void PrSourceTexture::ListDebugStrings(PrDebugStrings& strings) const {
    PrTexture::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrSourceTexture"));
}

// ---------------------------------------------------------------------------

PrTexture* PrDefaultTexturePalette::FindTexture(const std::string& name, const PrTexture* exclude) {
    PrPointer<PrTexture> found;
    if (m_kTextures.GetAt(name, found)) return found;
    if (!m_bSearchAll) return nullptr;
    PrTexture* hit = nullptr;
    PrTexture::ForEachTexture([&](PrTexture* texture) {
        if (hit || texture == exclude) return;
        auto* source = PrObject::CastTo<PrSourceTexture>(static_cast<PrObject*>(texture));
        if (source && !source->GetFileName().empty() && EqualNoCase(source->GetFileName(), name)) hit = texture;
    });
    return hit;
}

void PrDefaultTexturePalette::AddTexture(const std::string& name, PrTexture* texture) {
    m_kTextures.SetAt(name, texture);
}

void PrDefaultTexturePalette::RemoveTexture(const PrTexture* texture) {
    std::vector<std::string> names;
    m_kTextures.ForEach([&](const std::string& name, const PrPointer<PrTexture>& t) {
        if (t.Get() == texture) names.push_back(name);
    });
    for (const auto& name : names) m_kTextures.Erase(name);
}
