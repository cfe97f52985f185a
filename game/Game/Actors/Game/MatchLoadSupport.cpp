#include "game/Game/Actors/Game/MatchLoadSupport.h"

#include <cstdio>

#include "Gfx/Object.h"
#include "Gfx/PlaceControllers.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Utility/String.h"
#include "anim/Manager.h"
#include "engine3d/animation/PrActorManager.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/ScenarioMatch/ScenarioMatchBuilder.h"
#include "game/Gfx/Character3D.h"

namespace KR {

namespace {

// The pre-cache lines name the gamepad load's step as their source.
constexpr const char* kPreCacheLogSource = "Game/Actors/Game/XBox/StateGameMatchLoad";

} // namespace

// ------------------------------------------------------------ pre-cache list

void CPreCacheList::Add(const std::string& name, PrAVObject* node) {
    if (node == nullptr) return;
    m_kEntries.push_back({name, node});
}

void CPreCacheList::AddChildren(const std::string& name, PrAVObject* object) {
    auto* node = dynamic_cast<PrNode*>(object);
    if (node == nullptr) return;
    const uint32_t count = node->GetArrayCount();
    for (uint32_t i = 0; i < count; ++i) {
        PrAVObject* child = node->GetAt(i);
        if (child == nullptr) continue;
        char label[32];
        std::snprintf(label, sizeof label, " %u:/%u", i, count);
        Add(name + label, child);
    }
}

bool CPreCacheList::Remove(const PrAVObject* node) {
    for (auto it = m_kEntries.begin(); it != m_kEntries.end(); ++it) {
        if (it->m_pNode != node) continue;
        m_kEntries.erase(it);
        return true;
    }
    return false;
}

PrAVObject* CPreCacheList::GetNode(size_t n) const { return n < m_kEntries.size() ? m_kEntries[n].m_pNode : nullptr; }

const std::string& CPreCacheList::GetName(size_t n) const {
    static const std::string none;
    return n < m_kEntries.size() ? m_kEntries[n].m_strName : none;
}

void CPreCacheList::HideAll() {
    for (SEntry& entry : m_kEntries) entry.m_pNode->SetAppCulled(true);
}

void CPreCacheList::ShowAll() {
    for (SEntry& entry : m_kEntries) entry.m_pNode->SetAppCulled(false);
}

void CPreCacheList::ShowOnly(size_t n, Sdk::CLog* log) {
    if (n < m_kEntries.size()) {
        const SEntry& shown = m_kEntries[n];
        const int index = static_cast<int>(n), count = static_cast<int>(m_kEntries.size());
        Sdk::CLogStream line = Sdk::OpenLogEntry(log, kPreCacheLogSource, __LINE__);
        if (!shown.m_pNode->GetName().empty())
            line.Printf("\n**** PreCache %d/%d: %s:%s", index, count, shown.m_pNode->GetName().c_str(),
                        shown.m_strName.c_str());
        else
            line.Printf("\n**** PreCache nodes %d/%d: %s", index, count, shown.m_strName.c_str());
    }
    for (size_t i = 0; i < m_kEntries.size(); ++i) m_kEntries[i].m_pNode->SetAppCulled(i != n);
}

// ------------------------------------------------------- animated objects

void CAnimatedObjectSet::AppendTo(Anim::CManagerParams& params) const {
    for (const SAnimatedObjectEntry& entry : m_kEntries) {
        Anim::CActorDescriptor descriptor;
        descriptor.m_pId = entry.m_pEntryId;
        descriptor.m_pActorManager = entry.m_pController;
        descriptor.m_strMotionFile = entry.m_strBehaviorFile;
        params.m_kActors.push_back(std::move(descriptor));
    }
}

std::string BehaviorFileOf(const std::string& modelFile) {
    std::string file = modelFile;
    Sdk::StrReplace(file, ".kfm", ".xml");
    Sdk::StrReplace(file, ".motion", ".xml");
    return file;
}

bool RegisterAnimatedObject(CAnimatedObjectSet* set, Gfx::CObject* object, const std::string& fileName) {
    if (set == nullptr || object == nullptr) return false;
    SAnimatedObjectEntry& entry = set->AddEntry();
    entry.m_strSetName = kAnimatedObjectSetName;
    entry.m_pTarget = object->GetTargetInterface();
    entry.m_pController = object->GetActorManager();
    entry.m_uiSequenceCount =
        entry.m_pController ? static_cast<uint32_t>(entry.m_pController->GetSequences().size()) : 0u;
    entry.m_strBehaviorFile = BehaviorFileOf(fileName);
    entry.m_pEntryId = &object->m_iSlot;
    return true;
}

bool RegisterAnimatedObject(CAnimatedObjectSet* set, CCharacter3D* object) {
    if (object == nullptr) return false;
    return RegisterAnimatedObject(set, object, object->GetFileName());
}

bool RegisterAnimatedObject(CAnimatedObjectSet* set, CActorCharacter* character) {
    return character != nullptr && RegisterAnimatedObject(set, character->Get3DObject());
}

// ------------------------------------------------------- one-line helpers

void LogLineFloats(Sdk::CLog* log, const char* format, float a, float b, float c, float d, float e, float f) {
    if (log == nullptr || format == nullptr) return;
    char text[512];
    std::snprintf(text, sizeof text, format, a, b, c, d, e, f);
    SDK_LOG(log).WriteLine(text);
}

void LogLineInts(Sdk::CLog* log, const char* format, int32_t a, int32_t b) {
    if (log == nullptr || format == nullptr) return;
    char text[512];
    std::snprintf(text, sizeof text, format, a, b);
    SDK_LOG(log).WriteLine(text);
}

std::string JoinWithFolderOf(const std::string& path, const std::string& file) {
    const std::string folder = Sdk::CPathName::GetDirectory(path);
    return folder.empty() ? file : Sdk::CPathName::ToPathString(folder, file);
}

void ReleaseScenarioBuilder(ScenarioMatch::CBuilder*& builder) {
    delete builder;
    builder = nullptr;
}

} // namespace KR
