#include "engine3d/animation/PrBoneLODController.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "engine3d/main/PrBinaryStream.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTriShape.h"

PrImplementRTTI(PrBoneLODController, PrTimeController);

namespace {

constexpr const char* kBoneRootMarker = "PrBoneLOD#BoneRoot#";
constexpr const char* kBoneMarker = "PrBoneLOD#Bone#";
constexpr const char* kSkinMarker = "PrBoneLOD#Skin#";

// The first extra-data record naming the marker (in its name or, for
// string records, its text); answers its index and text.
bool FindBoneLODMarker(const PrObjectNET* object, const char* marker, uint32_t& index, std::string& text) {
    for (uint32_t i = 0; i < object->GetExtraDataSize(); ++i) {
        const PrExtraData* extra = object->GetExtraDataAt(i);
        if (!extra) continue;
        if (const auto* s = PrObject::CastTo<PrStringExtraData>(extra); s && s->GetValue().find(marker) != std::string::npos) {
            index = i;
            text = s->GetValue();
            return true;
        }
        if (extra->GetName().find(marker) != std::string::npos) {
            index = i;
            text = extra->GetName();
            return true;
        }
    }
    return false;
}

std::vector<std::string> SplitBoneLODMarker(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool ParseLevel(const std::string& text, int32_t& level) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || value < 0 || value > 1000) return false;
    level = static_cast<int32_t>(value);
    return true;
}

void SetBoneLODFlag(PrAVObject* object, bool on) {
    if (!object) return;
    const uint16_t flags = object->GetFlags();
    object->SetFlags(static_cast<uint16_t>(on ? flags | PrAVObject::SELECTIVE_UPDATE_MASK
                                              : flags & ~PrAVObject::SELECTIVE_UPDATE_MASK));
}

template <class T>
T* BoneLODMapped(PrCloneContext& context, T* object) {
    if (!object) return nullptr;
    PrObject* clone = context.FindClone(object);
    return clone ? static_cast<T*>(clone) : object;
}

} // namespace

PrObject* PrBoneLODController::CreateObject() { return new PrBoneLODController; }

PrBoneLODController::~PrBoneLODController() { ClearLevels(); }

bool PrBoneLODController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrNode>(static_cast<const PrObject*>(target)) != nullptr;
}

void PrBoneLODController::ClearLevels() {
    m_kBoneSets.clear();
    m_kSkinSets.clear();
    m_uiNumLODs = 0;
}

bool PrBoneLODController::SetLOD(int32_t level) {
    if (m_uiNumLODs == 0 || level == m_iLOD || level < -1 || level >= static_cast<int32_t>(m_uiNumLODs)) return false;
    for (size_t set = 0; set < m_kBoneSets.size(); ++set)
        for (PrNode* bone : m_kBoneSets[set]) SetBoneLODFlag(bone, level != -1 && static_cast<int32_t>(set) >= level);
    for (PrGeometry* geometry : m_kShapeGroup) SetBoneLODFlag(geometry, false);
    if (level != -1 && static_cast<size_t>(level) < m_kSkinSets.size()) {
        for (const SkinInfo& info : m_kSkinSets[static_cast<size_t>(level)]) {
            if (!info.m_pkSkinGeom) continue;
            SetBoneLODFlag(info.m_pkSkinGeom, true);
            info.m_pkSkinGeom->SetSkinInstance(info.m_spSkinInst);
        }
    }
    m_iLOD = level;
    return true;
}

// ---------------------------------------------------------------------------
// Scene searches

void PrBoneLODController::FindBoneRoots(PrAVObject* object, std::vector<PrNode*>& roots) {
    auto* node = PrObject::CastTo<PrNode>(object);
    if (!node) return;
    uint32_t index = 0;
    std::string text;
    if (FindBoneLODMarker(node, kBoneRootMarker, index, text)) {
        if (text == kBoneRootMarker) node->RemoveExtraDataAt(index);
        roots.push_back(node);
        return;
    }
    for (uint32_t i = 0; i < node->GetArrayCount(); ++i) FindBoneRoots(node->GetAt(i), roots);
}

void PrBoneLODController::CollectBoneLevels(PrAVObject* object, BoneLevels& levels, std::set<int32_t>& used) {
    auto* node = PrObject::CastTo<PrNode>(object);
    if (!node) return;
    uint32_t index = 0;
    std::string text;
    if (FindBoneLODMarker(node, kBoneMarker, index, text)) {
        const std::vector<std::string> parts = SplitBoneLODMarker(text.substr(text.find(kBoneMarker)));
        int32_t level = 0;
        if (parts.size() >= 3 && parts[0] == "PrBoneLOD" && parts[1] == "Bone" && ParseLevel(parts[2], level)) {
            levels[node] = level;
            used.insert(level);
        }
    }
    for (uint32_t i = 0; i < node->GetArrayCount(); ++i) CollectBoneLevels(node->GetAt(i), levels, used);
}

void PrBoneLODController::CollectSkinGeometry(PrAVObject* object, std::vector<PrGeometry*>& geometry) {
    auto* node = PrObject::CastTo<PrNode>(object);
    if (!node) return;
    for (uint32_t i = 0; i < node->GetArrayCount(); ++i) {
        PrAVObject* child = node->GetAt(i);
        if (auto* g = PrObject::CastTo<PrTriBasedGeom>(child)) geometry.push_back(g);
        CollectSkinGeometry(child, geometry);
    }
}

void PrBoneLODController::ScanSkins(PrAVObject* object, SkinMap& skins, PrNode* boneRoot) {
    if (!object) return;
    uint32_t index = 0;
    std::string text;
    if (FindBoneLODMarker(object, kSkinMarker, index, text)) {
        std::vector<PrGeometry*> listed;
        if (auto* g = PrObject::CastTo<PrTriBasedGeom>(object)) listed.push_back(g);
        else CollectSkinGeometry(object, listed);
        const std::vector<std::string> parts = SplitBoneLODMarker(text);
        int32_t low = 0, high = 0;
        const bool parsed = parts.size() >= 4 && parts[0] == "PrBoneLOD" && parts[1] == "Skin" &&
                            ParseLevel(parts[2], low) && ParseLevel(parts[3], high);
        if (parsed && text.size() == parts[0].size() + parts[1].size() + parts[2].size() + parts[3].size() + 4)
            object->RemoveExtraDataAt(index);
        if (parsed) {
            for (PrGeometry* g : listed) {
                PrSkinInstance* skin = g->GetSkinInstance();
                if (!skin) continue;
                bool below = false;
                for (PrAVObject* p = skin->GetRootParent(); p && !below; p = p->GetParent()) below = p == boneRoot;
                if (!below) continue;
                for (int32_t level = low; level <= high; ++level) skins[g].insert(level);
            }
        }
    }
    if (auto* node = PrObject::CastTo<PrNode>(object))
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i) ScanSkins(node->GetAt(i), skins, boneRoot);
}

// ---------------------------------------------------------------------------
// Building

bool PrBoneLODController::ProcessScene(PrAVObject* root) {
    std::vector<PrNode*> roots;
    FindBoneRoots(root, roots);
    if (roots.empty()) return false;
    bool all = true;
    for (PrNode* boneRoot : roots) {
        SkinMap skins;
        ScanSkins(root, skins, boneRoot);
        if (skins.empty()) {
            PrShowMessageBox("No skin geometry has been defined for use with Bone LOD.\n\nFix this problem in the art "
                             "package and export again. No Bone\nLODs will be created at this time.",
                             ERROR_CAPTION, 0);
            all = false;
            continue;
        }
        PrPointer<PrBoneLODController> controller = new PrBoneLODController;
        controller->SetTarget(boneRoot);
        if (controller->InitFromScene(boneRoot, skins)) {
            controller->SetLOD(0);
        } else {
            boneRoot->RemoveController(controller);
            all = false;
        }
    }
    return all;
}

bool PrBoneLODController::InitFromScene(PrNode* boneRoot, SkinMap& skins) {
    ClearLevels();
    m_kShapeGroup.clear();
    BoneLevels levels;
    std::set<int32_t> used;
    CollectBoneLevels(boneRoot, levels, used);
    m_uiNumLODs = used.empty() ? 1u : static_cast<uint32_t>(*used.rbegin() + 1);
    m_kBoneSets.assign(m_uiNumLODs, {});
    for (const auto& [bone, level] : levels) m_kBoneSets[static_cast<size_t>(level)].push_back(static_cast<PrNode*>(bone));
    m_kSkinSets.assign(m_uiNumLODs, {});
    if (!BuildSkinLevels(skins, levels)) {
        ClearLevels();
        return false;
    }
    for (const auto& [geometry, set] : skins) m_kShapeGroup.push_back(geometry);
    m_iLOD = -1;
    return true;
}

bool PrBoneLODController::BuildSkinLevels(SkinMap& skins, const BoneLevels& levels) {
    for (const auto& [geometry, set] : skins) {
        for (int32_t level : set) {
            if (level >= static_cast<int32_t>(m_uiNumLODs)) continue;
            PrSkinInstance* skin = BuildSkinForLevel(geometry, level, skins, levels);
            if (!skin) return false;
            m_kSkinSets[static_cast<size_t>(level)].push_back({geometry, skin});
        }
    }
    return true;
}

PrSkinInstance* PrBoneLODController::BuildSkinForLevel(PrGeometry* geometry, int32_t level, const SkinMap& skins,
                                                       const BoneLevels& levels) {
    PrSkinInstance* source = geometry ? geometry->GetSkinInstance() : nullptr;
    PrSkinData* data = source ? source->GetSkinData() : nullptr;
    if (!data || data->GetBoneCount() != source->GetBones().size()) return nullptr;
    auto levelOf = [&levels](PrAVObject* bone) {
        auto it = levels.find(bone);
        return it == levels.end() ? INT32_MAX : it->second;
    };
    std::vector<PrAVObject*> kept;
    std::vector<PrSkinData::BoneData> keptData;
    for (size_t i = 0; i < source->GetBones().size(); ++i) {
        if (levelOf(source->GetBones()[i]) >= level) {
            kept.push_back(source->GetBones()[i]);
            keptData.push_back(data->GetBones()[i]);
        }
    }
    for (size_t i = 0; i < source->GetBones().size(); ++i) {
        PrAVObject* bone = source->GetBones()[i];
        if (!bone || levelOf(bone) >= level) continue;
        bool placed = false;
        for (PrAVObject* p = bone->GetParent(); p && !placed; p = p->GetParent()) {
            if (levelOf(p) < level) continue;
            auto at = std::find(kept.begin(), kept.end(), p);
            if (at == kept.end()) {
                // A bone of another skin of the map joins with that skin's bone data.
                for (const auto& [other, set] : skins) {
                    PrSkinInstance* otherSkin = other == geometry ? nullptr : other->GetSkinInstance();
                    if (!otherSkin || !otherSkin->GetSkinData()) continue;
                    const auto& bones = otherSkin->GetBones();
                    auto found = std::find(bones.begin(), bones.end(), p);
                    if (found == bones.end()) continue;
                    const size_t index = static_cast<size_t>(found - bones.begin());
                    if (index >= otherSkin->GetSkinData()->GetBoneCount()) continue;
                    PrSkinData::BoneData joined = otherSkin->GetSkinData()->GetBones()[index];
                    joined.m_kWeights.clear();
                    kept.push_back(p);
                    keptData.push_back(joined);
                    at = kept.end() - 1;
                    break;
                }
            }
            if (at == kept.end()) continue;
            auto& weights = keptData[static_cast<size_t>(at - kept.begin())].m_kWeights;
            const auto& moved = data->GetBones()[i].m_kWeights;
            weights.insert(weights.end(), moved.begin(), moved.end());
            placed = true;
        }
        if (!placed) {
            char text[1024];
            std::snprintf(text, sizeof(text),
                          "\"%s\" is not active at Bone LOD %d. It must have a bone above it that\nis active at Bone "
                          "LOD %d and that controls at least one vertex in a skin that is\nactive at Bone LOD %d.\n\nFix "
                          "this problem in the art package and export again. No Bone LODs will be\ncreated at this time.",
                          bone->GetName().c_str(), level, level, level);
            PrShowMessageBox(text, ERROR_CAPTION, 0);
            return nullptr;
        }
    }
    for (auto& b : keptData) {
        b.m_bHasWeights = true;
        b.m_usVerts = static_cast<uint16_t>(b.m_kWeights.size());
    }
    PrGeometryData* model = geometry->GetModelData();
    auto* reduced = new PrSkinData(std::move(keptData), data->GetRootParentToSkin(), model ? model->GetVertices() : nullptr,
                                   model ? model->GetVertexCount() : 0);
    return new PrSkinInstance(reduced, source->GetRootParent(), std::move(kept));
}

void PrBoneLODController::GetSkinData(std::vector<PrGeometry*>& geometry, std::vector<PrSkinInstance*>& skins) const {
    for (const auto& set : m_kSkinSets)
        for (const SkinInfo& info : set) {
            geometry.push_back(info.m_pkSkinGeom);
            skins.push_back(info.m_spSkinInst);
        }
}

void PrBoneLODController::RemoveSkinGeometry(PrGeometry* geometry) {
    for (auto& set : m_kSkinSets)
        std::erase_if(set, [geometry](const SkinInfo& info) { return info.m_pkSkinGeom == geometry; });
    std::erase(m_kShapeGroup, geometry);
}

PrBoneLODController* PrFindBoneLODController(PrAVObject* object) {
    if (!object) return nullptr;
    for (PrTimeController* c = object->GetControllers(); c; c = c->GetNext())
        if (auto* lod = PrObject::CastTo<PrBoneLODController>(c)) return lod;
    if (auto* node = PrObject::CastTo<PrNode>(object))
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
            if (PrBoneLODController* lod = PrFindBoneLODController(node->GetAt(i))) return lod;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Object contract

PrObject* PrBoneLODController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrBoneLODController;
    CopyMembers(clone, context);
    clone->m_iLOD = m_iLOD;
    clone->m_uiNumLODs = m_uiNumLODs;
    return clone;
}

void PrBoneLODController::FixUpClone(PrCloneContext& context) {
    PrTimeController::FixUpClone(context);
    auto* clone = static_cast<PrBoneLODController*>(context.FindClone(this));
    if (!clone || clone == this) return;
    clone->m_kBoneSets.clear();
    for (const auto& set : m_kBoneSets) {
        auto& out = clone->m_kBoneSets.emplace_back();
        for (PrNode* bone : set) out.push_back(BoneLODMapped(context, bone));
    }
    clone->m_kSkinSets.clear();
    for (const auto& set : m_kSkinSets) {
        auto& out = clone->m_kSkinSets.emplace_back();
        for (const SkinInfo& info : set) {
            PrSkinInstance* skin = nullptr;
            if (info.m_spSkinInst) {
                skin = static_cast<PrSkinInstance*>(info.m_spSkinInst->FindOrCreateClone(context));
                info.m_spSkinInst->FixUpClone(context);
            }
            out.push_back({BoneLODMapped(context, info.m_pkSkinGeom), skin});
        }
    }
    clone->m_kShapeGroup.clear();
    for (PrGeometry* g : m_kShapeGroup) clone->m_kShapeGroup.push_back(BoneLODMapped(context, g));
    const int32_t level = clone->m_iLOD;
    clone->m_iLOD = -1;
    clone->SetLOD(level);
}

void PrBoneLODController::LoadBinary(PrStream& stream) {
    PrTimeController::LoadBinary(stream);
    stream.ReadValue(m_iLOD);
    stream.ReadValue(m_uiNumLODs);
    m_kLoadCounts.clear();
    auto readSets = [&](uint32_t linksPerEntry) {
        uint32_t sets = 0;
        if (!stream.ReadValue(sets) || !stream.CheckBytes(sets, 4)) return false;
        m_kLoadCounts.push_back(sets);
        for (uint32_t s = 0; s < sets; ++s) {
            uint32_t count = 0;
            if (!stream.ReadValue(count) || !stream.CheckBytes(count, 4ull * linksPerEntry)) return false;
            m_kLoadCounts.push_back(count);
            for (uint64_t i = 0; i < static_cast<uint64_t>(count) * linksPerEntry; ++i) stream.ReadLinkID();
        }
        return true;
    };
    if (!readSets(1) || !readSets(2)) return;
    uint32_t shapes = 0;
    if (!stream.ReadValue(shapes) || !stream.CheckBytes(shapes, 4)) return;
    m_kLoadCounts.push_back(shapes);
    for (uint32_t i = 0; i < shapes; ++i) stream.ReadLinkID();
}

void PrBoneLODController::LinkObject(PrStream& stream) {
    PrTimeController::LinkObject(stream);
    size_t at = 0;
    auto next = [&]() { return at < m_kLoadCounts.size() ? m_kLoadCounts[at++] : 0u; };
    m_kBoneSets.clear();
    m_kSkinSets.clear();
    m_kShapeGroup.clear();
    const uint32_t boneSets = next();
    for (uint32_t s = 0; s < boneSets && !stream.HasFailed(); ++s) {
        auto& set = m_kBoneSets.emplace_back();
        const uint32_t count = next();
        for (uint32_t i = 0; i < count; ++i)
            if (PrNode* bone = stream.GetNextLinkAs<PrNode>()) set.push_back(bone);
    }
    const uint32_t skinSets = next();
    for (uint32_t s = 0; s < skinSets && !stream.HasFailed(); ++s) {
        auto& set = m_kSkinSets.emplace_back();
        const uint32_t count = next();
        for (uint32_t i = 0; i < count; ++i) {
            auto* geometry = stream.GetNextLinkAs<PrGeometry>();
            auto* skin = stream.GetNextLinkAs<PrSkinInstance>();
            set.push_back({geometry, skin});
        }
    }
    const uint32_t shapes = next();
    for (uint32_t i = 0; i < shapes && !stream.HasFailed(); ++i)
        if (auto* geometry = stream.GetNextLinkAs<PrGeometry>()) m_kShapeGroup.push_back(geometry);
    m_kLoadCounts.clear();
}

void PrBoneLODController::AfterLink(PrStream& stream) {
    PrTimeController::AfterLink(stream);
    const int32_t level = m_iLOD;
    m_iLOD = -1;
    SetLOD(level);
}

bool PrBoneLODController::RegisterStreamables(PrStream& stream) {
    if (!PrTimeController::RegisterStreamables(stream)) return false;
    for (const auto& set : m_kSkinSets)
        for (const SkinInfo& info : set)
            if (info.m_spSkinInst) info.m_spSkinInst->RegisterStreamables(stream);
    return true;
}

void PrBoneLODController::StoreBinary(PrStream& stream) {
    PrTimeController::StoreBinary(stream);
    stream.WriteValue(m_iLOD);
    stream.WriteValue(m_uiNumLODs);
    stream.WriteValue(static_cast<uint32_t>(m_kBoneSets.size()));
    for (const auto& set : m_kBoneSets) {
        stream.WriteValue(static_cast<uint32_t>(set.size()));
        for (PrNode* bone : set) stream.WriteLinkReference(bone);
    }
    stream.WriteValue(static_cast<uint32_t>(m_kSkinSets.size()));
    for (const auto& set : m_kSkinSets) {
        stream.WriteValue(static_cast<uint32_t>(set.size()));
        for (const SkinInfo& info : set) {
            stream.WriteLinkReference(info.m_pkSkinGeom);
            stream.WriteLinkReference(info.m_spSkinInst);
        }
    }
    stream.WriteValue(static_cast<uint32_t>(m_kShapeGroup.size()));
    for (PrGeometry* g : m_kShapeGroup) stream.WriteLinkReference(g);
}

bool PrBoneLODController::MatchesObject(const PrObject* other) const {
    if (!PrTimeController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrBoneLODController*>(other);
    if (m_iLOD != o->m_iLOD || m_uiNumLODs != o->m_uiNumLODs || m_kBoneSets.size() != o->m_kBoneSets.size() ||
        m_kSkinSets.size() != o->m_kSkinSets.size() || m_kShapeGroup.size() != o->m_kShapeGroup.size())
        return false;
    auto sameName = [](const PrObjectNET* a, const PrObjectNET* b) {
        return (!a && !b) || (a && b && a->GetName() == b->GetName());
    };
    for (size_t s = 0; s < m_kBoneSets.size(); ++s) {
        if (m_kBoneSets[s].size() != o->m_kBoneSets[s].size()) return false;
        for (size_t i = 0; i < m_kBoneSets[s].size(); ++i)
            if (!sameName(m_kBoneSets[s][i], o->m_kBoneSets[s][i])) return false;
    }
    for (size_t s = 0; s < m_kSkinSets.size(); ++s) {
        if (m_kSkinSets[s].size() != o->m_kSkinSets[s].size()) return false;
        for (size_t i = 0; i < m_kSkinSets[s].size(); ++i) {
            const SkinInfo& a = m_kSkinSets[s][i];
            const SkinInfo& b = o->m_kSkinSets[s][i];
            if (!sameName(a.m_pkSkinGeom, b.m_pkSkinGeom) || !a.m_spSkinInst != !b.m_spSkinInst) return false;
            if (a.m_spSkinInst && !a.m_spSkinInst->MatchesObject(b.m_spSkinInst)) return false;
        }
    }
    for (size_t i = 0; i < m_kShapeGroup.size(); ++i)
        if (!sameName(m_kShapeGroup[i], o->m_kShapeGroup[i])) return false;
    return true;
}

void PrBoneLODController::ListDebugStrings(PrDebugStrings& strings) const {
    PrTimeController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBoneLODController"));
    strings.push_back(PrDebugFormat("%s = %d", "m_iLOD", m_iLOD));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiNumLODs", m_uiNumLODs));
}
