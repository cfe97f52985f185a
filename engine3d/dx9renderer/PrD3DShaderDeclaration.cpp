#include "engine3d/dx9renderer/PrD3DShaderDeclaration.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/dx9renderer/PrVBSet.h"

using namespace Dev;

PrImplementRTTI(PrD3DShaderDeclaration, PrShaderDeclaration);
PrImplementRTTI(PrDX9ShaderDeclaration, PrD3DShaderDeclaration);

namespace {

enum : uint32_t { PR_DECL_TYPE_COUNT = 18, PR_DECL_CODE_COUNT = 35 };

std::vector<std::unique_ptr<PrPackerEntry>>& PrDeclPackers() {
    static std::vector<std::unique_ptr<PrPackerEntry>> packers;
    return packers;
}

// Input codes: component count, byte size of a component, and how a
// component reads as a float.
uint32_t PrDeclComponents(uint32_t code) {
    if (code >= 1 && code <= 4) return code;
    if (code >= 5 && code <= 28) return (code - 1) % 4 + 1;
    if (code >= 29 && code <= 32) return 4;
    return 0;
}

uint32_t PrDeclComponentBytes(uint32_t code) {
    if (code >= 5 && code <= 12) return 4;
    if (code >= 13 && code <= 20) return 2;
    if (code >= 21 && code <= 28) return 1;
    return 4;  // floats
}

uint32_t PrDeclReadUnsigned(const uint8_t* element, uint32_t code, uint32_t i) {
    switch (PrDeclComponentBytes(code)) {
    case 1:
        return element[i];
    case 2: {
        uint16_t v;
        std::memcpy(&v, element + 2 * i, 2);
        return v;
    }
    default: {
        uint32_t v;
        std::memcpy(&v, element + 4 * i, 4);
        return v;
    }
    }
}

float PrDeclReadFloat(const uint8_t* element, uint32_t code, uint32_t i) {
    if ((code >= 1 && code <= 4) || code >= 29) {
        float f;
        std::memcpy(&f, element + 4 * i, 4);
        return f;
    }
    const auto v = static_cast<double>(PrDeclReadUnsigned(element, code, i));
    if (code <= 8) return static_cast<float>(v * std::ldexp(1.0, -31) - 1.0);
    if (code <= 12) return static_cast<float>(v * std::ldexp(1.0, -32));
    if (code <= 16) return static_cast<float>(v / 32767.0 - 1.0);
    if (code <= 20) return static_cast<float>(v / 65535.0);
    if (code <= 24) return static_cast<float>(v / 127.0 - 1.0);
    return static_cast<float>(v / 255.0);
}

// The source element of output vertex v (null without a source).
const uint8_t* PrDeclSource(const PrD3DPackParams& p, uint32_t v) {
    if (!p.m_pvSource) return nullptr;
    const uint32_t index = p.m_pusVertexMap ? p.m_pusVertexMap[v] : v;
    return static_cast<const uint8_t*>(p.m_pvSource) + static_cast<size_t>(index) * p.m_uiSourceStride;
}

uint8_t* PrDeclDestination(const PrD3DPackParams& p, uint32_t v) {
    return static_cast<uint8_t*>(p.m_pvDestination) + static_cast<size_t>(v) * p.m_uiDestinationStride;
}

uint32_t PrDeclWritten(const PrD3DPackParams& p) { return static_cast<uint32_t>(p.m_usVertexCount) * p.m_uiOutputSize; }

uint32_t PrDeclPackNothing(const PrD3DPackParams&) { return 0; }

// FLOAT1-FLOAT4 from any numeric input: as many components as both hold,
// the rest zero; no source writes zeros.
uint32_t PrDeclPackFloats(const PrD3DPackParams& p) {
    const uint32_t outCount = p.m_usOutputType + 1u;
    const uint32_t inCount = PrDeclComponents(p.m_usInputCode);
    for (uint32_t v = 0; v < p.m_usVertexCount; ++v) {
        const uint8_t* src = PrDeclSource(p, v);
        float out[4] = {0, 0, 0, 0};
        for (uint32_t i = 0; src && i < std::min(outCount, inCount); ++i) out[i] = PrDeclReadFloat(src, p.m_usInputCode, i);
        std::memcpy(PrDeclDestination(p, v), out, 4 * outCount);
    }
    return PrDeclWritten(p);
}

uint32_t PrDeclRound255(float value) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::nearbyint(value * 255.0f))) & 0xFF;
}

uint32_t PrDeclPackColor(const PrD3DPackParams& p) {
    const uint32_t code = p.m_usInputCode;
    for (uint32_t v = 0; v < p.m_usVertexCount; ++v) {
        const uint8_t* src = PrDeclSource(p, v);
        uint32_t color = 0xFFFFFFFFu;
        if (src) {
            if (code == 3 || code == 4 || code >= 29) {
                float c[4] = {0, 0, 0, 1};
                std::memcpy(c, src, code == 3 ? 12 : 16);
                color = PrDeclRound255(c[3]) << 24 | PrDeclRound255(c[0]) << 16 | PrDeclRound255(c[1]) << 8 |
                        PrDeclRound255(c[2]);
            } else if (code == 5 || code == 9) {
                std::memcpy(&color, src, 4);
            } else if (code == 16 || code == 20) {
                const auto high = [&](uint32_t i) { return PrDeclReadUnsigned(src, code, i) >> 8; };
                color = high(3) << 24 | high(0) << 16 | high(1) << 8 | high(2);
            } else {  // bytes copied, zero-filled to four
                uint8_t bytes[4] = {0, 0, 0, 0};
                std::memcpy(bytes, src, PrDeclComponents(code));
                std::memcpy(&color, bytes, 4);
            }
        } else if (code >= 21 && code <= 28) {
            color = 0xFFFFFFFFu;
        }
        std::memcpy(PrDeclDestination(p, v), &color, 4);
    }
    return PrDeclWritten(p);
}

uint32_t PrDeclPackUByte4(const PrD3DPackParams& p) {
    const uint32_t code = p.m_usInputCode;
    const uint32_t count = std::min(4u, PrDeclComponents(code));
    for (uint32_t v = 0; v < p.m_usVertexCount; ++v) {
        const uint8_t* src = PrDeclSource(p, v);
        uint8_t out[4] = {0, 0, 0, 0};
        for (uint32_t i = 0; src && i < count; ++i) {
            if (code <= 4)
                out[i] = static_cast<uint8_t>(static_cast<int64_t>(std::nearbyint(PrDeclReadFloat(src, code, i))) & 0xFF);
            else
                out[i] = static_cast<uint8_t>(PrDeclReadUnsigned(src, code, i) & 0xFF);
        }
        std::memcpy(PrDeclDestination(p, v), out, 4);
    }
    return PrDeclWritten(p);
}

uint32_t PrDeclPackShorts(const PrD3DPackParams& p) {
    const uint32_t code = p.m_usInputCode;
    const uint32_t outCount = p.m_usOutputType == D3DDECLTYPE_SHORT2 ? 2 : 4;
    const uint32_t count = std::min(outCount, PrDeclComponents(code));
    for (uint32_t v = 0; v < p.m_usVertexCount; ++v) {
        const uint8_t* src = PrDeclSource(p, v);
        uint16_t out[4] = {0, 0, 0, 0};
        for (uint32_t i = 0; src && i < count; ++i) {
            if (code <= 4)
                out[i] = static_cast<uint16_t>(static_cast<int64_t>(std::trunc(PrDeclReadFloat(src, code, i))) & 0xFFFF);
            else
                out[i] = static_cast<uint16_t>(PrDeclReadUnsigned(src, code, i) & 0xFFFF);
        }
        std::memcpy(PrDeclDestination(p, v), out, 2 * outCount);
    }
    return PrDeclWritten(p);
}

PrD3DPackFunction PrDeclChoosePacker(uint32_t type, uint32_t code) {
    if (code == 0) return &PrDeclPackNothing;
    if (code > 32) return nullptr;
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_FLOAT3:
    case D3DDECLTYPE_FLOAT4:
        return code <= 28 ? &PrDeclPackFloats : nullptr;
    case D3DDECLTYPE_D3DCOLOR:
        if (code == 3 || code == 4 || code >= 29 || code == 5 || code == 9 || code == 16 || code == 20 ||
            (code >= 21 && code <= 28))
            return &PrDeclPackColor;
        return nullptr;
    case D3DDECLTYPE_UBYTE4:
        return code <= 28 ? &PrDeclPackUByte4 : nullptr;
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT4:
        return code <= 28 ? &PrDeclPackShorts : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Packing table

void PrD3DShaderDeclaration::InitializePackers() {
    auto& packers = PrDeclPackers();
    if (packers.size() == PR_DECL_TYPE_COUNT) return;
    packers.clear();
    for (uint32_t type = 0; type < PR_DECL_TYPE_COUNT; ++type) {
        auto entry = std::make_unique<PrPackerEntry>();
        entry->m_uiOutputType = type;
        for (uint32_t code = 0; code < PR_DECL_CODE_COUNT; ++code) entry->m_kFunctions[code] = PrDeclChoosePacker(type, code);
        packers.push_back(std::move(entry));
    }
}

void PrD3DShaderDeclaration::ShutdownPackers() { PrDeclPackers().clear(); }

PrD3DPackFunction PrD3DShaderDeclaration::GetPackFunction(uint32_t type, uint32_t code) {
    const auto& packers = PrDeclPackers();
    if (type >= packers.size() || !packers[type] || code >= packers[type]->m_kFunctions.size()) return nullptr;
    return packers[type]->m_kFunctions[code];
}

uint32_t PrD3DShaderDeclaration::PackNormalColor(const PrD3DPackParams& p) {
    const auto component = [](float c) {
        return static_cast<uint32_t>(static_cast<int32_t>(std::nearbyint((c + 1.0f) * 127.5f))) & 0xFF;
    };
    for (uint32_t v = 0; v < p.m_usVertexCount; ++v) {
        const uint8_t* src = PrDeclSource(p, v);
        uint32_t color = 0xFFFFFFFFu;
        if (src) {
            PrPoint3 n;
            std::memcpy(&n, src, 12);
            float sign = 1.0f;
            if (p.m_pvBinormals && p.m_pvTangents) {
                const uint32_t index = p.m_pusVertexMap ? p.m_pusVertexMap[v] : v;
                PrPoint3 b, t;
                std::memcpy(&b, static_cast<const uint8_t*>(p.m_pvBinormals) + index * p.m_uiSourceStride, 12);
                std::memcpy(&t, static_cast<const uint8_t*>(p.m_pvTangents) + index * p.m_uiSourceStride, 12);
                const PrPoint3 cross(n.y * t.z - n.z * t.y, n.z * t.x - n.x * t.z, n.x * t.y - n.y * t.x);
                if (b.x * cross.x + b.y * cross.y + b.z * cross.z < 0.0f) sign = -1.0f;
            }
            color = component(sign) << 24 | component(n.x) << 16 | component(n.y) << 8 | component(n.z);
        }
        std::memcpy(PrDeclDestination(p, v), &color, 4);
    }
    return PrDeclWritten(p);
}

// ---------------------------------------------------------------------------
// Declaration

PrD3DShaderDeclaration::PrD3DShaderDeclaration(PrDX9Renderer* renderer, uint32_t maxEntries, uint32_t streamCount)
    : m_pkRenderer(renderer), m_pkVertexBuffers(renderer ? renderer->GetVBManager() : nullptr),
      m_spDevice(Ref<Device>::Share(renderer ? renderer->GetD3DDevice() : nullptr)), m_uiMaxEntries(maxEntries),
      m_kStreams(streamCount) {
    for (Stream& stream : m_kStreams) stream.m_kEntries.resize(maxEntries);
}

PrD3DShaderDeclaration::~PrD3DShaderDeclaration() = default;

uint32_t PrD3DShaderDeclaration::GetTypeSize(uint32_t type) {
    static const uint8_t sizes[18] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8, 0};
    return type < 18 ? sizes[type] : 0;
}

const PrD3DShaderDeclaration::Entry* PrD3DShaderDeclaration::GetEntry(uint32_t stream, uint32_t entry) const {
    if (stream >= m_kStreams.size() || entry >= m_uiMaxEntries) return nullptr;
    return &m_kStreams[stream].m_kEntries[entry];
}

void PrD3DShaderDeclaration::MarkModified() {
    m_bModified = true;
    m_spDeclaration.Reset();
}

bool PrD3DShaderDeclaration::SetEntry(uint32_t entry, uint32_t shaderRegister, int32_t kind, uint32_t type,
                                      uint32_t stream) {
    if (kind > KIND_BINORMAL) return false;
    uint32_t usage = D3DDECLUSAGE_POSITION, usageIndex = 0;
    switch (kind) {
    case KIND_BLENDWEIGHT: usage = D3DDECLUSAGE_BLENDWEIGHT; break;
    case KIND_BLENDINDICES: usage = D3DDECLUSAGE_BLENDINDICES; break;
    case KIND_NORMAL: usage = D3DDECLUSAGE_NORMAL; break;
    case KIND_COLOR: usage = D3DDECLUSAGE_COLOR; break;
    case KIND_TANGENT: usage = D3DDECLUSAGE_TANGENT; break;
    case KIND_BINORMAL: usage = D3DDECLUSAGE_BINORMAL; break;
    default:
        if (kind >= KIND_TEXCOORD0 && kind <= KIND_TEXCOORD7) {
            usage = D3DDECLUSAGE_TEXCOORD;
            usageIndex = static_cast<uint32_t>(kind - KIND_TEXCOORD0);
        }
        break;
    }
    return SetEntry(stream, entry, shaderRegister, kind, type, usage, usageIndex, 0);
}

bool PrD3DShaderDeclaration::RemoveEntry(uint32_t entry, uint32_t stream) {
    if (stream >= m_kStreams.size() || entry >= m_uiMaxEntries) return false;
    Entry& e = m_kStreams[stream].m_kEntries[entry];
    e.m_iKind = KIND_NONE;
    e.m_uiType = TYPE_UNUSED;
    MarkModified();
    return true;
}

bool PrD3DShaderDeclaration::SetEntry(uint32_t stream, uint32_t entry, uint32_t shaderRegister, int32_t kind,
                                      uint32_t type, uint32_t usage, uint32_t usageIndex, uint32_t method) {
    (void)shaderRegister;
    if (stream >= m_kStreams.size() || entry >= m_uiMaxEntries) return false;
    Entry& e = m_kStreams[stream].m_kEntries[entry];
    if (e.m_iKind == kind && e.m_uiType == type && e.m_uiUsage == usage && e.m_uiUsageIndex == usageIndex &&
        e.m_uiMethod == method)
        return true;
    e.m_iKind = kind;
    e.m_uiType = type;
    e.m_uiUsage = usage;
    e.m_uiUsageIndex = usageIndex;
    e.m_uiMethod = method;
    MarkModified();
    return true;
}

bool PrD3DShaderDeclaration::ClearStream(uint32_t stream) {
    if (stream >= m_kStreams.size()) return false;
    for (Entry& e : m_kStreams[stream].m_kEntries) e = Entry();
    MarkModified();
    return true;
}

uint32_t PrD3DShaderDeclaration::GetStride(uint32_t stream) {
    BuildDeclaration();
    return stream < m_kStreams.size() ? m_kStreams[stream].m_uiStride : 0;
}

bool PrD3DShaderDeclaration::GetD3DDeclaration(VertexDeclaration*& declaration, uint32_t& streamCount) {
    declaration = BuildDeclaration();
    streamCount = GetStreamCount();
    return declaration != nullptr;
}

bool PrD3DShaderDeclaration::MapSemanticToKind(uint32_t usage, uint32_t usageIndex, int32_t& kind, uint32_t& type,
                                               uint32_t& usageOut) {
    usageOut = usage;
    switch (usage) {
    case D3DDECLUSAGE_POSITION: kind = KIND_POSITION; type = D3DDECLTYPE_FLOAT3; return true;
    case D3DDECLUSAGE_BLENDWEIGHT: kind = KIND_BLENDWEIGHT; type = D3DDECLTYPE_FLOAT3; return true;
    case D3DDECLUSAGE_BLENDINDICES: kind = KIND_BLENDINDICES; type = D3DDECLTYPE_D3DCOLOR; return true;
    case D3DDECLUSAGE_NORMAL: kind = KIND_NORMAL; type = D3DDECLTYPE_FLOAT3; return true;
    case D3DDECLUSAGE_TEXCOORD:
        if (usageIndex > 7) return false;
        kind = KIND_TEXCOORD0 + static_cast<int32_t>(usageIndex);
        type = D3DDECLTYPE_FLOAT2;
        return true;
    case D3DDECLUSAGE_TANGENT: kind = KIND_TANGENT; type = D3DDECLTYPE_FLOAT3; return true;
    case D3DDECLUSAGE_BINORMAL: kind = KIND_BINORMAL; type = D3DDECLTYPE_FLOAT3; return true;
    case D3DDECLUSAGE_COLOR: kind = KIND_COLOR; type = D3DDECLTYPE_D3DCOLOR; return true;
    default: return false;
    }
}

PrVBChip* PrD3DShaderDeclaration::Pack(PrGeometryData* data, PrSkinInstance* skin,
                                       const PrSkinPartition::Partition* partition,
                                       const PrD3DExtraVertexSource* extra, uint32_t packMask, PrVBChip* chip,
                                       uint32_t stream, void* destination) {
    if (!data || stream >= m_kStreams.size()) return nullptr;
    const uint32_t vertices = partition ? partition->m_usVertices : data->GetActiveVertexCount();
    if (!vertices) return chip;
    VertexDeclaration* declaration = nullptr;
    uint32_t streams = 0;
    if (!GetD3DDeclaration(declaration, streams)) return nullptr;
    const uint32_t stride = m_kStreams[stream].m_uiStride;
    PrGeometryDeviceData* record =
        partition ? PrGeometryDeviceData::GetSlot(partition) : PrGeometryDeviceData::Of(data);
    if (record) {
        record->m_pkDeclaration = declaration;
        record->m_uiFVF = 0;
        if (record->GetStreamCount() < streams) record->SetStreamCount(streams);
        record->m_kStrides[stream] = stride;
        if (m_pkRenderer && m_pkRenderer->GetSoftwareVertexProcessing())
            record->m_bSoftwareVertexProcessing = m_bSoftwareVertexProcessing;
    }
    auto* out = static_cast<uint8_t*>(destination);
    if (!out) {
        if (!record || !m_pkVertexBuffers) return nullptr;
        const bool everyFrame = data->GetConsistency() == PrGeometryData::VOLATILE;
        chip = m_pkVertexBuffers->ChooseChip(record, stream, chip, everyFrame, vertices, stride, packMask);
        if (!chip) return nullptr;
        out = static_cast<uint8_t*>(
            m_pkVertexBuffers->LockBuffer(chip->m_pkVB, chip->m_uiOffset, chip->m_uiSize, chip->m_uiLockFlags));
        if (!out) return nullptr;
    }
    const bool deferSkinning = skin && !partition;
    uint8_t* skinTargets[4] = {};  // position, normal, binormal, tangent
    for (const Entry& entry : m_kStreams[stream].m_kEntries) {
        if (entry.IsEmpty()) continue;
        const int32_t kind = entry.m_iKind;
        uint32_t need = 0;
        if (kind == KIND_POSITION) need = 1;
        else if (kind == KIND_NORMAL || kind == KIND_TANGENT || kind == KIND_BINORMAL) need = 2;
        else if (kind == KIND_COLOR) need = 4;
        else if (kind >= KIND_TEXCOORD0 && kind <= KIND_TEXCOORD7) need = 8;
        if (need && !(packMask & need)) continue;
        if (deferSkinning && (kind == KIND_POSITION || kind == KIND_NORMAL || kind == KIND_TANGENT ||
                              kind == KIND_BINORMAL)) {
            const int slot = kind == KIND_POSITION ? 0 : kind == KIND_NORMAL ? 1 : kind == KIND_BINORMAL ? 2 : 3;
            skinTargets[slot] = out + entry.m_uiOffset;
            continue;
        }
        PackEntry(vertices, data, partition, extra, entry, stride, out + entry.m_uiOffset);
    }
    if (deferSkinning && data->GetVertices())
        skin->Deform(data->GetVertices(), data->GetNormals(), vertices, reinterpret_cast<PrPoint3*>(skinTargets[0]),
                     reinterpret_cast<PrPoint3*>(skinTargets[1]), reinterpret_cast<PrPoint3*>(skinTargets[2]),
                     reinterpret_cast<PrPoint3*>(skinTargets[3]), stride);
    if (!destination && !m_pkVertexBuffers->UnlockBuffer(chip->m_pkVB)) return nullptr;
    return chip;
}

uint32_t PrD3DShaderDeclaration::PackEntry(uint32_t vertexCount, PrGeometryData* data,
                                           const PrSkinPartition::Partition* partition,
                                           const PrD3DExtraVertexSource* extra, const Entry& entry, uint32_t stride,
                                           uint8_t* destination) {
    if (entry.m_uiType == TYPE_UNUSED || entry.m_uiType >= PrDeclPackers().size()) return 0;
    PrD3DPackParams p;
    p.m_usOutputType = static_cast<uint16_t>(entry.m_uiType);
    p.m_usVertexCount = static_cast<uint16_t>(vertexCount);
    p.m_uiOutputSize = GetTypeSize(entry.m_uiType);
    p.m_uiDestinationStride = stride;
    p.m_pvDestination = destination;
    const int32_t kind = entry.m_iKind;
    const uint32_t dataVertices = data->GetVertexCount();
    PrPoint3* normals = data->GetNormals();
    const bool hasNBT = normals && data->GetNormalBinormalTangent();
    uint32_t code = 0;
    if (static_cast<uint32_t>(kind) & EXTRA_DATA) {
        const uint32_t number = static_cast<uint32_t>(kind) & ~EXTRA_DATA;
        if (!extra) return 0;
        p.m_pvSource = extra->GetData(number);
        p.m_uiSourceSize = extra->GetElementSize(number);
        p.m_uiSourceStride = extra->GetStride(number);
        code = extra->GetInputCode(number);
    } else {
        switch (kind) {
        case KIND_POSITION:
            p.m_pvSource = data->GetVertices();
            p.m_uiSourceSize = p.m_uiSourceStride = 12;
            code = 3;
            break;
        case KIND_BLENDWEIGHT: {
            if (!partition) return 0;
            const uint32_t n = std::clamp<uint32_t>(partition->m_usBonesPerVertex, 1, 4);
            if (partition->m_kWeights.size() < static_cast<size_t>(n) * vertexCount) return 0;
            p.m_pvSource = partition->m_kWeights.data();
            p.m_uiSourceSize = std::min(n, 3u) * 4;
            p.m_uiSourceStride = n * 4;
            code = std::min(n, 3u);
            break;
        }
        case KIND_BLENDINDICES: {
            if (!partition || !partition->m_bHasBonePalette) return 0;
            const uint32_t n = std::clamp<uint32_t>(partition->m_usBonesPerVertex, 1, 4);
            if (partition->m_kBonePalette.size() < static_cast<size_t>(n) * vertexCount) return 0;
            p.m_pvSource = partition->m_kBonePalette.data();
            p.m_uiSourceSize = p.m_uiSourceStride = n;
            code = 24 + n;
            break;
        }
        case KIND_NORMAL:
            p.m_pvSource = normals;
            p.m_uiSourceSize = p.m_uiSourceStride = 12;
            code = 3;
            if (hasNBT) {
                p.m_pvBinormals = normals + dataVertices;
                p.m_pvTangents = normals + 2 * dataVertices;
            }
            break;
        case KIND_COLOR:
            p.m_pvSource = data->GetColors();
            p.m_uiSourceSize = p.m_uiSourceStride = 16;
            code = 4;
            break;
        case KIND_TANGENT:
        case KIND_BINORMAL:
            p.m_pvSource = hasNBT ? normals + (kind == KIND_TANGENT ? 2 : 1) * dataVertices : nullptr;
            p.m_uiSourceSize = p.m_uiSourceStride = 12;
            code = 3;
            break;
        default:
            if (kind < KIND_TEXCOORD0 || kind > KIND_TEXCOORD7) return 0;
            p.m_pvSource = data->GetTextureSet(static_cast<uint16_t>(kind - KIND_TEXCOORD0));
            p.m_uiSourceSize = p.m_uiSourceStride = 8;
            code = 2;
            break;
        }
    }
    p.m_usInputCode = static_cast<uint16_t>(code);
    PrD3DPackFunction function = nullptr;
    if (entry.m_uiType == D3DDECLTYPE_D3DCOLOR && (kind == KIND_NORMAL || kind == KIND_TANGENT || kind == KIND_BINORMAL))
        function = &PackNormalColor;
    else
        function = GetPackFunction(entry.m_uiType, code);
    if (!function) return 0;
    // Weights and palette indices are already per partition vertex.
    if (partition && partition->m_bHasVertexMap && kind != KIND_BLENDWEIGHT && kind != KIND_BLENDINDICES) {
        if (partition->m_kVertexMap.size() < vertexCount) return 0;
        if (p.m_pvSource &&
            std::any_of(partition->m_kVertexMap.begin(), partition->m_kVertexMap.begin() + vertexCount,
                        [dataVertices](uint16_t index) { return index >= dataVertices; }))
            return 0;
        p.m_pusVertexMap = partition->m_kVertexMap.data();
    }
    return function(p);
}

PrDX9ShaderDeclaration* PrDX9ShaderDeclaration::Create(PrDX9Renderer* renderer, uint32_t maxEntries,
                                                       uint32_t streamCount) {
    if (!renderer || streamCount > renderer->GetMaxStreams()) return nullptr;
    return new PrDX9ShaderDeclaration(renderer, maxEntries, streamCount);
}

VertexDeclaration* PrDX9ShaderDeclaration::BuildDeclaration() {
    if (!m_bModified) return m_spDeclaration.Get();
    m_spDeclaration.Reset();
    m_kElements.clear();
    for (uint32_t s = 0; s < m_kStreams.size(); ++s) {
        Stream& stream = m_kStreams[s];
        stream.m_bUsed = std::any_of(stream.m_kEntries.begin(), stream.m_kEntries.end(),
                                     [](const Entry& e) { return !e.IsEmpty(); });
        stream.m_uiStride = 0;
        if (!stream.m_bUsed) continue;
        uint32_t offset = 0;
        for (Entry& e : stream.m_kEntries) {
            if (e.IsEmpty()) continue;
            e.m_uiOffset = offset;
            m_kElements.push_back({static_cast<uint16_t>(s), static_cast<uint16_t>(offset),
                                   static_cast<uint8_t>(e.m_uiType), static_cast<uint8_t>(e.m_uiMethod),
                                   static_cast<uint8_t>(e.m_uiUsage), static_cast<uint8_t>(e.m_uiUsageIndex)});
            offset += GetTypeSize(e.m_uiType);
        }
        stream.m_uiStride = offset;
    }
    if (m_kElements.empty() || !m_spDevice) return nullptr;
    m_kElements.push_back({0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0});
    if (Failed(m_spDevice->CreateVertexDeclaration(m_kElements.data(), static_cast<uint32_t>(m_kElements.size()),
                                                   m_spDeclaration.Put())))
        return nullptr;
    m_bModified = false;
    return m_spDeclaration.Get();
}
