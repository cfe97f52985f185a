#include "engine3d/dx9renderer/PrDX9ShaderConstantManager.h"

#include <algorithm>
#include <cstring>

using namespace Dev;

PrDX9ShaderConstantManager::PrDX9ShaderConstantManager(Device* device, const Caps& caps, bool softwareVertexProcessing)
    : m_pkDevice(device) {
    uint32_t vertexFloats = caps.MaxVertexShaderConst;
    if (vertexFloats == 0 && softwareVertexProcessing) {
        vertexFloats = 8192;
        m_bSoftwareConstants = true;
    }
    const uint32_t vs = caps.VertexShaderVersion >> 8 & 0xFF, ps = caps.PixelShaderVersion >> 8 & 0xFF;
    Init(VERTEX_FLOAT, vertexFloats, 16);
    Init(VERTEX_INT, vs == 2 || vs == 3 ? 16 : 0, 16);
    Init(VERTEX_BOOL, vs == 2 || vs == 3 ? 16 : 0, 4);
    Init(PIXEL_FLOAT, ps == 1 ? 8 : ps == 2 ? 32 : ps == 3 ? 224 : 0, 16);
    Init(PIXEL_INT, ps == 2 || ps == 3 ? 16 : 0, 16);
    Init(PIXEL_BOOL, ps == 2 || ps == 3 ? 16 : 0, 4);
}

void PrDX9ShaderConstantManager::Init(Class c, uint32_t count, uint32_t bytesPerRegister) {
    Registers& r = m_akClasses[c];
    r.count = count;
    r.bytesPerRegister = bytesPerRegister;
    r.values.assign(static_cast<size_t>(count) * bytesPerRegister, 0);
    r.saved.assign(r.values.size(), 0);
    r.first = count;
    r.end = 0;
}

bool PrDX9ShaderConstantManager::Write(Class c, uint32_t start, const void* data, uint32_t count, bool save) {
    Registers& r = m_akClasses[c];
    if (!data || start > r.count || count > r.count - start) return false;
    const size_t offset = static_cast<size_t>(start) * r.bytesPerRegister;
    const size_t bytes = static_cast<size_t>(count) * r.bytesPerRegister;
    if (save) std::memcpy(r.saved.data() + offset, r.values.data() + offset, bytes);
    std::memcpy(r.values.data() + offset, data, bytes);
    r.first = std::min(r.first, start);
    r.end = std::max(r.end, start + count);
    return true;
}

void PrDX9ShaderConstantManager::Commit(bool softwareProcessingOn) {
    if (m_bSoftwareConstants && !softwareProcessingOn) {
        m_akClasses[VERTEX_FLOAT].first = m_akClasses[VERTEX_FLOAT].count;
        m_akClasses[VERTEX_FLOAT].end = 0;
    }
    for (uint32_t c = 0; c < CLASSES; ++c) {
        Registers& r = m_akClasses[c];
        if (r.first < r.end && m_pkDevice) {
            const void* from = r.values.data() + static_cast<size_t>(r.first) * r.bytesPerRegister;
            const uint32_t n = r.end - r.first;
            switch (c) {
            case VERTEX_FLOAT: m_pkDevice->SetVertexShaderConstantF(r.first, static_cast<const float*>(from), n); break;
            case PIXEL_FLOAT: m_pkDevice->SetPixelShaderConstantF(r.first, static_cast<const float*>(from), n); break;
            case VERTEX_BOOL: m_pkDevice->SetVertexShaderConstantB(r.first, static_cast<const int32_t*>(from), n); break;
            case PIXEL_BOOL: m_pkDevice->SetPixelShaderConstantB(r.first, static_cast<const int32_t*>(from), n); break;
            case VERTEX_INT: m_pkDevice->SetVertexShaderConstantI(r.first, static_cast<const int32_t*>(from), n); break;
            case PIXEL_INT: m_pkDevice->SetPixelShaderConstantI(r.first, static_cast<const int32_t*>(from), n); break;
            default: break;
            }
        }
        r.first = r.count;
        r.end = 0;
    }
}
