#include "engine3d/main/PrCubeMap.h"

#include <mutex>

#include "engine3d/main/PrImageConverter.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrSourceCubeMap, PrSourceTexture);

namespace {
const std::string kNoName;
}

PrObject* PrSourceCubeMap::CreateObject() { return new PrSourceCubeMap; }

const std::string& PrSourceCubeMap::GetFaceFileName(uint32_t face) const {
    return face < FACES ? m_akFaceNames[face] : kNoName;
}

const std::string& PrSourceCubeMap::GetFacePlatformFileName(uint32_t face) const {
    return face < FACES ? m_akFacePlatformNames[face] : kNoName;
}

void PrSourceCubeMap::SetFaceFileName(uint32_t face, const std::string& name) {
    if (face >= FACES) return;
    m_akFaceNames[face] = name;
    m_akFacePlatformNames[face] = name.empty() ? std::string() : PrImageConverter::MakePlatformFileName(name);
    if (face == 0) {
        m_kFileName = m_akFaceNames[0];
        m_kPlatformFileName = m_akFacePlatformNames[0];
    }
}

void PrSourceCubeMap::SetFacePixelData(uint32_t face, PrPixelData* pixels) {
    if (face < FACES) m_aspFaces[face] = pixels;
    if (face == 0 && !m_spPixelData) m_spPixelData = pixels;
}

void PrSourceCubeMap::ReadFaceImage() {
    const uint32_t face = m_uiCurrentFace;
    if (m_akFaceNames[face].empty()) return;
    if (PrImageConverter* converter = PrImageConverter::GetCurrent()) {
        PrPointer<PrPixelData> image = converter->ReadImageFile(m_akFacePlatformNames[face], m_aspFaces[face]);
        if (image) m_aspFaces[face] = image;
    }
    m_spPixelData = m_aspFaces[face];
}

void PrSourceCubeMap::DropPixelData() {
    m_spPixelData = nullptr;
    m_aspFaces[m_uiCurrentFace] = nullptr;
}

bool PrSourceCubeMap::CreateRendererData() {
    PrRenderer* renderer = PrRenderer::GetRenderer();
    if (!renderer) return true;
    std::lock_guard<std::recursive_mutex> lock(renderer->GetRendererDataLock());
    return renderer->CreateSourceCubeMapRendererData(this);
}

PrObject* PrSourceCubeMap::CreateClone(PrCloneContext& context) {
    auto* clone = new PrSourceCubeMap;
    CopySourceMembers(clone, context);
    clone->m_akFaceNames = m_akFaceNames;
    clone->m_akFacePlatformNames = m_akFacePlatformNames;
    clone->m_aspFaces = m_aspFaces;
    clone->m_uiCurrentFace = m_uiCurrentFace;
    return clone;
}

void PrSourceCubeMap::LoadBinary(PrStream& stream) {
    PrTexture::LoadBinary(stream);
    bool external = false;
    if (!stream.ReadBool(external)) return;
    for (uint32_t face = 0; face < FACES; ++face) {
        std::string name;
        if (!stream.ReadString(name)) return;
        SetFaceFileName(face, name);
    }
    for (uint32_t face = 0; face < FACES; ++face) stream.ReadLinkID();
    if (stream.HasFailed()) return;
    if (external) {
        PrSearchPath* search = stream.GetSearchPath();
        for (uint32_t face = 0; face < FACES; ++face) {
            if (m_akFaceNames[face].empty()) continue;
            if (search) {
                std::string candidate;
                search->SetTarget(m_akFacePlatformNames[face].c_str());
                search->Restart();
                while (search->NextCandidate(candidate)) {
                    if (PrFileAccess(candidate.c_str(), PrFile::READ_ONLY)) {
                        m_akFacePlatformNames[face] = candidate.substr(0, 259);
                        break;
                    }
                }
            }
            m_uiCurrentFace = face;
            ReadFaceImage();
        }
        m_uiCurrentFace = 0;
        if (!m_akFacePlatformNames[0].empty()) m_kPlatformFileName = m_akFacePlatformNames[0];
    }
    stream.ReadValue(m_kFormatPrefs.m_ePixelLayout);
    stream.ReadValue(m_kFormatPrefs.m_eMipMapped);
    stream.ReadValue(m_kFormatPrefs.m_eAlphaFmt);
    stream.ReadBool(m_bStatic);
}

void PrSourceCubeMap::LinkObject(PrStream& stream) {
    PrTexture::LinkObject(stream);
    for (uint32_t face = 0; face < FACES && !stream.HasFailed(); ++face)
        if (PrPixelData* pixels = stream.GetNextLinkAs<PrPixelData>()) m_aspFaces[face] = pixels;
    if (!m_spPixelData) m_spPixelData = m_aspFaces[0];
}

bool PrSourceCubeMap::RegisterStreamables(PrStream& stream) {
    if (!PrSourceTexture::RegisterStreamables(stream)) return false;
    for (const auto& face : m_aspFaces)
        if (face) face->RegisterStreamables(stream);
    return true;
}

void PrSourceCubeMap::StoreBinary(PrStream& stream) {
    PrTexture::StoreBinary(stream);
    stream.WriteBool(!m_aspFaces[0]);
    for (const std::string& name : m_akFaceNames) stream.WriteString(name);
    for (const auto& face : m_aspFaces) stream.WriteLinkReference(face);
    stream.WriteValue(m_kFormatPrefs.m_ePixelLayout);
    stream.WriteValue(m_kFormatPrefs.m_eMipMapped);
    stream.WriteValue(m_kFormatPrefs.m_eAlphaFmt);
    stream.WriteBool(m_bStatic);
}

bool PrSourceCubeMap::MatchesObject(const PrObject* other) const {
    if (!PrTexture::MatchesObject(other)) return false;
    const auto* o = CastTo<PrSourceCubeMap>(other);
    if (!o || m_akFaceNames != o->m_akFaceNames) return false;
    for (uint32_t face = 0; face < FACES; ++face) {
        const PrPixelData *a = m_aspFaces[face], *b = o->m_aspFaces[face];
        if ((a == nullptr) != (b == nullptr) || (a && !a->MatchesObject(b))) return false;
    }
    return m_kFormatPrefs == o->m_kFormatPrefs && m_bStatic == o->m_bStatic;
}

void PrSourceCubeMap::ListDebugStrings(PrDebugStrings& strings) const {
    PrSourceTexture::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrSourceCubeMap"));
    for (uint32_t face = 0; face < FACES; ++face)
        strings.push_back(PrDebugText("m_apcFaceFileName", m_akFaceNames[face], !m_akFaceNames[face].empty()));
}
