#include "engine3d/main/PrBltSource.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine3d/main/PrImageConverter.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrBltSource, PrObject);

namespace {
std::recursive_mutex g_kListLock;
std::vector<PrBltSource*> g_kList;
}

PrBltSource::PrBltSource() {
    std::lock_guard<std::recursive_mutex> lock(g_kListLock);
    g_kList.push_back(this);
}

PrBltSource::~PrBltSource() {
    m_pkRendererData.reset();
    std::lock_guard<std::recursive_mutex> lock(g_kListLock);
    g_kList.erase(std::remove(g_kList.begin(), g_kList.end(), this), g_kList.end());
}

void PrBltSource::ForEach(const std::function<void(PrBltSource*)>& visit) {
    std::lock_guard<std::recursive_mutex> lock(g_kListLock);
    const std::vector<PrBltSource*> items = g_kList;
    for (PrBltSource* item : items) visit(item);
}

uint32_t PrBltSource::GetWidth() const {
    if (m_pkRendererData) return m_pkRendererData->GetWidth();
    return m_spPixelData ? m_spPixelData->GetWidth(0) : 0;
}

uint32_t PrBltSource::GetHeight() const {
    if (m_pkRendererData) return m_pkRendererData->GetHeight();
    return m_spPixelData ? m_spPixelData->GetHeight(0) : 0;
}

PrObject* PrBltSource::CreateObject() { return new PrBltSource; }

void PrBltSource::SetFileName(const std::string& name) {
    m_kFileName = name;
    m_kPlatformFileName = name.empty() ? std::string() : PrImageConverter::MakePlatformFileName(name);
}

// A blit source is an image resource; copies of what uses it share it.
PrObject* PrBltSource::CreateClone(PrCloneContext& context) {
    context.SetClone(this, this);
    return this;
}

void PrBltSource::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);  // includes the object-group index of older files
    bool external = false;
    m_bHasImageLink = false;
    if (!stream.ReadBool(external)) return;
    if (external) {
        std::string name;
        if (!stream.ReadString(name)) return;
        SetFileName(name);
        if (PrSearchPath* search = stream.GetSearchPath(); search && !m_kPlatformFileName.empty()) {
            std::string candidate;
            search->SetTarget(m_kPlatformFileName.c_str());
            search->Restart();
            while (search->NextCandidate(candidate)) {
                if (PrFileAccess(candidate.c_str(), PrFile::READ_ONLY)) {
                    m_kPlatformFileName = candidate.substr(0, 259);
                    break;
                }
            }
        }
        return;
    }
    bool hasImage = false;
    if (!stream.ReadBool(hasImage)) return;
    if (hasImage) {
        stream.ReadLinkID();
        m_bHasImageLink = true;
    }
}

void PrBltSource::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    if (m_bHasImageLink) m_spPixelData = stream.GetNextLinkAs<PrPixelData>();
    if (PrRenderer* renderer = PrRenderer::GetRenderer(); renderer && !stream.HasFailed())
        renderer->CreateBltSourceRendererData(this);
}

bool PrBltSource::RegisterStreamables(PrStream& stream) {
    if (!PrObject::RegisterStreamables(stream)) return false;
    if (m_kFileName.empty() && m_spPixelData) m_spPixelData->RegisterStreamables(stream);
    return true;
}

void PrBltSource::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    const bool external = !m_kFileName.empty();
    stream.WriteBool(external);
    if (external) {
        stream.WriteString(m_kFileName);
        return;
    }
    stream.WriteBool(m_spPixelData != nullptr);
    if (m_spPixelData) stream.WriteLinkReference(m_spPixelData);
}

void PrBltSource::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBltSource"));
}
