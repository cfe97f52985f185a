#pragma once
// Helpers shared by the engine-core tests: a byte writer for hand-made model
// files, a recording renderer, a concrete controller, and a sample scene that
// holds every streamable class of the core.

#include <cstring>
#include <string>
#include <vector>

#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrParticles.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexture.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTimeController.h"
#include "engine3d/main/PrTriShape.h"

// The link id of an absent object in a model file.
constexpr uint32_t NONE = 0xFFFFFFFFu;

// A concrete controller for the tests, registered as "PrTestController".
class PrTestController : public PrTimeController {
    PrDeclareRTTI(PrTestController)
public:
    void Update(float time) override {
        if (!DontDoUpdate(time)) m_fLastValue = ComputeScaledTime(time);
    }
    bool AcceptsTarget(const PrObjectNET*) const override { return true; }
    PrObject* CreateClone(PrCloneContext& context) override {
        auto* clone = new PrTestController;
        CopyMembers(clone, context);
        return clone;
    }
    static PrObject* CreateObject() { return new PrTestController; }
    float m_fLastValue = 0.0f;
};

namespace EngineTest {

// Little-endian byte builder for expected and hand-made files.
class Bytes {
public:
    Bytes& U8(uint8_t v) { m_k.push_back(static_cast<char>(v)); return *this; }
    Bytes& U16(uint16_t v) { return Raw(&v, 2); }
    Bytes& U32(uint32_t v) { return Raw(&v, 4); }
    Bytes& I32(int32_t v) { return Raw(&v, 4); }
    Bytes& I16(int16_t v) { return Raw(&v, 2); }
    Bytes& F32(float v) { return Raw(&v, 4); }
    Bytes& Str(const std::string& s) { U32(static_cast<uint32_t>(s.size())); return Raw(s.data(), s.size()); }
    Bytes& Text(const std::string& s) { return Raw(s.data(), s.size()); }
    Bytes& Identity() {
        for (int i = 0; i < 9; ++i) F32(i % 4 == 0 ? 1.0f : 0.0f);
        return *this;
    }
    Bytes& Raw(const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        m_k.insert(m_k.end(), c, c + n);
        return *this;
    }
    // Header of a file of the given version (user version only from 10.0.1.8).
    Bytes& Header(uint32_t version, uint32_t objects, uint32_t userVersion = 1) {
        Text("Prism File Format, Version 10.2.0.0\n").U32(version);
        if (version >= PrMakeVersion(10, 0, 1, 8)) U32(userVersion);
        return U32(objects);
    }
    // An object name with no extra data and no controller (current format).
    Bytes& NET(const std::string& name) { return Str(name).U32(0).U32(0xFFFFFFFFu); }
    // A scene object at rest: flags, zero translation, identity, scale 1, no properties.
    Bytes& AV(uint16_t flags = 16) { return U16(flags).F32(0).F32(0).F32(0).Identity().F32(1.0f).U32(0).U32(0xFFFFFFFFu); }
    const std::vector<char>& Get() const { return m_k; }
    size_t Size() const { return m_k.size(); }

private:
    std::vector<char> m_k;
};

// Saves objects (top-level in order) to a buffer.
inline std::vector<char> Save(std::initializer_list<PrObject*> tops) {
    PrStream stream;
    for (PrObject* o : tops) stream.AddTopObject(o);
    std::vector<char> out;
    stream.SaveBuffer(out);
    return out;
}

inline bool Load(PrStream& stream, const std::vector<char>& bytes) {
    return stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// A renderer that records the calls the core makes.
class PrRecordingRenderer : public PrRenderer {
public:
    std::string GetDescription() const override { return "recording"; }
    uint32_t GetFlags() const override { return m_uiFlags; }
    void SetCamera(const PrPoint3&, const PrPoint3&, const PrPoint3&, const PrPoint3&, const float*, bool,
                   const float*) override {}
    void DrawShape(PrTriShape*) override { ++m_iShapes; }
    void DrawStrips(PrTriStrips*) override { ++m_iStrips; }
    void DrawParticles(PrParticles*) override {}
    void DrawLines(PrLines*) override { ++m_iLines; }
    void PurgeGeometryData(PrGeometryData*) override { ++m_iPurgedData; }
    void PurgeMaterial(PrMaterialProperty*) override { ++m_iPurgedMaterials; }
    void PurgeEffect(PrDynamicEffect*) override { ++m_iPurgedEffects; }
    bool CreateSourceTextureRendererData(PrSourceTexture*) override {
        ++m_iTextureRequests;
        return m_bAcceptTextures;
    }

    uint32_t m_uiFlags = 0;
    bool m_bAcceptTextures = true;
    int m_iShapes = 0, m_iStrips = 0, m_iLines = 0;
    int m_iPurgedData = 0, m_iPurgedMaterials = 0, m_iPurgedEffects = 0, m_iTextureRequests = 0;
};

// Arrays allocated with new[], as the geometry constructors take them.
template <class T>
T* Array(std::initializer_list<T> values) {
    T* a = new T[values.size()];
    std::copy(values.begin(), values.end(), a);
    return a;
}

PrTriShape* MakeQuad(const std::string& name, bool withTextures = true);
PrTriStrips* MakeStrips(const std::string& name);
PrLines* MakeLines(const std::string& name);
PrPixelData* MakePixelData(bool withPalette);
// Two mesh particles, each a quad.
PrParticleMeshesData* MakeSampleMeshData();
// Per-vertex influence lists: (bone, weight) pairs.
using Influences = std::vector<std::pair<uint16_t, float>>;
// Skin data with identity bone transforms whose bones carry the lists.
PrSkinData* MakeSkinData(uint32_t boneCount, const std::vector<Influences>& lists, const PrPoint3* positions);
// Two bones ("Bone0" holding "Bone1") and the quad under parent, the quad
// skinned by them with a partition of 4 bones and 4 weights.
PrSkinInstance* AttachSampleSkin(PrNode* parent, PrTriShape* skinned, const PrPoint3& bone0Offset = PrPoint3(0, 0, 0));
// A scene with every streamable class of the core, a child hole and effects.
PrNode* MakeSampleScene();
// A small model for the damage tests.
PrNode* MakeSmallScene();

} // namespace EngineTest
