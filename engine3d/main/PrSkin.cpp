#include "engine3d/main/PrSkin.h"

#include <algorithm>
#include <unordered_map>

#include "Sdk/Common/Output.h"

#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTriShape.h"

PrImplementRTTI(PrSkinData, PrObject);
PrImplementRTTI(PrSkinPartition, PrObject);
PrImplementRTTI(PrSkinInstance, PrObject);

namespace {

void ReadTransform(PrStream& stream, PrTransform& t) {
    stream.ReadMatrix3(t.m_Rotate);
    stream.ReadPoint3(t.m_Translate);
    stream.ReadValue(t.m_fScale);
}

void WriteTransform(PrStream& stream, PrTransform& t) {
    t.m_Rotate.SnapToZero();
    stream.WriteMatrix3(t.m_Rotate);
    stream.WritePoint3(t.m_Translate);
    stream.WriteValue(t.m_fScale);
}

} // namespace

// ---------------------------------------------------------------------------
// Skin data

PrObject* PrSkinData::CreateObject() { return new PrSkinData; }

PrSkinData::PrSkinData() { m_kRootParentToSkin.MakeIdentity(); }

PrSkinData::PrSkinData(std::vector<BoneData> bones, const PrTransform& rootParentToSkin, const PrPoint3* positions,
                       uint32_t vertexCount)
    : m_kRootParentToSkin(rootParentToSkin), m_kBones(std::move(bones)) {
    for (BoneData& bone : m_kBones) bone.m_usVerts = static_cast<uint16_t>(bone.m_kWeights.size());
    ComputeBoneBounds(positions, vertexCount);
}

PrSkinData::~PrSkinData() = default;

PrSkinPartition* PrSkinData::GetOldPartition() const { return static_cast<PrSkinPartition*>(m_spOldPartition.Get()); }

void PrSkinData::TakeOldPartition(PrPointer<PrSkinPartition>& out) {
    out = GetOldPartition();
    m_spOldPartition = nullptr;
}

void PrSkinData::ComputeBoneBounds(const PrPoint3* positions, uint32_t vertexCount) {
    if (!positions) return;
    for (BoneData& bone : m_kBones) {
        std::vector<PrPoint3> points;
        for (const Weight& w : bone.m_kWeights)
            if (w.m_usVertex < vertexCount) points.push_back(positions[w.m_usVertex]);
        PrBound bound;
        bound.ComputeFromPoints(static_cast<uint32_t>(points.size()), points.data());
        bone.m_kBound.Update(bound, bone.m_kSkinToBone);
    }
}

void PrSkinData::MergeDuplicateWeights() {
    for (BoneData& bone : m_kBones) {
        std::stable_sort(bone.m_kWeights.begin(), bone.m_kWeights.end(),
                         [](const Weight& a, const Weight& b) { return a.m_usVertex < b.m_usVertex; });
        std::vector<Weight> merged;
        for (const Weight& w : bone.m_kWeights) {
            if (!merged.empty() && merged.back().m_usVertex == w.m_usVertex)
                merged.back().m_fWeight += w.m_fWeight;
            else
                merged.push_back(w);
        }
        bone.m_kWeights = std::move(merged);
        bone.m_usVerts = static_cast<uint16_t>(bone.m_kWeights.size());
    }
}

void PrSkinData::FreeVertexWeights() {
    for (BoneData& bone : m_kBones) {
        bone.m_kWeights.clear();
        bone.m_bHasWeights = false;
    }
}

void PrSkinData::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    ReadTransform(stream, m_kRootParentToSkin);
    uint32_t count = 0;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, 17 * 4 + 2)) return;
    if (v >= PR_VERSION(4, 0, 0, 1) && v <= PR_VERSION(10, 1, 0, 100)) stream.ReadLinkID();
    bool hasWeights = true;
    if (v >= PR_VERSION(4, 1, 0, 13)) stream.ReadBool(hasWeights);
    m_kBones.assign(count, {});
    for (BoneData& bone : m_kBones) {
        ReadTransform(stream, bone.m_kSkinToBone);
        stream.ReadPoint3(bone.m_kBound.m_kCenter);
        stream.ReadValue(bone.m_kBound.m_fRadius);
        stream.ReadValue(bone.m_usVerts);
        bone.m_bHasWeights = hasWeights;
        if (!hasWeights) continue;
        if (!stream.CheckBytes(bone.m_usVerts, 6)) return;
        bone.m_kWeights.resize(bone.m_usVerts);
        for (Weight& w : bone.m_kWeights) {
            stream.ReadValue(w.m_usVertex);
            stream.ReadValue(w.m_fWeight);
        }
        if (stream.HasFailed()) return;
    }
    if (v == PR_VERSION(4, 1, 0, 9)) {
        uint8_t dropped = 0;
        stream.ReadValue(dropped);
    }
}

void PrSkinData::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    const uint32_t v = stream.GetFileVersion();
    if (v >= PR_VERSION(4, 0, 0, 1) && v <= PR_VERSION(10, 1, 0, 100))
        m_spOldPartition = stream.GetNextLinkAs<PrSkinPartition>();
}

bool PrSkinData::RegisterStreamables(PrStream& stream) { return PrObject::RegisterStreamables(stream); }

void PrSkinData::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    WriteTransform(stream, m_kRootParentToSkin);
    stream.WriteValue(GetBoneCount());
    // Weights are written when any bone has them; a bone without them then
    // writes an empty list instead of a count with nothing behind it.
    bool hasWeights = false;
    for (const BoneData& bone : m_kBones) hasWeights = hasWeights || bone.m_bHasWeights;
    stream.WriteBool(hasWeights);
    for (BoneData& bone : m_kBones) {
        WriteTransform(stream, bone.m_kSkinToBone);
        stream.WritePoint3(bone.m_kBound.m_kCenter);
        stream.WriteValue(bone.m_kBound.m_fRadius);
        if (!hasWeights) {
            stream.WriteValue(bone.m_usVerts);
            continue;
        }
        const uint16_t count = bone.m_bHasWeights ? static_cast<uint16_t>(bone.m_kWeights.size()) : 0;
        stream.WriteValue(count);
        for (uint16_t i = 0; i < count; ++i) {
            stream.WriteValue(bone.m_kWeights[i].m_usVertex);
            stream.WriteValue(bone.m_kWeights[i].m_fWeight);
        }
    }
}

bool PrSkinData::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrSkinData>(other);
    if (!o || !(m_kRootParentToSkin == o->m_kRootParentToSkin) || m_kBones.size() != o->m_kBones.size()) return false;
    for (size_t i = 0; i < m_kBones.size(); ++i) {
        const BoneData &a = m_kBones[i], &b = o->m_kBones[i];
        if (!(a.m_kSkinToBone == b.m_kSkinToBone) || !(a.m_kBound == b.m_kBound) || a.m_usVerts != b.m_usVerts ||
            a.m_kWeights != b.m_kWeights)
            return false;
    }
    return true;
}

void PrSkinData::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrSkinData"));
    strings.push_back(PrDebugFormat("%s = %u", "Bone Count", GetBoneCount()));
}

// ---------------------------------------------------------------------------
// Skin partition: record

PrObject* PrSkinPartition::CreateObject() { return new PrSkinPartition; }

PrSkinPartition::~PrSkinPartition() {
    if (PrRenderer* renderer = PrRenderer::GetRenderer()) renderer->PurgeSkinPartitions(this);
}

uint32_t PrSkinPartition::Partition::GetIndexCount() const {
    if (!m_usStrips) return 3u * m_usTriangles;
    uint32_t sum = 0;
    for (uint16_t length : m_kStripLengths) sum += length;
    return sum;
}

// Skin data is the part of a skinned mesh that copies share.
PrObject* PrSkinData::CreateClone(PrCloneContext& context) {
    context.SetClone(this, this);
    return this;
}

PrObject* PrSkinPartition::CreateClone(PrCloneContext& context) {
    auto* clone = new PrSkinPartition(*this);
    CopyMembers(clone, context);
    return clone;
}

void PrSkinPartition::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    const bool flags = stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 18);
    uint32_t count = 0;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, 11)) return;
    m_kPartitions.assign(count, {});
    for (Partition& p : m_kPartitions) {
        for (uint16_t* value : {&p.m_usVertices, &p.m_usTriangles, &p.m_usBones, &p.m_usStrips, &p.m_usBonesPerVertex})
            stream.ReadValue(*value);
        auto readArray = [&](auto& array, uint64_t n) {
            if (!stream.CheckBytes(n, sizeof(array[0]))) return false;
            array.resize(n);
            return stream.ReadArray(array.data(), n);
        };
        auto readFlag = [&](bool& has) {
            has = true;
            if (flags) stream.ReadBool(has);
        };
        const uint64_t weights = static_cast<uint64_t>(p.m_usVertices) * p.m_usBonesPerVertex;
        if (!readArray(p.m_kBones, p.m_usBones)) return;
        readFlag(p.m_bHasVertexMap);
        if (p.m_bHasVertexMap && !readArray(p.m_kVertexMap, p.m_usVertices)) return;
        readFlag(p.m_bHasWeights);
        if (p.m_bHasWeights && !readArray(p.m_kWeights, weights)) return;
        if (p.m_usStrips && !readArray(p.m_kStripLengths, p.m_usStrips)) return;
        readFlag(p.m_bHasTriangles);
        if (p.m_bHasTriangles && !readArray(p.m_kTriangles, p.GetIndexCount())) return;
        stream.ReadBool(p.m_bHasBonePalette);
        if (p.m_bHasBonePalette && !readArray(p.m_kBonePalette, weights)) return;
        // Faces name partition vertices and the palette partition bones.
        for (uint16_t index : p.m_kTriangles)
            if (index >= p.m_usVertices) return stream.SetLoadError(PrStream::ERR_BAD_VALUE, "Partition face index out of range.");
        for (uint8_t index : p.m_kBonePalette)
            if (index >= p.m_usBones) return stream.SetLoadError(PrStream::ERR_BAD_VALUE, "Partition bone index out of range.");
    }
}

void PrSkinPartition::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteValue(GetPartitionCount());
    for (const Partition& p : m_kPartitions) {
        for (uint16_t value : {p.m_usVertices, p.m_usTriangles, p.m_usBones, p.m_usStrips, p.m_usBonesPerVertex})
            stream.WriteValue(value);
        auto writeArray = [&](const auto& array, uint64_t n) {
            // Arrays made in code may be short; pad them with zeros.
            using T = std::decay_t<decltype(array[0])>;
            for (uint64_t i = 0; i < n; ++i) stream.WriteValue(i < array.size() ? array[i] : T{});
        };
        const uint64_t weights = static_cast<uint64_t>(p.m_usVertices) * p.m_usBonesPerVertex;
        writeArray(p.m_kBones, p.m_usBones);
        stream.WriteBool(p.m_bHasVertexMap);
        if (p.m_bHasVertexMap) writeArray(p.m_kVertexMap, p.m_usVertices);
        stream.WriteBool(p.m_bHasWeights);
        if (p.m_bHasWeights) writeArray(p.m_kWeights, weights);
        if (p.m_usStrips) writeArray(p.m_kStripLengths, p.m_usStrips);
        stream.WriteBool(p.m_bHasTriangles);
        if (p.m_bHasTriangles) writeArray(p.m_kTriangles, p.GetIndexCount());
        stream.WriteBool(p.m_bHasBonePalette);
        if (p.m_bHasBonePalette) writeArray(p.m_kBonePalette, weights);
    }
}

bool PrSkinPartition::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrSkinPartition>(other);
    return o && m_kPartitions == o->m_kPartitions;
}

void PrSkinPartition::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrSkinPartition"));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiPartitions", GetPartitionCount()));
}

// ---------------------------------------------------------------------------
// Skin partition: partitioning

namespace {

using InfluenceList = PrSkinPartition::InfluenceList;
using BoneSet = PrSkinPartition::BoneSet;
using Triangle = PrSkinPartition::Triangle;

void Normalise(InfluenceList& list) {
    float sum = 0.0f;
    for (const auto& entry : list) sum += entry.second;
    if (sum == 0.0f) return;
    const float scale = 1.0f / sum;
    for (auto& entry : list) entry.second *= scale;
}

bool SameBones(const InfluenceList& a, const InfluenceList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first) return false;
    return true;
}

bool Contains(const BoneSet& outer, const BoneSet& inner) {
    return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
}

BoneSet Union(const BoneSet& a, const BoneSet& b) {
    BoneSet u;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(u));
    return u;
}

BoneSet TriangleBones(const std::vector<InfluenceList>& lists, const Triangle& t) {
    BoneSet set;
    for (uint16_t corner : t)
        for (const auto& entry : lists[corner]) set.push_back(entry.first);
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

// Removes sets[index], the last set taking its place.
void RemoveSet(std::vector<BoneSet>& sets, size_t index) {
    if (index + 1 < sets.size()) sets[index] = std::move(sets.back());
    sets.pop_back();
}

// The bone of smallest weight; on ties the one met first.
uint16_t WeakestBone(const InfluenceList& table) {
    uint16_t weakest = table.front().first;
    float smallest = table.front().second;
    for (const auto& [bone, weight] : table) {
        if (weight < smallest) {
            smallest = weight;
            weakest = bone;
        }
    }
    return weakest;
}

} // namespace

std::vector<InfluenceList> PrSkinPartition::BuildInfluenceLists(uint16_t vertexCount, const PrSkinData* skin) {
    std::vector<InfluenceList> lists(vertexCount);
    if (!skin) return lists;
    for (uint32_t bone = 0; bone < skin->GetBoneCount(); ++bone)
        for (const PrSkinData::Weight& w : skin->GetBones()[bone].m_kWeights)
            if (w.m_usVertex < vertexCount) lists[w.m_usVertex].emplace_back(static_cast<uint16_t>(bone), w.m_fWeight);
    for (InfluenceList& list : lists) Normalise(list);
    return lists;
}

void PrSkinPartition::FillTriangleBoneTable(InfluenceList& table, uint16_t a, uint16_t b, uint16_t c,
                                            const std::vector<InfluenceList>& lists) {
    for (uint16_t corner : {a, b, c}) {
        for (const auto& influence : lists[corner]) {
            const auto bone = influence.first;
            const auto weight = influence.second;
            auto it = std::find_if(table.begin(), table.end(), [bone](const auto& e) { return e.first == bone; });
            if (it == table.end())
                table.emplace_back(bone, weight);
            else if (weight > it->second)
                it->second = weight;
        }
    }
}

bool PrSkinPartition::LimitTriangleBones(const PrTriBasedGeomData* mesh, const std::vector<Triangle>& triangles,
                                         std::vector<InfluenceList>& lists, uint32_t bonesPerPartition,
                                         uint32_t weightsPerVertex) {
    const uint32_t vertexCount = static_cast<uint32_t>(lists.size());
    std::unique_ptr<uint16_t[]> order, rank;
    mesh->SortVertexIndices(order, rank, 1);
    auto samePosition = [&](uint16_t x, uint16_t y) { return mesh->CompareVertices(x, y, 1) == 0; };

    // The vertex itself and every vertex next to it in position order at the
    // same position with the same bones in the same order: they lose a bone
    // together, so seams stay closed.
    auto gatherSeam = [&](uint16_t corner) {
        const InfluenceList& reference = lists[corner];
        std::vector<uint16_t> gathered{corner};
        const uint32_t r = rank[corner];
        for (uint32_t k = r; k-- > 0 && samePosition(order[k], corner);)
            if (SameBones(lists[order[k]], reference)) gathered.push_back(order[k]);
        for (uint32_t k = r + 1; k < vertexCount && samePosition(order[k], corner); ++k)
            if (SameBones(lists[order[k]], reference)) gathered.push_back(order[k]);
        return gathered;
    };

    InfluenceList table;
    for (const Triangle& tri : triangles) {
        if (IsDegenerate(tri)) continue;
        table.clear();
        FillTriangleBoneTable(table, tri[0], tri[1], tri[2], lists);
        const size_t rounds = table.size() > bonesPerPartition ? table.size() - bonesPerPartition : 0;
        for (size_t round = 0; round < rounds && !table.empty(); ++round) {
            const uint16_t weakest = WeakestBone(table);
            for (uint16_t corner : tri) {
                for (uint16_t vertex : gatherSeam(corner)) {
                    InfluenceList& list = lists[vertex];
                    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == weakest; });
                    if (it == list.end()) continue;
                    list.erase(it);
                    if (list.empty()) return false;
                    Normalise(list);
                }
            }
            table.clear();
            FillTriangleBoneTable(table, tri[0], tri[1], tri[2], lists);
        }
    }

    for (InfluenceList& list : lists) {
        if (list.size() <= weightsPerVertex) continue;
        std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
        list.resize(weightsPerVertex);
        Normalise(list);
    }
    return true;
}

std::vector<BoneSet> PrSkinPartition::CollectTriangleBoneSets(const std::vector<Triangle>& triangles,
                                                              const std::vector<InfluenceList>& lists) {
    std::vector<BoneSet> sets;
    for (const Triangle& tri : triangles) {
        if (IsDegenerate(tri)) continue;
        const BoneSet set = TriangleBones(lists, tri);
        bool dropped = false;
        for (size_t i = 0; i < sets.size();) {
            if (Contains(sets[i], set)) {
                dropped = true;
                break;
            }
            if (Contains(set, sets[i]))
                RemoveSet(sets, i);  // the moved set is compared next
            else
                ++i;
        }
        if (!dropped) sets.push_back(set);
    }
    return sets;
}

void PrSkinPartition::MergeBoneSets(uint32_t bonesPerPartition, std::vector<BoneSet>& sets) {
    for (;;) {
        size_t bestI = 0, bestJ = 0;
        long bestOverlap = -1;
        for (size_t i = 0; i < sets.size(); ++i) {
            for (size_t j = i + 1; j < sets.size(); ++j) {
                const size_t u = Union(sets[i], sets[j]).size();
                if (u > bonesPerPartition) continue;
                const long overlap = static_cast<long>(sets[i].size() + sets[j].size() - u);
                if (overlap > bestOverlap) {
                    bestOverlap = overlap;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        if (bestOverlap < 0) return;
        sets[bestI] = Union(sets[bestI], sets[bestJ]);
        RemoveSet(sets, bestJ);
        for (size_t k = 0; k < sets.size();) {
            if (k != bestI && Contains(sets[bestI], sets[k])) {
                if (bestI == sets.size() - 1) bestI = k;  // the merged set takes the freed place
                RemoveSet(sets, k);
            } else {
                ++k;
            }
        }
    }
}

std::vector<int> PrSkinPartition::AssignTrianglesToSets(const std::vector<Triangle>& triangles,
                                                        const std::vector<InfluenceList>& lists,
                                                        std::vector<BoneSet>& sets) {
    std::vector<bool> used(sets.size(), false);
    std::vector<int> assignment(triangles.size(), -1);
    for (size_t t = 0; t < triangles.size(); ++t) {
        if (IsDegenerate(triangles[t])) continue;
        const BoneSet bones = TriangleBones(lists, triangles[t]);
        int chosen = -1;
        for (size_t s = 0; s < sets.size() && chosen < 0; ++s)
            if (used[s] && Contains(sets[s], bones)) chosen = static_cast<int>(s);
        for (size_t s = 0; s < sets.size() && chosen < 0; ++s) {
            if (!used[s] && Contains(sets[s], bones)) {
                chosen = static_cast<int>(s);
                used[s] = true;
            }
        }
        assignment[t] = chosen;
    }
    // Unused sets go; the last set moves into each freed place with its triangles.
    for (size_t s = 0; s < sets.size();) {
        if (used[s]) {
            ++s;
            continue;
        }
        const int last = static_cast<int>(sets.size() - 1);
        RemoveSet(sets, s);
        used[s] = used.back();
        used.pop_back();
        if (static_cast<int>(s) != last)
            for (int& a : assignment)
                if (a == last) a = static_cast<int>(s);
    }
    return assignment;
}

void PrSkinPartition::Partition::Fill(const std::vector<Triangle>& triangles, const BoneSet& set,
                                      const std::vector<InfluenceList>& lists, bool palettePerVertex,
                                      bool wantPalette, uint32_t weightsPerVertex) {
    std::unordered_map<uint16_t, uint16_t> local;
    for (const Triangle& tri : triangles) {
        for (uint16_t corner : tri) {
            auto [it, isNew] = local.try_emplace(corner, static_cast<uint16_t>(m_kVertexMap.size()));
            if (isNew) m_kVertexMap.push_back(corner);
            m_kTriangles.push_back(it->second);
        }
    }
    m_usVertices = static_cast<uint16_t>(m_kVertexMap.size());
    m_usTriangles = static_cast<uint16_t>(m_kTriangles.size() / 3);
    m_usStrips = 0;
    m_usBones = static_cast<uint16_t>(std::max<size_t>(set.size(), weightsPerVertex));
    m_kBones = set;
    m_kBones.resize(m_usBones, 0);
    m_bHasVertexMap = m_bHasWeights = m_bHasTriangles = true;
    if (palettePerVertex) {
        auto position = [&](uint16_t bone) {
            return static_cast<uint8_t>(std::find(set.begin(), set.end(), bone) - set.begin());
        };
        m_usBonesPerVertex = static_cast<uint16_t>(weightsPerVertex);
        m_bHasBonePalette = true;
        for (uint16_t vertex : m_kVertexMap) {
            const InfluenceList& list = lists[vertex];
            for (uint32_t k = 0; k < weightsPerVertex; ++k) {
                m_kWeights.push_back(k < list.size() ? list[k].second : 0.0f);
                m_kBonePalette.push_back(k < list.size() ? position(list[k].first) : 0);
            }
        }
        return;
    }
    m_usBonesPerVertex = m_usBones;
    m_bHasBonePalette = wantPalette;
    for (uint16_t vertex : m_kVertexMap) {
        for (uint16_t b = 0; b < m_usBones; ++b) {
            float weight = 0.0f;
            if (b < set.size())
                for (const auto& entry : lists[vertex])
                    if (entry.first == set[b]) weight = entry.second;
            m_kWeights.push_back(weight);
            if (wantPalette) m_kBonePalette.push_back(static_cast<uint8_t>(b));
        }
    }
}

bool PrSkinPartition::MakePartitions(const PrTriBasedGeomData* mesh, const PrSkinData* skin, uint32_t bonesPerPartition,
                                     uint32_t weightsPerVertex, bool wantPalette) {
    m_kPartitions.clear();
    if (!mesh || !skin) return false;
    if (bonesPerPartition > 255 || weightsPerVertex > 255) {
        SDK_WARNINGF("PrSkinPartition: bone limits %u and %u above 255.", bonesPerPartition, weightsPerVertex);
        return false;
    }
    std::vector<InfluenceList> lists = BuildInfluenceLists(mesh->GetVertexCount(), skin);
    std::vector<Triangle> triangles(mesh->GetTriangleCount(), Triangle{0, 0, 0});
    for (uint16_t t = 0; t < triangles.size(); ++t) {
        // An unreadable triangle stays degenerate.
        if (!mesh->GetTriangle(t, triangles[t][0], triangles[t][1], triangles[t][2])) triangles[t] = {0, 0, 0};
    }
    if (!LimitTriangleBones(mesh, triangles, lists, bonesPerPartition, weightsPerVertex)) return false;
    std::vector<BoneSet> sets = CollectTriangleBoneSets(triangles, lists);
    MergeBoneSets(bonesPerPartition, sets);
    const std::vector<int> assignment = AssignTrianglesToSets(triangles, lists, sets);

    m_kPartitions.resize(sets.size());
    for (size_t s = 0; s < sets.size(); ++s) {
        std::vector<Triangle> own;
        for (size_t t = 0; t < triangles.size(); ++t)
            if (assignment[t] == static_cast<int>(s)) own.push_back(triangles[t]);
        m_kPartitions[s].Fill(own, sets[s], lists, bonesPerPartition != weightsPerVertex, wantPalette,
                              weightsPerVertex);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Skin instance

PrObject* PrSkinInstance::CreateObject() { return new PrSkinInstance; }

PrSkinInstance::PrSkinInstance(PrSkinData* data, PrAVObject* rootParent, std::vector<PrAVObject*> bones)
    : m_spSkinData(data), m_pkRootParent(rootParent), m_kBones(std::move(bones)) {}

PrSkinInstance::~PrSkinInstance() {
    if (PrRenderer* renderer = PrRenderer::GetRenderer()) renderer->ReleaseSkinInstanceData(this);
}

void PrSkinInstance::ReleaseBoneMatrices() {
    m_kBoneMatrices.m_kMatrices = {};
    m_kBoneMatrices.m_kRootMatrix = {};
    m_kBoneMatrices.m_uiCount = 0;
    m_kBoneMatrices.m_uiForm = 4;
    m_kBoneMatrices.m_bScaled = false;
    m_kBoneMatrices.m_iFrameStamp = -1;
}

void PrSkinInstance::SetBone(uint32_t index, PrAVObject* bone) {
    if (index >= m_kBones.size()) m_kBones.resize(index + 1, nullptr);
    m_kBones[index] = bone;
}

void PrSkinInstance::Deform(const PrPoint3* positions, const PrPoint3* normals, uint32_t count,
                            PrPoint3* dstPositions, PrPoint3* dstNormals, PrPoint3* dstBinormals, PrPoint3* dstTangents,
                            uint32_t stride) const {
    if (!m_pkRootParent || !m_spSkinData || !positions || !dstPositions) return;
    const bool withNormals = normals && dstNormals;
    const bool withFrames = withNormals && dstBinormals && dstTangents;
    auto at = [stride](PrPoint3* base, uint32_t i) {
        return reinterpret_cast<PrPoint3*>(reinterpret_cast<char*>(base) + static_cast<size_t>(i) * stride);
    };
    for (uint32_t i = 0; i < count; ++i) {
        *at(dstPositions, i) = PrPoint3::ZERO;
        if (withNormals) *at(dstNormals, i) = PrPoint3::ZERO;
        if (withFrames) *at(dstBinormals, i) = *at(dstTangents, i) = PrPoint3::ZERO;
    }
    PrTransform rootInverse;
    m_pkRootParent->GetWorldTransform().Invert(rootInverse);
    const PrTransform worldToSkin = m_spSkinData->GetRootParentToSkin() * rootInverse;
    const auto& bones = m_spSkinData->GetBones();
    for (size_t b = 0; b < bones.size() && b < m_kBones.size(); ++b) {
        if (!m_kBones[b]) continue;
        const PrTransform m = worldToSkin * m_kBones[b]->GetWorldTransform() * bones[b].m_kSkinToBone;
        for (const PrSkinData::Weight& w : bones[b].m_kWeights) {
            const uint32_t v = w.m_usVertex;
            if (v >= count) continue;
            *at(dstPositions, v) += (m.m_Rotate * positions[v] * m.m_fScale + m.m_Translate) * w.m_fWeight;
            if (withNormals) *at(dstNormals, v) += (m.m_Rotate * normals[v]) * w.m_fWeight;
            if (withFrames) {
                *at(dstBinormals, v) += (m.m_Rotate * normals[count + v]) * w.m_fWeight;
                *at(dstTangents, v) += (m.m_Rotate * normals[2 * count + v]) * w.m_fWeight;
            }
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (withNormals) PrFastNormalize(*at(dstNormals, i));
        if (withFrames) {
            PrFastNormalize(*at(dstBinormals, i));
            PrFastNormalize(*at(dstTangents, i));
        }
    }
}

PrObject* PrSkinInstance::CreateClone(PrCloneContext& context) {
    bool anyCloned = m_pkRootParent && context.FindClone(m_pkRootParent);
    for (PrAVObject* bone : m_kBones) anyCloned = anyCloned || (bone && context.FindClone(bone));
    if (!anyCloned) {
        context.SetClone(this, this);
        return this;
    }
    auto* clone = new PrSkinInstance;
    CopyMembers(clone, context);
    clone->m_spSkinData = m_spSkinData;
    clone->m_spSkinPartition = m_spSkinPartition;
    auto map = [&](PrAVObject* object) -> PrAVObject* {
        PrObject* copy = object ? context.FindClone(object) : nullptr;
        return copy ? static_cast<PrAVObject*>(copy) : object;
    };
    clone->m_pkRootParent = map(m_pkRootParent);
    clone->m_kBones.resize(m_spSkinData ? m_spSkinData->GetBoneCount() : m_kBones.size(), nullptr);
    for (size_t i = 0; i < clone->m_kBones.size() && i < m_kBones.size(); ++i) clone->m_kBones[i] = map(m_kBones[i]);
    return clone;
}

void PrSkinInstance::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    stream.ReadLinkID();
    if (stream.GetFileVersion() >= PR_VERSION(10, 1, 0, 101)) stream.ReadLinkID();
    stream.ReadLinkID();
    stream.ReadLinkIDs();
}

void PrSkinInstance::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    m_spSkinData = stream.GetNextLinkAs<PrSkinData>();
    if (stream.GetFileVersion() >= PR_VERSION(10, 1, 0, 101)) m_spSkinPartition = stream.GetNextLinkAs<PrSkinPartition>();
    m_pkRootParent = stream.GetNextLinkAs<PrAVObject>();
    const uint32_t count = stream.GetNextCount();
    m_kBones.assign(count, nullptr);
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) m_kBones[i] = stream.GetNextLinkAs<PrAVObject>();
}

void PrSkinInstance::AfterLink(PrStream& stream) {
    PrObject::AfterLink(stream);
    if (stream.GetFileVersion() < PR_VERSION(10, 1, 0, 101) && m_spSkinData) m_spSkinData->TakeOldPartition(m_spSkinPartition);
}

bool PrSkinInstance::RegisterStreamables(PrStream& stream) {
    if (!PrObject::RegisterStreamables(stream)) return false;
    if (m_spSkinData) m_spSkinData->RegisterStreamables(stream);
    if (m_spSkinPartition) m_spSkinPartition->RegisterStreamables(stream);
    if (m_pkRootParent) m_pkRootParent->RegisterStreamables(stream);
    for (PrAVObject* bone : m_kBones)
        if (bone) bone->RegisterStreamables(stream);
    return true;
}

void PrSkinInstance::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteLinkReference(m_spSkinData);
    stream.WriteLinkReference(m_spSkinPartition);
    stream.WriteLinkReference(m_pkRootParent);
    const uint32_t count = m_spSkinData ? m_spSkinData->GetBoneCount() : static_cast<uint32_t>(m_kBones.size());
    stream.WriteValue(count);
    for (uint32_t i = 0; i < count; ++i) stream.WriteLinkReference(i < m_kBones.size() ? m_kBones[i] : nullptr);
}

bool PrSkinInstance::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrSkinInstance>(other);
    if (!o) return false;
    if ((m_spSkinData == nullptr) != (o->m_spSkinData == nullptr)) return false;
    if (m_spSkinData && !m_spSkinData->MatchesObject(o->m_spSkinData)) return false;
    if (!m_spSkinPartition) return !o->m_spSkinPartition;
    return o->m_spSkinPartition && m_spSkinPartition->MatchesObject(o->m_spSkinPartition);
}

void PrSkinInstance::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrSkinInstance"));
    if (m_pkRootParent) strings.push_back(PrDebugText("Root Parent", m_pkRootParent->GetName()));
    if (!m_spSkinData) return;
    strings.push_back(PrDebugFormat("%s = %u", "Hardware partitions",
                                    m_spSkinPartition ? m_spSkinPartition->GetPartitionCount() : 0u));
    strings.push_back(PrDebugFormat("%s = %u", "Bone Count", m_spSkinData->GetBoneCount()));
    // One line per bone of the skin data, by name.
    std::vector<std::string> names;
    for (uint32_t i = 0; i < m_spSkinData->GetBoneCount(); ++i) {
        const PrAVObject* bone = i < m_kBones.size() ? m_kBones[i] : nullptr;
        names.push_back(bone && !bone->GetName().empty() ? bone->GetName() : "<noname>");
    }
    std::sort(names.begin(), names.end());
    for (size_t i = 0; i < names.size(); ++i)
        strings.push_back(PrDebugFormat("  %3d = %s", static_cast<int>(i), names[i].c_str()));
}
