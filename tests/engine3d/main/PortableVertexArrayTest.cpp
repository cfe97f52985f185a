// Portable (handheld-layout) vertex arrays of skin partitions: format choice,
// strides, the export switch and the vertex bytes.

#include <gtest/gtest.h>

#include <cstring>

#include "EngineTestUtil.h"
#include "engine3d/main/PrPSPVertexArray.h"

using namespace EngineTest;

// Writes and reads a portable array inside its own record, as a partition does.
class PrPortableArrayHolder : public PrObject {
    PrDeclareRTTI(PrPortableArrayHolder)
public:
    void LoadBinary(PrStream& stream) override {
        PrObject::LoadBinary(stream);
        m_kArray.LoadBinary(stream);
    }
    void StoreBinary(PrStream& stream) override {
        PrObject::StoreBinary(stream);
        m_kArray.StoreBinary(stream);
    }
    static PrObject* CreateObject() { return new PrPortableArrayHolder; }
    PrPSPVertexArray m_kArray;
};

PrImplementRTTI(PrPortableArrayHolder, PrObject);

namespace {

class ExportSwitch {
public:
    explicit ExportSwitch(bool on) { PrPSPVertexArray::SetPortableExport(on); }
    ~ExportSwitch() { PrPSPVertexArray::SetPortableExport(false); }
};

PrSkinPartition::Partition TwoVertexPartition() {
    PrSkinPartition::Partition p;
    p.m_usVertices = 2;
    p.m_usBonesPerVertex = 4;
    p.m_usStrips = 1;
    p.m_bHasVertexMap = true;
    p.m_kVertexMap = {3, 1};
    p.m_bHasWeights = true;
    p.m_kWeights = {1.0f, 0.5f, 0.25f, 0.0f, 0.75f, 0.25f, 0.0f, 0.0f};
    return p;
}

} // namespace

TEST(PortableVertexArray, StridesAndFormatChoice) {
    struct Case {
        uint32_t format, stride;
    };
    for (const Case& c : {Case{0x1FF, 36}, Case{0xC3FF, 40}, Case{0x180, 12}, Case{0x0000, 0}, Case{0x14, 2},
                          Case{0x4400 | 0x180, 12 + 2 * 2}}) {
        EXPECT_EQ(PrPSPVertexArray::GetVertexStride(c.format), c.stride) << std::hex << c.format;
    }
    PrPSPVertexArray a;
    a.ChooseVertexFormat(true, true, true, true, true, 4);
    EXPECT_EQ(a.GetVertexFormat(), 0xC3FFu);
    a.ChooseVertexFormat(true, false, false, false, false, 0);  // a format is kept once chosen
    EXPECT_EQ(a.GetVertexFormat(), 0xC3FFu);
    PrPSPVertexArray b;
    b.ChooseVertexFormat(true, false, false, false, true, 8);  // 8 weights do not fit
    EXPECT_EQ(b.GetVertexFormat(), 0x180u);
    EXPECT_EQ(b.GetScale(0), 1.0f);
}

TEST(PortableVertexArray, ExportSwitchedOffStoresNothing) {
    PrPointer<PrTriShape> quad = MakeQuad("Q");
    PrPointer<PrPortableArrayHolder> holder = new PrPortableArrayHolder;
    EXPECT_TRUE(holder->m_kArray.Build(quad->GetModelData(), PrSkinPartition::Partition{}));  // no vertices
    EXPECT_FALSE(holder->m_kArray.Build(quad->GetModelData(), TwoVertexPartition()));
    EXPECT_EQ(holder->m_kArray.GetVertexCount(), 0u);
    EXPECT_TRUE(holder->m_kArray.HasStrips());
    // Saved: format, no vertices, the strip count, no vertex bytes.
    PrStream::RegisterCreateFunction("PrPortableArrayHolder", &PrPortableArrayHolder::CreateObject);
    const std::vector<char> bytes = Save({holder});
    Bytes tail;
    tail.U32(holder->m_kArray.GetVertexFormat()).U32(0).U32(1).U32(1).U32(0);
    ASSERT_GE(bytes.size(), tail.Size());
    EXPECT_TRUE(std::equal(tail.Get().begin(), tail.Get().end(), bytes.end() - tail.Size()));
    PrStream stream;
    ASSERT_TRUE(Load(stream, bytes)) << stream.GetErrorMessage();
    auto* back = PrObject::CastTo<PrPortableArrayHolder>(stream.GetTopObjectAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_kArray.GetVertexFormat(), holder->m_kArray.GetVertexFormat());
    EXPECT_TRUE(back->m_kArray.HasStrips());
    PrStream::UnregisterCreateFunction("PrPortableArrayHolder");
}

TEST(PortableVertexArray, VertexBytesWithTheExportOn) {
    ExportSwitch on(true);
    PrPointer<PrTriShape> quad = MakeQuad("Q");
    PrGeometryData* data = quad->GetModelData();
    ASSERT_GE(data->GetVertexCount(), 4);
    data->GetVertices()[3] = {1, 2, 3};
    PrPSPVertexArray a;
    ASSERT_TRUE(a.Build(data, TwoVertexPartition()));
    const uint32_t stride = PrPSPVertexArray::GetVertexStride(a.GetVertexFormat());
    ASSERT_EQ(a.GetVertexData().size(), 2u * stride);
    // Weights 1.0, 0.5, 0.25, 0 as 8-bit: 1.0 keeps only its low 8 bits of 128.
    const uint8_t* v0 = a.GetVertexData().data();
    EXPECT_EQ((std::vector<uint8_t>(v0, v0 + 4)), (std::vector<uint8_t>{128, 64, 32, 0}));
    // Position last, from mesh vertex 3 (the vertex map's first entry).
    float position[3];
    std::memcpy(position, v0 + stride - 12, 12);
    EXPECT_EQ((PrPoint3{position[0], position[1], position[2]}), (PrPoint3{1, 2, 3}));
    // A vertex map naming a vertex beyond the mesh is refused.
    PrSkinPartition::Partition bad = TwoVertexPartition();
    bad.m_kVertexMap = {0, 60000};
    PrPSPVertexArray refused;
    EXPECT_FALSE(refused.Build(data, bad));
    EXPECT_EQ(refused.GetVertexCount(), 0u);
}
