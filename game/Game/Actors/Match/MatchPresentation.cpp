// The match actor's presentation services: the picking sizes and the shared
// animation groups.
#include <string>

#include "Sdk/Common/Any.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Gfx/Renderer.h"

namespace KR {

namespace {

constexpr float kPickingDefaultMin = 1.5f;
constexpr float kPickingDefaultMax = 3.0f;
constexpr char kAnimationPathSeparator = '/';

} // namespace

void CActorMatch::ReadPickingConfig(const Sdk::CDataTree* node) {
    if (node == nullptr) return;
    PickTuning tuning = *CRenderer::GetDefaultPickTuning();
    if (const Sdk::CDataTree* character = node->FindChild("Character")) {
        tuning.m_fCharacterRadiusSlow = character->GetChildFloat("Min", kPickingDefaultMin);
        tuning.m_fCharacterRadiusFast = character->GetChildFloat("Max", kPickingDefaultMax);
    }
    if (const Sdk::CDataTree* ball = node->FindChild("Ball")) {
        tuning.m_fBallRadiusA = ball->GetChildFloat("Min", kPickingDefaultMin);
        tuning.m_fBallRadiusB = ball->GetChildFloat("Max", kPickingDefaultMax);
    }
    CRenderer::SetDefaultPickTuning(tuning);
}

bool CActorMatch::ScriptPickingInit(const std::string& key, const std::string& value) {
    const CActorMatch* match = GetCurrent();
    CGame* game = CGame::GetInstance();
    if (match == nullptr || game == nullptr) return false;
    Sdk::CDataTree* config = game->GetGameConfigNode();
    Sdk::CDataTree* picking = config != nullptr ? config->FindChild("Actors/Game/Match/Picking") : nullptr;
    Sdk::CDataTree* flow = picking != nullptr ? picking->FindChild(match->IsRealTime() ? "RT" : "TT") : nullptr;
    if (flow == nullptr || key.empty()) return false;
    Sdk::CDataTree* entry = flow->FindOrCreateChildPath(key);
    if (entry == nullptr) return false;
    entry->SetValue(Sdk::CAny(value));
    ReadPickingConfig(flow);
    return true;
}

void CActorMatch::AddSharedAnimationGroup(const Sdk::CDataTree* node, const std::string* group, std::string* path,
                                          std::map<std::string, std::string>* map) {
    if (node == nullptr || group == nullptr || path == nullptr || map == nullptr) return;
    const size_t before = path->size();
    if (!path->empty()) path->push_back(kAnimationPathSeparator);
    path->append(node->GetName());
    if (!node->HasChildren()) (*map)[*path] = *group;
    for (const auto& child : node->GetChildren()) AddSharedAnimationGroup(child.get(), group, path, map);
    path->resize(before);
}

bool CActorMatch::BuildSharedAnimationGroups(const Sdk::CDataTree& matchNode) {
    const Sdk::CDataTree* shared = matchNode.FindChild("Characters/SharedAnimations");
    if (shared == nullptr) return false;
    m_sharedAnimationGroups.assign(shared->CountChildren("Group"), std::string());
    m_sharedAnimationMap.clear();
    size_t index = 0;
    for (const auto& child : shared->GetChildren()) {
        if (!child->HasName("Group")) continue;
        const std::string name = child->GetChildStringOrEmpty("Anim");
        m_sharedAnimationGroups[index++] = name;
        const Sdk::CDataTree* characters = child->FindChild("Characters");
        if (characters == nullptr) continue;
        for (const auto& entry : characters->GetChildren()) {
            std::string path;
            AddSharedAnimationGroup(entry.get(), &name, &path, &m_sharedAnimationMap);
        }
    }
    return true;
}

std::string CActorMatch::FindSharedAnimationGroup(const std::string& path) const {
    const auto it = m_sharedAnimationMap.find(path);
    return it != m_sharedAnimationMap.end() ? it->second : std::string();
}

} // namespace KR
