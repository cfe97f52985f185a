#pragma once
// Shader declarations: how a programmable shader wants a geometry's vertices
// laid out (streams of entries, each naming what it carries and its element
// type), the device declaration built from that, and the packing of geometry
// data into the streams through a table of conversion functions.

#include <cstdint>
#include <vector>

#include "engine3d/dx9renderer/PrDX9VertexBufferManager.h"
#include "engine3d/main/PrShader.h"
#include "platform/Device/Device.h"

class PrDX9Renderer;

// Answers, per extra data number, where additional vertex data lies.
class PrD3DExtraVertexSource {
public:
    virtual ~PrD3DExtraVertexSource() = default;
    virtual const void* GetData(uint32_t number) const = 0;
    virtual uint32_t GetElementSize(uint32_t number) const = 0;
    virtual uint32_t GetStride(uint32_t number) const = 0;
    virtual uint32_t GetInputCode(uint32_t number) const = 0;
};

// What one packing function is given.
struct PrD3DPackParams {
    uint16_t m_usOutputType = 0;
    uint16_t m_usInputCode = 0;
    uint16_t m_usVertexCount = 0;
    const uint16_t* m_pusVertexMap = nullptr;
    const void* m_pvSource = nullptr;  // null: defaults are written
    const void* m_pvBinormals = nullptr;
    const void* m_pvTangents = nullptr;
    uint32_t m_uiSourceSize = 0;
    uint32_t m_uiSourceStride = 0;
    uint32_t m_uiOutputSize = 0;
    uint32_t m_uiDestinationStride = 0;
    void* m_pvDestination = nullptr;
};
// Returns the bytes written (vertex count x output size, 0 when nothing).
using PrD3DPackFunction = uint32_t (*)(const PrD3DPackParams& params);

// The packing functions of one output element type, by input code.
struct PrPackerEntry {
    uint32_t m_uiOutputType = 17;
    std::vector<PrD3DPackFunction> m_kFunctions = std::vector<PrD3DPackFunction>(40, nullptr);
};

class PrD3DShaderDeclaration : public PrShaderDeclaration {
    PrDeclareRTTI(PrD3DShaderDeclaration)
public:
    // What an entry carries; bit 31 marks an extra data number.
    enum : int32_t {
        KIND_NONE = -1, KIND_POSITION = 0, KIND_BLENDWEIGHT = 1, KIND_BLENDINDICES = 2, KIND_NORMAL = 3,
        KIND_COLOR = 4, KIND_TEXCOORD0 = 5, KIND_TEXCOORD7 = 12, KIND_TANGENT = 13, KIND_BINORMAL = 14,
    };
    enum : uint32_t { EXTRA_DATA = 0x80000000u, TYPE_UNUSED = 17 };

    struct Entry {
        uint32_t m_uiOffset = 0;
        int32_t m_iKind = KIND_NONE;
        uint32_t m_uiType = TYPE_UNUSED;
        uint32_t m_uiMethod = 0, m_uiUsage = 0, m_uiUsageIndex = 0;
        bool IsEmpty() const { return m_iKind == KIND_NONE || m_uiType == TYPE_UNUSED; }
    };
    struct Stream {
        bool m_bUsed = false;
        std::vector<Entry> m_kEntries;
        uint32_t m_uiStride = 0;
    };

    ~PrD3DShaderDeclaration() override;

    // The kind's default usage and usage index, method 0; false for kinds above 14.
    virtual bool SetEntry(uint32_t entry, uint32_t shaderRegister, int32_t kind, uint32_t type, uint32_t stream);
    virtual bool RemoveEntry(uint32_t entry, uint32_t stream);
    // False for an index out of range; unchanged values keep the built declaration.
    virtual bool SetEntry(uint32_t stream, uint32_t entry, uint32_t shaderRegister, int32_t kind, uint32_t type,
                          uint32_t usage, uint32_t usageIndex, uint32_t method);
    // Accepted for interface compatibility; no effect.
    virtual bool SetConstantData(uint32_t a, uint32_t b, uint32_t c) {
        (void)a; (void)b; (void)c;
        return true;
    }
    virtual bool ClearStream(uint32_t stream);
    // Builds when needed; 0 for a stream out of range.
    virtual uint32_t GetStride(uint32_t stream);
    virtual void SetSoftwareVertexProcessing(bool on) { m_bSoftwareVertexProcessing = on; }
    virtual bool GetSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }
    // Packs one stream of the data (or partition) into its record's chip, or
    // into destination when given. Null when there is no declaration or no
    // chip can be had.
    virtual PrVBChip* Pack(PrGeometryData* data, PrSkinInstance* skin, const PrSkinPartition::Partition* partition,
                           const PrD3DExtraVertexSource* extra, uint32_t packMask, PrVBChip* chip, uint32_t stream,
                           void* destination);
    virtual bool GetD3DDeclaration(Dev::VertexDeclaration*& declaration, uint32_t& streamCount);
    virtual Dev::VertexDeclaration* BuildDeclaration() = 0;

    uint32_t GetStreamCount() const { return static_cast<uint32_t>(m_kStreams.size()); }
    uint32_t GetMaxEntries() const { return m_uiMaxEntries; }
    const Entry* GetEntry(uint32_t stream, uint32_t entry) const;
    bool IsModified() const { return m_bModified; }

    // A vertex-shader input semantic as an entry kind, element type and usage.
    static bool MapSemanticToKind(uint32_t usage, uint32_t usageIndex, int32_t& kind, uint32_t& type,
                                  uint32_t& usageOut);
    static uint32_t GetTypeSize(uint32_t type);
    // The engine-wide packing table (renderer library start-up and shut-down).
    static void InitializePackers();
    static void ShutdownPackers();
    static PrD3DPackFunction GetPackFunction(uint32_t type, uint32_t code);
    // The D3DCOLOR packer of normals, tangents and binormals.
    static uint32_t PackNormalColor(const PrD3DPackParams& params);

protected:
    PrD3DShaderDeclaration(PrDX9Renderer* renderer, uint32_t maxEntries, uint32_t streamCount);
    void MarkModified();
    uint32_t PackEntry(uint32_t vertexCount, PrGeometryData* data, const PrSkinPartition::Partition* partition,
                       const PrD3DExtraVertexSource* extra, const Entry& entry, uint32_t stride,
                       uint8_t* destination);

    PrDX9Renderer* m_pkRenderer = nullptr;
    PrDX9VertexBufferManager* m_pkVertexBuffers = nullptr;
    Dev::Ref<Dev::Device> m_spDevice;
    uint32_t m_uiMaxEntries = 0;
    std::vector<Stream> m_kStreams;
    bool m_bModified = true;
    bool m_bSoftwareVertexProcessing = false;
    Dev::Ref<Dev::VertexDeclaration> m_spDeclaration;
};

class PrDX9ShaderDeclaration : public PrD3DShaderDeclaration {
    PrDeclareRTTI(PrDX9ShaderDeclaration)
public:
    // Null without a renderer or with more streams than the device has.
    static PrDX9ShaderDeclaration* Create(PrDX9Renderer* renderer, uint32_t maxEntries, uint32_t streamCount);
    Dev::VertexDeclaration* BuildDeclaration() override;
    const std::vector<Dev::VertexElement>& GetElements() const { return m_kElements; }

private:
    using PrD3DShaderDeclaration::PrD3DShaderDeclaration;
    std::vector<Dev::VertexElement> m_kElements;
};
