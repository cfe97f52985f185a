#include "game/Gfx/SceneLinks.h"

#include "Gfx/Object.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/main/PrNode.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/Object.h"
#include "game/Gfx/Renderer.h"

namespace KR {

namespace {
constexpr const char* kBoundsMarkerModel = "3d/Objects/BS.pmf";

} // namespace

// The game renderer of a model: the one it was loaded with, else the current
// one (models loaded without a renderer still animate on the game's).
CRenderer* SceneGameRenderer(const Gfx::CObject* model) {
    if (model != nullptr) {
        if (auto* own = dynamic_cast<CRenderer*>(model->GetRenderer())) return own;
    }
    return CRenderer::GetCurrent();
}

CAnimManager* SceneAnimManager(const Gfx::CObject* model) {
    CRenderer* renderer = SceneGameRenderer(model);
    return renderer != nullptr ? renderer->GetAnimManager() : nullptr;
}

bool HasSceneAnimManager(const Gfx::CObject* model) {
    return SceneAnimManager(model) != nullptr;
}

float GetSceneAnimationTime(Gfx::CObject* model) {
    CAnimManager* manager = SceneAnimManager(model);
    return manager != nullptr ? manager->GetAnimationTime(model) : 0.0f;
}

bool HasSceneReachedTargetState(Gfx::CObject* model) {
    CAnimManager* manager = SceneAnimManager(model);
    return manager != nullptr && manager->HasReachedTargetState(model);
}

bool PlaySceneBreathing(Gfx::CObject* model) {
    CAnimManager* manager = SceneAnimManager(model);
    if (manager == nullptr) return false;
    manager->PlayRandom(model, &AnimSets::Breathing, 0.0f);
    return true;
}

float GetSceneClock(const Gfx::CObject* model) {
    CRenderer* renderer = SceneGameRenderer(model);
    return renderer != nullptr ? renderer->GetClock() : 0.0f;
}

PrNode* GetMatchSceneRoot() {
    CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? match->GetSceneRoot() : nullptr;
}

PrCamera* GetMatchCameraNode() {
    CActorGame* game = CActorGame::GetCurrent();
    CActorCamera* camera = game != nullptr ? game->GetCameraActor() : nullptr;
    return camera != nullptr ? camera->GetCameraNode() : nullptr;
}

CObject* CreateSceneBoundsMarker(const Gfx::CObjectInit& owner, PrNode* target) {
    CGame* game = CGame::GetInstance();
    if (game == nullptr || game->GetFileSystem() == nullptr || !game->FileExists(kBoundsMarkerModel)) return nullptr;
    if (target == nullptr) return nullptr;
    const std::string file = game->GetFileSystem()->Resolve(kBoundsMarkerModel);
    Gfx::CObjectInit init(file.c_str(), owner.m_kPosition, owner.m_pkRenderer, 1, false, false, true, false, "", "");
    auto* marker = new CObject();
    PrNode* sceneRoot = GetMatchSceneRoot();
    if (!marker->Load(init) || marker->GetRoot() == nullptr) {
        marker->Unload();
        delete marker;
        return nullptr;
    }
    if (sceneRoot != nullptr) {
        sceneRoot->AttachChild(marker->GetRoot());
        sceneRoot->Update(0.0f, true);
    }
    marker->GetRoot()->SetAppCulled(true);
    return marker;
}

void ReleaseSceneBoundsMarker(CObject*& marker) {
    if (marker == nullptr) return;
    if (PrNode* root = marker->GetRoot(); root != nullptr && root->GetParent() != nullptr) {
        PrNode* parent = root->GetParent();
        parent->DetachChild(root);
        parent->Update(0.0f, true);
    }
    marker->Unload();
    delete marker;
    marker = nullptr;
}

void ShowSceneBoundsMarker(CObject* marker, bool show) {
    if (marker != nullptr && marker->GetRoot() != nullptr) marker->GetRoot()->SetAppCulled(!show);
}

bool IsSceneBoundsMarkerShown(const CObject* marker) {
    return marker != nullptr && marker->GetRoot() != nullptr && !marker->GetRoot()->GetAppCulled();
}

} // namespace KR
