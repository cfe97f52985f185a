// Geometry data records of every file version, triangle lookups in lists and
// strips, normals, particle data, object groups, and what damaged or shrunk
// data must never do (read or write past its arrays).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <functional>
#include <tuple>

#include "engine3d/main/PrParticles.h"
#include "engine3d/main/PrSkin.h"
#include "EngineTestUtil.h"

using namespace EngineTest;

namespace {

using Tri = std::array<uint16_t, 3>;

constexpr uint32_t V(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return PrMakeVersion(a, b, c, d); }

// A file of one object of class cls in the form of version v.
std::vector<char> OneObjectFile(uint32_t v, const char* cls, const std::function<void(Bytes&)>& record) {
    Bytes b;
    b.Header(v, 1);
    if (v >= V(5, 0, 0, 1)) b.U16(1).Str(cls).U16(0);
    if (v >= V(5, 0, 0, 6)) b.U32(0);  // no object groups
    if (v < V(5, 0, 0, 1)) b.Str(cls);
    record(b);
    b.U32(1).U32(0);
    return b.Get();
}

// A geometry-data record of two vertices as version v writes it: positions
// (0,0,0) (1,2,3); normals (0,0,i+1), three per vertex when the flags carry
// tangent bits and come before them; bound ((0.5,1,1.5),2); colours 0.25 x i;
// the texture sets of flags with coordinates (i,-i); dirty word 0x4003.
void DataRecord(Bytes& b, uint32_t v, uint16_t flags) {
    auto has = [&](bool on) {
        if (v >= V(4, 1, 0, 0)) b.U8(on ? 1 : 0);
        else b.U32(on ? 1 : 0);
    };
    if (v >= V(5, 0, 0, 6)) b.U32(0);  // group index (object part before 10.1.0.114)
    b.U16(2);
    if (v >= V(10, 0, 1, 16)) b.U8(3).U8(4);
    has(true);
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 3.0f}) b.F32(f);
    const bool flagsFirst = v >= V(10, 0, 0, 2);
    if (flagsFirst) b.U16(flags);
    has(true);
    const int normals = flagsFirst && (flags & 0xF000) ? 6 : 2;
    for (int i = 0; i < normals; ++i) b.F32(0).F32(0).F32(static_cast<float>(i + 1));
    b.F32(0.5f).F32(1).F32(1.5f).F32(2);
    has(true);
    for (int i = 0; i < 8; ++i) b.F32(0.25f * static_cast<float>(i));
    if (v < V(5, 0, 0, 10)) b.U16(flags & 0x3F);
    else if (!flagsFirst) b.U16(flags);
    if (v < V(4, 1, 0, 0)) b.U32(0xDEADBEEF);  // old texture pointer
    for (int i = 0; i < 2 * (flags & 0x3F); ++i) b.F32(static_cast<float>(i)).F32(static_cast<float>(-i));
    if (v >= V(5, 0, 0, 10)) b.U16(0x4003);
}

// Offset of the first object record of a current-version file: after the
// header, the class table, the class index of every object and the group table.
size_t RecordsStart(const std::vector<char>& file) {
    auto u16 = [&](size_t at) { uint16_t x; std::memcpy(&x, file.data() + at, 2); return size_t{x}; };
    auto u32 = [&](size_t at) { uint32_t x; std::memcpy(&x, file.data() + at, 4); return size_t{x}; };
    const size_t objects = u32(44);
    size_t at = 48;
    const size_t classes = u16(at);
    at += 2;
    for (size_t i = 0; i < classes; ++i) at += 4 + u32(at);
    at += 2 * objects;
    return at + 4 + 4 * u32(at);
}

template <class T>
PrPointer<T> LoadOne(const std::vector<char>& file, PrStream& stream) {
    if (!Load(stream, file)) return nullptr;
    return PrObject::CastTo<T>(stream.GetTopObjectAt(0));
}

template <class T>
PrPointer<T> Reload(T* object) {
    PrStream stream;
    EXPECT_TRUE(Load(stream, Save({object}))) << stream.GetErrorMessage();
    return PrObject::CastTo<T>(stream.GetTopObjectAt(0));
}

Tri Triangle(const PrTriBasedGeomData* data, uint16_t i) {
    Tri t{0xFFFF, 0xFFFF, 0xFFFF};
    EXPECT_TRUE(data->GetTriangle(i, t[0], t[1], t[2])) << "triangle " << i;
    return t;
}

PrPoint3* Points(uint16_t n) {
    auto* p = new PrPoint3[n];
    for (uint16_t i = 0; i < n; ++i) p[i] = PrPoint3(static_cast<float>(i), static_cast<float>(i % 3), 0);
    return p;
}

// Strips of lengths 5, 3 and 4 over vertices 0..11.
PrTriStripsData* ThreeStrips() {
    return new PrTriStripsData(12, Points(12), nullptr, nullptr, nullptr, 0, 0, 6, 3, Array<uint16_t>({5, 3, 4}),
                               Array<uint16_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}
const std::vector<Tri> kThreeStripTriangles = {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {5, 6, 7}, {8, 9, 10}, {10, 9, 11}};

} // namespace

TEST(GeometryRecords, EveryVersionPutsTheFieldsWhereItsFilesHaveThem) {
    // Flags 0x1001: one texture set and a tangent bit (normals x3 where the
    // flags come before the normals).
    for (uint32_t v : {V(4, 0, 0, 2), V(5, 0, 0, 1), V(5, 0, 0, 6), V(5, 0, 0, 10), V(10, 0, 0, 1), V(10, 0, 0, 2),
                       V(10, 0, 1, 15), V(10, 0, 1, 16), V(10, 0, 1, 17), V(10, 1, 0, 114), V(10, 2, 0, 0)}) {
        SCOPED_TRACE(testing::Message() << std::hex << v);
        const std::vector<char> file = OneObjectFile(v, "PrTriShapeData", [&](Bytes& b) {
            DataRecord(b, v, 0x1001);
            b.U16(1).U32(3);
            if (v >= V(10, 0, 1, 17)) b.U8(1);
            b.U16(0).U16(1).U16(1);
            b.U16(2).U16(1).U16(1).U16(0);  // shared-normal groups {1} and {}
        });
        PrStream stream;
        PrPointer<PrTriShapeData> data = LoadOne<PrTriShapeData>(file, stream);
        ASSERT_NE(data, nullptr) << stream.GetErrorMessage();
        ASSERT_EQ(data->GetVertexCount(), 2);
        EXPECT_EQ(data->GetVertices()[1], PrPoint3(1, 2, 3));
        EXPECT_EQ(data->GetKeepFlags(), v >= V(10, 0, 1, 16) ? 3 : 0);
        EXPECT_EQ(data->GetCompressFlags(), v >= V(10, 0, 1, 16) ? 4 : 0);
        const bool tangents = v >= V(10, 0, 0, 2);
        EXPECT_EQ(data->GetNormalBinormalTangent(), tangents ? 0x1000 : 0);
        ASSERT_EQ(data->GetNormalCount(), tangents ? 6u : 2u);
        EXPECT_EQ(data->GetNormals()[data->GetNormalCount() - 1].z, static_cast<float>(data->GetNormalCount()));
        EXPECT_EQ(data->GetBound(), (PrBound{{0.5f, 1, 1.5f}, 2}));
        EXPECT_EQ(data->GetColors()[1].a, 1.75f);
        ASSERT_EQ(data->GetTextureSets(), 1);
        EXPECT_EQ(data->GetTextureSet(0)[1], (PrPoint2{1, -1}));
        EXPECT_EQ(data->GetTextureSet(1), nullptr);
        EXPECT_EQ(data->GetDirtyFlags(), v >= V(5, 0, 0, 10) ? 0x4003 : 0);
        EXPECT_EQ(Triangle(data, 0), (Tri{0, 1, 1}));
        EXPECT_EQ(data->GetSharedNormals(), (std::vector<std::vector<uint16_t>>{{1}, {}}));
        // Written back in the current form, it reads back equal.
        PrPointer<PrTriShapeData> again = Reload(data.Get());
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->MatchesObject(data));
    }
}

TEST(GeometryRecords, ShaderAndPriorityBytesByVersion) {
    // A shape linking its data: the has-shader byte from 5.0.0.21, the priority
    // byte from 10.0.1.8 and only with a non-zero user version.
    struct Case {
        uint32_t version, userVersion;
        bool shader, priority;
    };
    for (const Case& c : {Case{V(5, 0, 0, 20), 1, false, false}, Case{V(5, 0, 0, 21), 1, true, false},
                          Case{V(10, 0, 1, 7), 1, true, false}, Case{V(10, 0, 1, 8), 0, true, false},
                          Case{V(10, 0, 1, 8), 1, true, true}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version << " user " << c.userVersion);
        Bytes b;
        b.Header(c.version, 2, c.userVersion).U16(2).Str("PrTriShape").Str("PrTriShapeData").U16(0).U16(1).U32(0);
        b.U32(0).NET("Q").AV().U32(1).U32(0xFFFFFFFFu);
        if (c.shader) b.U8(1).Str("Glow").U32(2);
        if (c.priority) b.U8(9);
        DataRecord(b, c.version, 0);
        b.U16(0).U32(0).U16(0);
        b.U32(1).U32(0);
        PrStream stream;
        PrPointer<PrTriShape> shape = LoadOne<PrTriShape>(b.Get(), stream);
        ASSERT_NE(shape, nullptr) << stream.GetErrorMessage();
        ASSERT_NE(shape->GetModelData(), nullptr);
        EXPECT_EQ(shape->GetModelData()->GetVertexCount(), 2);
        ASSERT_EQ(shape->GetShader() != nullptr, c.shader);
        if (c.shader) {
            EXPECT_EQ(shape->GetShader()->GetName(), "Glow");
            EXPECT_EQ(shape->GetShader()->GetImplementation(), 2u);
        }
        EXPECT_EQ(shape->GetPriority(), c.priority ? 9 : 255);
    }
}

TEST(GeometryRecords, SavingWritesOnlyWhatTheDataHolds) {
    // Texture sets without a texture array, six normals for two vertices
    // (tangent bit), and run-time change bits in the dirty word.
    PrPointer<PrTriShapeData> data =
        new PrTriShapeData(2, Points(2), Array<PrPoint3>({{0, 0, 1}, {0, 0, 2}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 2, 0}}),
                           nullptr, nullptr, 1, 0x1000, 0, nullptr);
    data->MarkAsChanged(0x0F);
    data->SetConsistency(PrGeometryData::STATIC);
    EXPECT_EQ(data->GetDirtyFlags(), 0x400F);
    PrPointer<PrTriShapeData> again = Reload(data.Get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(data->GetDataFlags(), 0x1000);  // the object lost its set count too
    EXPECT_EQ(again->GetDataFlags(), 0x1000);
    EXPECT_EQ(again->GetDirtyFlags(), 0x4000);
    ASSERT_EQ(again->GetNormalCount(), 6u);
    EXPECT_EQ(again->GetNormals()[5], PrPoint3(0, 2, 0));
    EXPECT_EQ(again->GetTriList(), nullptr);
    EXPECT_TRUE(again->MatchesObject(data));

    // Data built with no vertices, or without positions, keeps a zero bound.
    PrPointer<PrGeometryData> none = new PrTriShapeData(0, Points(1), nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
    PrPointer<PrGeometryData> unplaced = new PrTriShapeData(3, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
    EXPECT_EQ(none->GetBound(), PrBound());
    EXPECT_EQ(unplaced->GetBound(), PrBound());

    // Update classes and the default priority.
    EXPECT_EQ(PrGeometryData::MUTABLE, 0x0000);
    EXPECT_EQ(PrGeometryData::STATIC, 0x4000);
    EXPECT_EQ(PrGeometryData::VOLATILE, 0x8000);
    PrPointer<PrTriShape> shape = new PrTriShape(data);
    EXPECT_EQ(shape->GetPriority(), 255);
    EXPECT_EQ(shape->GetActivePlaneMask(), 63u);
}

TEST(GeometryRecords, EmptyListsAndStripsReadNothingMore) {
    // A triangle list of length 0 has no indices (and no list); strip data with
    // 0 strips stops after the strip count. The top-object table right after
    // the record proves nothing more was read.
    for (uint32_t v : {V(10, 0, 1, 16), V(10, 2, 0, 0)}) {
        SCOPED_TRACE(testing::Message() << std::hex << v);
        PrStream shapeStream;
        PrPointer<PrTriShapeData> shape = LoadOne<PrTriShapeData>(
            OneObjectFile(v, "PrTriShapeData", [&](Bytes& b) {
                DataRecord(b, v, 0);
                b.U16(0).U32(0);
                if (v >= V(10, 0, 1, 17)) b.U8(1);
                b.U16(0);
            }),
            shapeStream);
        ASSERT_NE(shape, nullptr) << shapeStream.GetErrorMessage();
        EXPECT_EQ(shape->GetTriList(), nullptr);
        PrStream stripStream;
        PrPointer<PrTriStripsData> strips = LoadOne<PrTriStripsData>(
            OneObjectFile(v, "PrTriStripsData", [&](Bytes& b) { DataRecord(b, v, 0); b.U16(0).U16(0); }), stripStream);
        ASSERT_NE(strips, nullptr) << stripStream.GetErrorMessage();
        EXPECT_EQ(strips->GetStripCount(), 0);
        // Strips written before 10.0.1.17 have no has-points byte.
        PrStream oldStrips;
        PrPointer<PrTriStripsData> two = LoadOne<PrTriStripsData>(
            OneObjectFile(v, "PrTriStripsData",
                          [&](Bytes& b) {
                              DataRecord(b, v, 0);
                              b.U16(1).U16(1).U16(3);
                              if (v >= V(10, 0, 1, 17)) b.U8(1);
                              b.U16(1).U16(0).U16(1);
                          }),
            oldStrips);
        ASSERT_NE(two, nullptr) << oldStrips.GetErrorMessage();
        EXPECT_EQ(Triangle(two, 0), (Tri{1, 0, 1}));
    }
    // Written with 0 strips: the record ends with the triangle and strip counts.
    PrPointer<PrTriStripsData> empty = new PrTriStripsData(1, Points(1), nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                                           nullptr, nullptr);
    const std::vector<char> saved = Save({empty});
    ASSERT_GE(saved.size(), 12u);
    Bytes tail;
    tail.U16(0).U16(0).U32(1).U32(0);
    EXPECT_TRUE(std::equal(tail.Get().begin(), tail.Get().end(), saved.end() - 12));
}

TEST(GeometryRecords, OldFlagsAfterTheNormalsNeverLengthenTheNormals) {
    // Files from 5.0.0.10 to 10.0.0.1 give the flags after the normals, which
    // were read one per vertex: tangent bits there must not make later readers
    // (saving, comparing, normal calculation) walk three times as many.
    PrStream stream;
    PrPointer<PrTriShapeData> data = LoadOne<PrTriShapeData>(
        OneObjectFile(V(10, 0, 0, 1), "PrTriShapeData",
                      [&](Bytes& b) { DataRecord(b, V(10, 0, 0, 1), 0x2001); b.U16(0).U32(0).U16(0); }),
        stream);
    ASSERT_NE(data, nullptr) << stream.GetErrorMessage();
    EXPECT_EQ(data->GetNormalCount(), 2u);
    EXPECT_EQ(data->GetDataFlags(), 0x0001);
    PrPointer<PrTriShapeData> again = Reload(data.Get());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->MatchesObject(data));
}

TEST(GeometryRecords, ShortFilesAndHugeCountsFailAsTruncated) {
    // Every kind of data, every array present; each cut fails the load cleanly.
    PrPointer<PrNode> root = new PrNode;
    root->AttachChild(MakeQuad("Q"));
    root->AttachChild(MakeStrips("S"));
    root->AttachChild(MakeLines("L"));
    auto* dynamic = new PrTriShapeDynamicData(3, Points(3), Array<PrPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}), nullptr,
                                              nullptr, 0, 0, 1, Array<uint16_t>({0, 1, 2}), 3, 1);
    dynamic->SetSharedNormals({{1}, {0, 2}, {}});
    root->AttachChild(new PrTriShape(dynamic));
    root->AttachChild(new PrParticles(new PrParticlesData(2, Points(2), nullptr, nullptr, nullptr, nullptr, nullptr)));
    const std::vector<char> file = Save({root});
    for (size_t cut = RecordsStart(file); cut < file.size(); ++cut) {
        PrStream stream;
        ASSERT_FALSE(stream.LoadBuffer(file.data(), static_cast<uint32_t>(cut))) << cut;
        ASSERT_EQ(stream.GetErrorCode(), PrStream::ERR_TRUNCATED) << cut;
    }

    // Counts far beyond the file are refused before anything is sized from
    // them (counts no 32-bit size can hold are out of range).
    const uint32_t v = PrStream::CURRENT_VERSION;
    const std::vector<std::pair<std::function<void(Bytes&)>, uint32_t>> records = {
        {[](Bytes& b) { b.U32(0).U16(0xFFFF).U8(0).U8(0).U8(1).F32(0); }, PrStream::ERR_TRUNCATED},  // positions
        {[&](Bytes& b) { DataRecord(b, v, 0); b.U16(1).U32(0x7FFFFFFFu).U8(1).U16(0); }, PrStream::ERR_TRUNCATED},
        {[&](Bytes& b) { DataRecord(b, v, 0); b.U16(1).U32(0xFFFFFFFFu).U8(1).U16(0); }, PrStream::ERR_BAD_VALUE},
        {[&](Bytes& b) { DataRecord(b, v, 0); b.U16(0).U32(0).U8(0).U16(0xFFFF).U16(1); }, PrStream::ERR_TRUNCATED},
        {[&](Bytes& b) { DataRecord(b, v, 0); b.U16(0).U32(0).U8(0).U16(1).U16(0xFFFF).U16(0); }, PrStream::ERR_TRUNCATED},
        {[&](Bytes& b) { DataRecord(b, v, 0); b.U16(0).U16(0xFFFF).U16(2); }, PrStream::ERR_TRUNCATED},  // strips
    };
    for (size_t i = 0; i < records.size(); ++i) {
        PrStream stream;
        const char* cls = i + 1 == records.size() ? "PrTriStripsData" : "PrTriShapeData";
        EXPECT_EQ(LoadOne<PrTriBasedGeomData>(OneObjectFile(v, cls, records[i].first), stream), nullptr) << i;
        EXPECT_EQ(stream.GetErrorCode(), records[i].second) << i;
    }
}

TEST(StripLookups, InOrderSkippingAndBackwardsGiveTheSameTriangles) {
    PrPointer<PrTriStripsData> data = ThreeStrips();
    for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(Triangle(data, i), kThreeStripTriangles[i]) << i;
    for (int i = 5; i >= 0; --i) EXPECT_EQ(Triangle(data, static_cast<uint16_t>(i)), kThreeStripTriangles[i]) << i;
    for (uint16_t i : {0, 2, 3, 5, 1, 4}) EXPECT_EQ(Triangle(data, i), kThreeStripTriangles[i]) << i;
    uint16_t a, b, c;
    EXPECT_FALSE(data->GetTriangle(6, a, b, c));

    // Lookups alternating between two strip objects do not mix them up.
    PrPointer<PrTriStrips> other = MakeStrips("other");
    const std::vector<Tri> otherTriangles = {{0, 1, 2}, {2, 1, 3}, {1, 4, 3}};
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Triangle(data, i), kThreeStripTriangles[i]);
        EXPECT_EQ(Triangle(other->GetStripsData(), i), otherTriangles[i]);
    }
}

TEST(StripLookups, NewStripsAndReusedDataIDsNeverContinueAStaleWalk) {
    // Replacing the strips forgets the walk: triangle 2 right after 1 comes
    // from the new strips (lengths 4 and 6, same index total).
    PrPointer<PrTriStripsData> data = ThreeStrips();
    EXPECT_EQ(Triangle(data, 0), kThreeStripTriangles[0]);
    EXPECT_EQ(Triangle(data, 1), kThreeStripTriangles[1]);
    data->ReplaceStrips(2, Array<uint16_t>({4, 6}), Array<uint16_t>({11, 10, 9, 8, 0, 1, 2, 3, 4, 5}));
    const std::vector<Tri> replaced = {{11, 10, 9}, {9, 10, 8}, {0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {4, 3, 5}};
    EXPECT_EQ(Triangle(data, 2), replaced[2]);
    EXPECT_EQ(Triangle(data, 3), replaced[3]);
    EXPECT_EQ(Triangle(data, 0), replaced[0]);

    // Data ids are 16 bits and repeat. Strip data destroyed in mid-walk, then
    // new strip data carrying the same id, answers from its own strips.
    PrPointer<PrTriStripsData> first = ThreeStrips();
    const uint16_t id = first->GetID();
    EXPECT_EQ(Triangle(first, 0), kThreeStripTriangles[0]);
    first = nullptr;
    for (uint32_t i = 0; i < 65535; ++i) PrPointer<PrTriShapeData> filler = new PrTriShapeData;
    PrPointer<PrTriStripsData> second = new PrTriStripsData(
        6, Points(6), nullptr, nullptr, nullptr, 0, 0, 4, 1, Array<uint16_t>({6}), Array<uint16_t>({5, 4, 3, 2, 1, 0}));
    ASSERT_EQ(second->GetID(), id);
    EXPECT_EQ(Triangle(second, 1), (Tri{3, 4, 2}));
}

TEST(IndexLayouts, ListsActiveTrianglesAndStrips) {
    PrPointer<PrTriShape> quad = MakeQuad("Q");
    auto layout = [](const PrTriBasedGeomData* data) {
        uint16_t strips = 99;
        const uint16_t* lengths = nullptr;
        const uint16_t* indices = nullptr;
        uint32_t count = 0;
        data->GetIndexLayout(strips, lengths, indices, count);
        return std::make_tuple(strips, lengths, indices, count);
    };
    const PrTriShapeData* shape = quad->GetShapeData();
    EXPECT_EQ(layout(shape), std::make_tuple(uint16_t{0}, static_cast<const uint16_t*>(nullptr),
                                             static_cast<const uint16_t*>(shape->GetTriList()), 6u));

    PrPointer<PrTriShapeDynamicData> dynamic = new PrTriShapeDynamicData(
        4, Points(4), nullptr, nullptr, nullptr, 0, 0, 2, Array<uint16_t>({0, 1, 2, 0, 2, 3}), 4, 1);
    EXPECT_EQ(std::get<3>(layout(dynamic)), 3u);
    dynamic->SetActiveTriangleCount(7);  // stored as given, never handed out beyond the list
    EXPECT_EQ(std::get<3>(layout(dynamic)), 6u);

    PrPointer<PrTriStripsData> strips = ThreeStrips();
    auto [count, lengths, indices, total] = layout(strips);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(lengths, strips->GetStripLengths());
    EXPECT_EQ(indices, strips->GetStripLists());
    EXPECT_EQ(total, 12u);
}

TEST(Normals, FacesGroupsStripsAndShrunkDynamicData) {
    // Triangle (0, 1, 2) faces +z; (0, 1, 3) has no area and adds nothing, so
    // vertex 3 keeps a zero normal unless a shared-normal group names it.
    auto makeShape = [] {
        return new PrTriShapeData(4, Array<PrPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}}), nullptr, nullptr,
                                  nullptr, 0, 0, 2, Array<uint16_t>({0, 1, 2, 0, 1, 3}));
    };
    PrPointer<PrTriShapeData> plain = makeShape();
    plain->CalculateNormals();
    EXPECT_NEAR(plain->GetNormals()[0].z, 1.0f, 1e-3);
    EXPECT_EQ(plain->GetNormals()[3], PrPoint3::ZERO);
    EXPECT_EQ(plain->GetDirtyFlags() & 0x0FFF, PrGeometryData::NORMAL_MASK);
    PrPointer<PrTriShapeData> grouped = makeShape();
    grouped->SetSharedNormals({{3}, {}, {}, {0}});
    grouped->CalculateNormals();
    EXPECT_NEAR(grouped->GetNormals()[3].z, 1.0f, 1e-3);

    // Strip faces alternate their winding, so a flat strip faces one way.
    PrPointer<PrTriStrips> strips = MakeStrips("S");
    strips->CalculateNormals();
    for (uint16_t i = 0; i < 5; ++i) EXPECT_NEAR(strips->GetModelData()->GetNormals()[i].z, 1.0f, 1e-3) << i;

    // The bound of dynamic data covers its active vertices, never more than it has.
    PrPointer<PrTriShapeDynamicData> partly = new PrTriShapeDynamicData(
        3, Array<PrPoint3>({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}}), nullptr, nullptr, nullptr, 0, 0, 0, nullptr, 2, 0);
    EXPECT_EQ(partly->GetBound(), (PrBound{{1, 0, 0}, 1}));
    PrPointer<PrTriShapeDynamicData> over = new PrTriShapeDynamicData(
        2, Array<PrPoint3>({{0, 0, 0}, {2, 0, 0}}), nullptr, nullptr, nullptr, 0, 0, 0, nullptr, 9, 0);
    EXPECT_EQ(over->GetBound(), (PrBound{{1, 0, 0}, 1}));
    EXPECT_EQ(over->GetActiveVertexCount(), 2);

    // Dynamic data whose arrays shrank below its active counts works on what is
    // there and still saves a file that loads.
    PrPointer<PrTriShapeDynamicData> dynamic = new PrTriShapeDynamicData(
        4, Points(4), nullptr, nullptr, nullptr, 0, 0, 2, Array<uint16_t>({0, 1, 2, 0, 2, 3}), 4, 2);
    dynamic->ReplaceData(3, Array<PrPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr, nullptr, 0, 0);
    dynamic->ReplaceTriangles(1, Array<uint16_t>({0, 1, 2}));
    EXPECT_EQ(dynamic->GetActiveVertexCount(), 3);
    EXPECT_EQ(dynamic->GetActiveTriangleCount(), 1);
    dynamic->CalculateNormals();
    EXPECT_NEAR(dynamic->GetNormals()[2].z, 1.0f, 1e-3);
    PrPointer<PrTriShapeDynamicData> again = Reload(dynamic.Get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetActiveVertexCount(), 3);
    EXPECT_EQ(again->GetActiveTriangleCount(), 1);
}

TEST(GeometryUpdates, TransformsBoundsAndUpdateClasses) {
    // Baked on the left, the change happens in the parent's space: every vertex
    // ends where the rotation and translation put its old world position.
    PrPointer<PrTriShape> quad = MakeQuad("Q");
    quad->SetTranslate(PrPoint3(1, 2, 3));
    PrMatrix3 local;
    local.MakeZRotation(0.5f);
    quad->SetRotate(local);
    quad->SetScale(2);
    PrMatrix3 r;
    r.MakeXRotation(0.25f);
    const PrPoint3 t(0, 5, -1);
    const PrTransform& l = quad->GetLocalTransform();
    auto world = [&](const PrPoint3& v) { return l.m_Translate + l.m_Rotate * v * l.m_fScale; };
    std::vector<PrPoint3> expected;
    for (uint16_t i = 0; i < 4; ++i) expected.push_back(r * world(quad->GetModelData()->GetVertices()[i]) + t);
    quad->ApplyTransform(r, t, true);
    for (uint16_t i = 0; i < 4; ++i) {
        const PrPoint3 got = world(quad->GetModelData()->GetVertices()[i]);
        EXPECT_NEAR(got.x, expected[i].x, 1e-4);
        EXPECT_NEAR(got.y, expected[i].y, 1e-4);
        EXPECT_NEAR(got.z, expected[i].z, 1e-4);
    }
    // A zero scale cannot take the change; the vertices stay finite and put.
    PrPointer<PrTriShape> flat = MakeQuad("F");
    flat->SetScale(0);
    flat->ApplyTransform(r, t, true);
    EXPECT_EQ(flat->GetModelData()->GetVertices()[1], PrPoint3(1, 0, 0));

    // A NaN bound gives an empty world bound at the origin.
    quad->GetModelData()->SetBound(PrBound{{1, 1, 1}, std::nanf("")});
    quad->Update(0);
    EXPECT_EQ(quad->GetWorldBound(), PrBound());

    // Update classes: static, volatile without a partition, volatile without
    // device skinning when software skinning is asked for; particles always
    // volatile.
    PrPointer<PrRecordingRenderer> renderer = new PrRecordingRenderer;
    PrPointer<PrTriShape> skinned = MakeQuad("K");
    EXPECT_EQ(skinned->SetConsistency(false)->GetConsistency(), PrGeometryData::STATIC);
    PrPointer<PrSkinInstance> skin = new PrSkinInstance;
    skinned->SetSkinInstance(skin);
    EXPECT_EQ(skinned->SetConsistency(true)->GetConsistency(), PrGeometryData::VOLATILE);
    skin->SetSkinPartition(new PrSkinPartition);
    EXPECT_EQ(skinned->SetConsistency(true)->GetConsistency(), PrGeometryData::STATIC);
    EXPECT_EQ(skinned->SetConsistency(false)->GetConsistency(), PrGeometryData::VOLATILE);
    renderer->m_uiFlags = PR_CAPS_HARDWARESKINNING;
    EXPECT_EQ(skinned->SetConsistency(false)->GetConsistency(), PrGeometryData::STATIC);
    PrPointer<PrParticles> particles =
        new PrParticles(new PrParticlesData(1, Points(1), nullptr, nullptr, nullptr, nullptr, nullptr));
    particles->GetModelData()->SetConsistency(PrGeometryData::STATIC);
    EXPECT_EQ(particles->SetConsistency(true)->GetConsistency(), PrGeometryData::VOLATILE);
    skinned = nullptr;
    particles = nullptr;
    renderer = nullptr;
}

TEST(VertexArrays, StayForPickingAndSavingUnlessReleasedOnPurpose) {
    // The finishing hook keeps the CPU arrays; it answers whether the shape is
    // drawn through skin partitions.
    PrPointer<PrTriShape> quad = MakeQuad("Q");
    EXPECT_FALSE(quad->ReleaseSkinnedVertexData());
    PrPointer<PrSkinInstance> skin = new PrSkinInstance;
    skin->SetSkinPartition(new PrSkinPartition);
    quad->SetSkinInstance(skin);
    EXPECT_TRUE(quad->ReleaseSkinnedVertexData());
    ASSERT_NE(quad->GetModelData()->GetVertices(), nullptr);
    EXPECT_EQ(quad->GetModelData()->GetVertexCount(), 4);
    PrPointer<PrTriShapeData> saved = Reload(quad->GetShapeData());
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->MatchesObject(quad->GetModelData()));

    // Released on purpose: plain data drops its arrays, strips their strips
    // too; dynamic data keeps everything.
    PrPointer<PrTriShape> released = MakeQuad("A");
    PrTriShapeData* shape = released->GetShapeData();
    shape->ReleaseVertexArrays();
    EXPECT_EQ(shape->GetVertexCount(), 0);
    EXPECT_EQ(shape->GetVertices(), nullptr);
    EXPECT_EQ(shape->GetNormals(), nullptr);
    EXPECT_EQ(shape->GetColors(), nullptr);
    EXPECT_EQ(shape->GetTextures(), nullptr);
    PrPointer<PrTriStripsData> strips = ThreeStrips();
    strips->ReleaseVertexArrays();
    EXPECT_EQ(strips->GetStripCount(), 0);
    EXPECT_EQ(strips->GetStripLists(), nullptr);
    PrPointer<PrTriShapeDynamicData> dynamic = new PrTriShapeDynamicData(
        3, Points(3), nullptr, nullptr, nullptr, 0, 0, 1, Array<uint16_t>({0, 1, 2}), 3, 1);
    dynamic->ReleaseVertexArrays();
    EXPECT_EQ(dynamic->GetVertexCount(), 3);
    EXPECT_NE(dynamic->GetVertices(), nullptr);
}

TEST(ObjectGroups, SharedBlockGoesWithItsLastArrayInEitherOrder) {
    // A quad (positions, normals, colours, texture coordinates) and strips
    // (positions, lengths, indices) saved in one group load carved from it.
    for (bool quadFirst : {true, false}) {
        SCOPED_TRACE(quadFirst);
        PrPointer<PrObjectGroup> group = new PrObjectGroup;
        PrPointer<PrTriShape> quad = MakeQuad("Q");
        PrPointer<PrTriStrips> strips = MakeStrips("S");
        quad->GetModelData()->SetObjectGroup(group);
        strips->GetModelData()->SetObjectGroup(group);
        PrStream stream;
        ASSERT_TRUE(Load(stream, Save({quad, strips}))) << stream.GetErrorMessage();
        PrPointer<PrTriShape> q = PrObject::CastTo<PrTriShape>(stream.GetTopObjectAt(0));
        PrPointer<PrTriStrips> s = PrObject::CastTo<PrTriStrips>(stream.GetTopObjectAt(1));
        stream.RemoveAllTopObjects();
        ASSERT_TRUE(q && s);
        PrPointer<PrObjectGroup> loaded = q->GetModelData()->GetObjectGroup();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(s->GetModelData()->GetObjectGroup(), loaded);
        EXPECT_EQ(loaded->GetUseCount(), 7u);
        EXPECT_EQ(loaded->GetUsed(), loaded->GetSize());
        EXPECT_EQ(loaded->GetSize(), quad->GetModelData()->GetGroupBlockSize() +
                                         strips->GetModelData()->GetGroupBlockSize());
        EXPECT_TRUE(q->MatchesObject(quad));
        EXPECT_TRUE(s->MatchesObject(strips));
        if (quadFirst) q = nullptr;
        else s = nullptr;
        EXPECT_EQ(loaded->GetUseCount(), quadFirst ? 3u : 4u);
        q = nullptr;
        s = nullptr;
        EXPECT_EQ(loaded->GetUseCount(), 0u);
    }
}

TEST(Particles, OldRecordsOfEveryForm) {
    struct Case {
        uint32_t version;
        const char* cls;
        bool rotations;       // the record carries rotations (else identities)
        float radius1;        // radius of particle 1 as read
        bool volatileAfter;   // update class forced to volatile
    };
    const Case cases[] = {
        {V(4, 1, 0, 6), "PrRotatingParticlesData", true, 2.5f, true},
        {V(5, 0, 0, 7), "PrParticlesData", false, 2.5f, true},
        {V(5, 0, 0, 8), "PrAutoNormalParticlesData", true, 2.5f, true},
        {V(10, 0, 1, 13), "PrParticlesData", true, 3.0f, true},
        {V(10, 0, 1, 16), "PrRotatingParticlesData", true, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        const uint32_t v = c.version;
        const bool rotating = std::string(c.cls) == "PrRotatingParticlesData";
        PrStream stream;
        PrPointer<PrParticlesData> data = LoadOne<PrParticlesData>(
            OneObjectFile(v, c.cls,
                          [&](Bytes& b) {
                              DataRecord(b, v, 0);
                              if (v < V(4, 1, 0, 7)) b.U16(7);
                              if (v >= V(10, 0, 1, 13)) b.U8(1).F32(2).F32(3);
                              else b.F32(2.5f);
                              b.U16(1);
                              if (v >= V(4, 1, 0, 7)) b.U8(0);
                              else b.U32(0);  // no sizes
                              if (rotating) b.U8(0);  // rotations marked absent
                              else if (v >= V(5, 0, 0, 8)) b.U8(1).F32(0).F32(1).F32(0).F32(0).F32(0).F32(0).F32(1).F32(0);
                          }),
            stream);
        ASSERT_NE(data, nullptr) << stream.GetErrorMessage();
        EXPECT_EQ(data->GetRadii()[1], c.radius1);
        EXPECT_EQ(data->GetSizes()[1], 1.0f);
        EXPECT_EQ(data->GetActiveVertexCount(), 1);
        ASSERT_NE(data->GetRotations(), nullptr);
        EXPECT_EQ(data->GetRotations()[1], c.rotations && !rotating ? PrQuaternion(0, 0, 1, 0) : PrQuaternion());
        EXPECT_EQ(data->GetConsistency(), c.volatileAfter ? PrGeometryData::VOLATILE : PrGeometryData::STATIC);
        PrPointer<PrParticlesData> again = Reload(data.Get());
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->MatchesObject(data));
    }
}

TEST(Particles, RemovalAndShrunkArraysStayInRange) {
    PrPointer<PrParticlesData> data = new PrParticlesData(3, Points(3), nullptr, nullptr, Array<float>({1, 2, 3}),
                                                          nullptr, nullptr);
    // Removing the last live particle only lowers the count.
    data->RemoveParticle(2);
    EXPECT_EQ(data->GetActiveVertexCount(), 2);
    EXPECT_EQ(data->GetVertices()[2], PrPoint3(2, 2, 0));
    EXPECT_EQ(data->GetRadii()[2], 3.0f);
    data->RemoveParticle(5);  // not live: nothing
    EXPECT_EQ(data->GetActiveVertexCount(), 2);
    // Arrays replaced by shorter ones: the live count follows them down.
    data->ReplaceData(1, Points(1), nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(data->GetActiveVertexCount(), 1);
    data->RemoveParticle(1);
    EXPECT_EQ(data->GetActiveVertexCount(), 1);
    PrPointer<PrParticlesData> again = Reload(data.Get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetActiveVertexCount(), 1);
    data->RemoveParticle(0);
    EXPECT_EQ(data->GetActiveVertexCount(), 0);

    // Mesh particles: always updated with their transforms; the container's
    // subtree is never rigid.
    PrPointer<PrParticleMeshesData> meshes = new PrParticleMeshesData;
    meshes->GetContainerNode()->AttachChild(MakeQuad("m"));
    PrPointer<PrParticleMeshes> particles = new PrParticleMeshes(meshes);
    bool selective = false, rigid = true;
    particles->SetSelectiveUpdateFlags(selective, false, rigid);
    EXPECT_TRUE(selective);
    EXPECT_FALSE(rigid);
    EXPECT_TRUE(particles->GetFlags() & PrAVObject::SELECTIVE_XFORMS_MASK);
    EXPECT_FALSE(meshes->GetContainerNode()->GetFlags() & PrAVObject::SELECTIVE_RIGID_MASK);

    // The container takes the world rotation and translation, and the world
    // scale only when it is not negative.
    for (float scale : {3.0f, -2.0f}) {
        PrTransform local;
        local.MakeIdentity();
        local.m_Translate = PrPoint3(1, 2, 3);
        local.m_fScale = scale;
        particles->SetLocalTransform(local);
        particles->Update(0.5f);
        const PrNode* container = meshes->GetContainerNode();
        EXPECT_EQ(container->GetTranslate(), PrPoint3(1, 2, 3));
        EXPECT_EQ(container->GetScale(), 3.0f) << scale;
    }
}

namespace {

// The lines of an object's debug strings from the heading of first on; an
// expected line ending in '*' matches any line starting with what precedes it.
void ExpectDebugLines(const PrObject* object, const char* first, const std::vector<std::string>& expected) {
    PrDebugStrings strings;
    object->ListDebugStrings(strings);
    auto at = std::find(strings.begin(), strings.end(), std::string("--- ") + first + " ---");
    ASSERT_NE(at, strings.end()) << first;
    ASSERT_EQ(static_cast<size_t>(strings.end() - at), expected.size()) << first;
    for (const std::string& line : expected) {
        if (line.back() == '*') EXPECT_EQ(at->substr(0, line.size() - 1), line.substr(0, line.size() - 1));
        else EXPECT_EQ(*at, line);
        ++at;
    }
}

} // namespace

TEST(GeometryDebugStrings, EveryClassAddsItsHeadingAndFields) {
    PrPointer<PrTriShapeDynamicData> dynamic = new PrTriShapeDynamicData(
        3, Points(3), nullptr, nullptr, nullptr, 2, 0x1000, 1, Array<uint16_t>({0, 1, 2}), 3, 1);
    dynamic->SetKeepFlags(5);
    ExpectDebugLines(dynamic, "PrGeometryData",
                     {"--- PrGeometryData ---", "m_usVertices = 3", "m_pkVertex = *", "m_pkNormal = *",
                      "NormalBinormalTangent = 4096", "m_kBound*", "m_pkColor = *", "Num Texture Sets = 2",
                      "m_pkTexture = *", "m_usDirtyFlags = 0", "m_ucKeepFlags = 5", "m_ucCompressFlags = 0",
                      "--- PrTriBasedGeomData ---", "m_usTriangles = 1", "--- PrTriShapeData ---",
                      "m_uiTriListLength = 3", "m_pusTriList = *", "--- PrTriShapeDynamicData ---",
                      "m_usActiveVertices = 3", "m_usActiveTriangles = 1"});
    PrPointer<PrTriStrips> strips = MakeStrips("S");
    ExpectDebugLines(strips->GetModelData(), "PrTriStripsData",
                     {"--- PrTriStripsData ---", "m_usStrips = 2", "m_pusStripLengths = *", "m_pusStripLists = *"});
    ExpectDebugLines(strips, "PrGeometry",
                     {"--- PrGeometry ---", "Priority = 255", "--- PrTriBasedGeom ---", "--- PrTriStrips ---"});
    PrPointer<PrLines> lines = MakeLines("L");
    ExpectDebugLines(lines->GetModelData(), "PrLinesData", {"--- PrLinesData ---", "m_pkFlags = *"});
    ExpectDebugLines(lines, "PrGeometry", {"--- PrGeometry ---", "Priority = 255", "--- PrLines ---"});
    PrPointer<PrParticleMeshes> meshes = new PrParticleMeshes(new PrParticleMeshesData);
    ExpectDebugLines(meshes->GetModelData(), "PrParticlesData",
                     {"--- PrParticlesData ---", "m_pfRadii = *", "m_usActive = 0", "m_pfSizes = *",
                      "--- PrParticleMeshesData ---"});
    ExpectDebugLines(meshes, "PrGeometry",
                     {"--- PrGeometry ---", "Priority = 255", "--- PrParticles ---", "--- PrParticleMeshes ---"});
}
