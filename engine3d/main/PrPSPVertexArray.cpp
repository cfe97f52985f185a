#include "engine3d/main/PrPSPVertexArray.h"

#include <cstring>

#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrPSPVertexArray, PrObject);

namespace {

uint32_t Field(uint32_t format, uint32_t shift) { return (format >> shift) & 3; }

// Bytes of one element of a 1/2/3 format value.
uint32_t ElementSize(uint32_t value) { return value == 1 ? 1 : value == 2 ? 2 : value == 3 ? 4 : 0; }

uint32_t ColorBytes(uint32_t format) {
    const uint32_t color = (format >> PrPSPVertexArray::COLOR_SHIFT) & 7;
    return color == 0 ? 0 : color == PrPSPVertexArray::COLOR_32BIT ? 4 : 2;
}

uint32_t WeightCount(uint32_t format) { return ((format >> PrPSPVertexArray::WEIGHT_COUNT_SHIFT) & 7) + 1; }

void Put(std::vector<uint8_t>& out, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + bytes);
}

// Float components when the field is float and the values exist; otherwise
// `fill` bytes of the field's size.
void PutFloats(std::vector<uint8_t>& out, uint32_t value, const float* values, uint32_t count, uint8_t fill) {
    const uint32_t bytes = ElementSize(value) * count;
    if (value == PrPSPVertexArray::FORMAT_FLOAT && values)
        Put(out, values, bytes);
    else
        out.insert(out.end(), bytes, fill);
}

} // namespace

uint32_t PrPSPVertexArray::GetVertexStride(uint32_t format) {
    uint32_t stride = 0;
    if (const uint32_t w = Field(format, WEIGHT_SHIFT)) stride += WeightCount(format) * ElementSize(w);
    stride += 2 * ElementSize(Field(format, TEXTURE_SHIFT));
    stride += ColorBytes(format);
    stride += 3 * ElementSize(Field(format, NORMAL_SHIFT));
    stride += 3 * ElementSize(Field(format, POSITION_SHIFT));
    return stride;
}

void PrPSPVertexArray::ChooseVertexFormat(bool positions, bool normals, bool textures, bool colors, bool weights,
                                          int32_t weightsPerVertex) {
    if (m_uiVertexFormat) return;
    uint32_t format = 0;
    if (positions) format |= FORMAT_FLOAT << POSITION_SHIFT;
    if (normals) format |= FORMAT_FLOAT << NORMAL_SHIFT;
    if (textures) format |= FORMAT_FLOAT << TEXTURE_SHIFT;
    if (colors) format |= COLOR_32BIT << COLOR_SHIFT;
    if (weights && weightsPerVertex > 0 && weightsPerVertex < 8)
        format |= (FORMAT_8BIT << WEIGHT_SHIFT) | (static_cast<uint32_t>(weightsPerVertex - 1) << WEIGHT_COUNT_SHIFT);
    m_uiVertexFormat = format;
}

bool PrPSPVertexArray::Build(const PrGeometryData* data, const PrSkinPartition::Partition& partition) {
    if (!data || data->GetVertexCount() == 0 || partition.m_usVertices == 0) return true;
    const bool hasWeights = partition.m_bHasWeights && !partition.m_kWeights.empty();
    ChooseVertexFormat(data->GetVertices() != nullptr, data->GetNormals() != nullptr,
                       data->GetTextures() != nullptr && data->GetTextureSets() > 0, data->GetColors() != nullptr,
                       hasWeights, partition.m_usBonesPerVertex);
    m_uiVertexCount = partition.m_usVertices;
    m_bHasStrips = partition.m_usStrips != 0;
    m_uiStripCount = partition.m_usStrips;
    m_kVertexData.clear();
    if (!ms_bPortableExport) {
        m_uiVertexCount = 0;
        return false;
    }
    const uint32_t format = m_uiVertexFormat;
    const uint32_t weightField = Field(format, WEIGHT_SHIFT);
    const uint32_t weightCount = weightField ? WeightCount(format) : 0;
    const uint32_t bonesPerVertex = partition.m_usBonesPerVertex;
    m_kVertexData.reserve(static_cast<size_t>(m_uiVertexCount) * GetVertexStride(format));
    for (uint32_t i = 0; i < m_uiVertexCount; ++i) {
        uint32_t v = i;
        if (partition.m_bHasVertexMap) v = i < partition.m_kVertexMap.size() ? partition.m_kVertexMap[i] : UINT32_MAX;
        if (v >= data->GetVertexCount()) {
            m_kVertexData.clear();
            m_uiVertexCount = 0;
            return false;
        }
        for (uint32_t j = 0; j < weightCount; ++j) {
            const size_t at = static_cast<size_t>(i) * bonesPerVertex + j;
            const float w = hasWeights && j < bonesPerVertex && at < partition.m_kWeights.size()
                                ? partition.m_kWeights[at] : 0.0f;
            if (weightField == FORMAT_FLOAT) {
                Put(m_kVertexData, &w, 4);
            } else if (weightField == FORMAT_16BIT) {
                const auto s = static_cast<uint16_t>(static_cast<int32_t>(w * 32768.0f));
                Put(m_kVertexData, &s, 2);
            } else {
                // 1.0 becomes 128: only the low 8 bits are kept.
                m_kVertexData.push_back(static_cast<uint8_t>(static_cast<int32_t>(w * 128.0f)));
            }
        }
        const PrPoint2* uv = data->GetTextures() ? &data->GetTextures()[v] : nullptr;
        PutFloats(m_kVertexData, Field(format, TEXTURE_SHIFT), uv ? &uv->x : nullptr, 2, 0);
        if (const uint32_t colorBytes = ColorBytes(format)) {
            const PrColorA* c = data->GetColors() ? &data->GetColors()[v] : nullptr;
            if (c && colorBytes == 4) {
                for (float channel : {c->r, c->g, c->b, c->a})
                    m_kVertexData.push_back(static_cast<uint8_t>(static_cast<int32_t>(channel * 255.0f)));
            } else {
                m_kVertexData.insert(m_kVertexData.end(), colorBytes, c ? 0 : 0xFF);
            }
        }
        const PrPoint3* n = data->GetNormals() ? &data->GetNormals()[v] : nullptr;
        PutFloats(m_kVertexData, Field(format, NORMAL_SHIFT), n ? &n->x : nullptr, 3, 0xFF);
        const PrPoint3* p = data->GetVertices() ? &data->GetVertices()[v] : nullptr;
        PutFloats(m_kVertexData, Field(format, POSITION_SHIFT), p ? &p->x : nullptr, 3, 0);
    }
    return true;
}

void PrPSPVertexArray::LoadBinary(PrStream& stream) {
    uint32_t format = 0, count = 0, strips = 0;
    if (!stream.ReadValue(format) || !stream.ReadValue(count) || !stream.ReadValue(strips)) return;
    const uint32_t stride = GetVertexStride(format);
    if (!stream.CheckBytes(count, stride)) return;
    m_uiVertexFormat = format;
    m_uiVertexCount = count;
    m_uiStripCount = strips;
    m_bHasStrips = strips != 0;
    m_kVertexData.assign(static_cast<size_t>(count) * stride, 0);
    if (!m_kVertexData.empty()) stream.Read(m_kVertexData.data(), static_cast<uint32_t>(m_kVertexData.size()));
}

void PrPSPVertexArray::StoreBinary(PrStream& stream) {
    stream.WriteValue(m_uiVertexFormat);
    stream.WriteValue(m_uiVertexCount);
    stream.WriteValue(m_uiStripCount);
    if (!m_kVertexData.empty()) stream.Write(m_kVertexData.data(), static_cast<uint32_t>(m_kVertexData.size()));
}
