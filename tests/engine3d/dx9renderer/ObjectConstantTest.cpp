// Object-bound constants: a shader gathers the extra data its constant maps'
// object entries read into the geometry's "__PRISM_SCMData".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/dx9renderer/PrD3DObjectConstants.h"
#include "engine3d/dx9renderer/PrD3DShader.h"
#include "engine3d/main/PrTriShape.h"

namespace {

class EntryMap : public PrD3DConstantMap {
public:
    struct Entry {
        std::string key;
        uint32_t flags;
        uint32_t reg;
    };
    explicit EntryMap(std::vector<Entry> entries) : m_kEntries(std::move(entries)) {}
    bool SetShaderConstants(PrD3DShaderProgram*, const PrD3DDrawContext&, uint32_t, bool) override { return true; }
    uint32_t GetEntryCount() const override { return static_cast<uint32_t>(m_kEntries.size()); }
    const char* GetEntryKey(uint32_t i) const override { return m_kEntries[i].key.c_str(); }
    uint32_t GetEntryFlags(uint32_t i) const override { return m_kEntries[i].flags; }
    uint32_t GetEntryRegister(uint32_t i) const override { return m_kEntries[i].reg; }

private:
    std::vector<Entry> m_kEntries;
};

constexpr uint32_t OBJECT = 0x30000000, GLOBAL = 0x10000000;

PrPointer<PrTriShape> MakeTriangle() {
    auto* v = new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    auto* t = new uint16_t[3]{0, 1, 2};
    return new PrTriShape(3, v, nullptr, nullptr, nullptr, 0, 0, 1, t);
}

PrD3DSCMExtraData* ScmOf(PrGeometry* geometry) {
    return PrObject::CastTo<PrD3DSCMExtraData>(geometry->GetExtraData(PrSCMExtraData::DEFAULT_NAME));
}

} // namespace

TEST(ObjectConstants, ObjectEntriesGatherTheGeometrysExtraDataPerPass) {
    const uint32_t liveBefore = PrD3DObjectConstantTable::GetLiveCount();
    PrPointer<PrTriShape> shape = MakeTriangle();
    PrPointer<PrExtraData> tint = new PrFloatExtraData(0.5f);
    shape->AddExtraData("Tint", tint);
    shape->AddExtraData("Glow", new PrFloatExtraData(2.0f));

    PrPointer<PrD3DShader> shader = new PrD3DShader;
    // Global vertex map: one object entry, one not bound to objects.
    shader->SetGlobalConstantMaps(nullptr, new EntryMap({{"Tint", OBJECT, 4}, {"Glow", GLOBAL, 9}}));
    for (int p = 0; p < 2; ++p) {
        PrD3DHandle<PrD3DPass> pass(PrD3DPass::Create());
        pass->Release();
        if (p == 1) pass->SetPixelConstantMap(new EntryMap({{"Glow", OBJECT, 2}, {"Missing", OBJECT, 3}}));
        shader->AppendPass(pass.Get());
    }
    ASSERT_TRUE(shader->SetupGeometry(shape));
    PrD3DSCMExtraData* scm = ScmOf(shape);
    ASSERT_NE(scm, nullptr);
    // Room for the global entry on both passes and both pixel entries.
    EXPECT_EQ(scm->GetCapacity(PrD3DSCMExtraData::VERTEX_LIST), 2u);
    EXPECT_EQ(scm->GetCapacity(PrD3DSCMExtraData::PIXEL_LIST), 2u);
    ASSERT_EQ(scm->GetCount(PrD3DSCMExtraData::VERTEX_LIST), 2u);
    ASSERT_EQ(scm->GetCount(PrD3DSCMExtraData::PIXEL_LIST), 1u);  // "Missing" is not on the geometry
    EXPECT_EQ(scm->GetEntry(PrD3DSCMExtraData::VERTEX_LIST, 0).m_uiFirst, 0xFF0004u);
    EXPECT_EQ(scm->GetObject(PrD3DSCMExtraData::VERTEX_LIST, 1), tint.Get());
    EXPECT_EQ(scm->GetEntry(PrD3DSCMExtraData::PIXEL_LIST, 0).m_uiFirst, 0xFF0002u);
    EXPECT_EQ(scm->GetObject(PrD3DSCMExtraData::PIXEL_LIST, 0), shape->GetExtraData("Glow"));
    EXPECT_EQ(PrD3DObjectConstantTable::GetLiveCount(), liveBefore + 3);

    // Set up again: the old data goes (its handles with it), a new one comes.
    ASSERT_TRUE(shader->SetupGeometry(shape));
    EXPECT_NE(ScmOf(shape), nullptr);
    EXPECT_EQ(PrD3DObjectConstantTable::GetLiveCount(), liveBefore + 3);
    shape->RemoveExtraData(PrSCMExtraData::DEFAULT_NAME);
    EXPECT_EQ(PrD3DObjectConstantTable::GetLiveCount(), liveBefore);
}

TEST(ObjectConstants, MapsWithoutObjectEntriesAttachNothingAndReleaseTheOldData) {
    PrPointer<PrTriShape> shape = MakeTriangle();
    shape->AddExtraData("Tint", new PrFloatExtraData(0.5f));
    PrPointer<PrD3DShader> withObjects = new PrD3DShader;
    withObjects->SetGlobalConstantMaps(new EntryMap({{"Tint", OBJECT, 1}}), nullptr);
    PrD3DHandle<PrD3DPass> pass(PrD3DPass::Create());
    pass->Release();
    withObjects->AppendPass(pass.Get());
    ASSERT_TRUE(withObjects->SetupGeometry(shape));
    ASSERT_NE(ScmOf(shape), nullptr);

    PrPointer<PrD3DShader> plain = new PrD3DShader;
    plain->SetGlobalConstantMaps(new EntryMap({{"Tint", GLOBAL, 1}}), nullptr);
    plain->AppendPass(pass.Get());
    ASSERT_TRUE(plain->SetupGeometry(shape));
    EXPECT_EQ(shape->GetExtraData(PrSCMExtraData::DEFAULT_NAME), nullptr);
    EXPECT_NE(shape->GetExtraData("Tint"), nullptr);
}

TEST(ObjectConstants, HandlesAreNeverZeroAndSlotsAreReused) {
    PrPointer<PrExtraData> a = new PrFloatExtraData(1.0f);
    EXPECT_EQ(PrD3DObjectConstantTable::Add(nullptr), 0u);
    const uint32_t h = PrD3DObjectConstantTable::Add(a);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(PrD3DObjectConstantTable::Get(h), a.Get());
    PrD3DObjectConstantTable::Remove(h);
    EXPECT_EQ(PrD3DObjectConstantTable::Get(h), nullptr);
    PrD3DObjectConstantTable::Remove(h);  // twice: nothing
    EXPECT_EQ(PrD3DObjectConstantTable::Get(0), nullptr);
    EXPECT_EQ(PrD3DObjectConstantTable::Get(0xFFFFFFFFu), nullptr);
    const uint32_t again = PrD3DObjectConstantTable::Add(a);
    EXPECT_EQ(again, h);
    PrD3DObjectConstantTable::Remove(again);
}
