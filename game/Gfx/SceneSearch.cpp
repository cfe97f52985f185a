// Scene-graph searches by kind and name, and the pick under the cursor.

#include "game/Gfx/SceneSearch.h"

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Match/Cell.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/SceneMath.h"

namespace KR {

namespace {

// The subtree walk of the searches: the object, then each child of a node
// in child order (taken from a copy, so that a visit may change the tree).
template <class F>
bool SearchSubtree(PrAVObject* object, const F& visit) {
    if (object == nullptr) return true;
    if (!visit(object)) return false;
    if (auto* node = dynamic_cast<PrNode*>(object)) {
        std::vector<PrPointer<PrAVObject>> children;
        children.reserve(node->GetArrayCount());
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
            if (PrAVObject* child = node->GetAt(i)) children.emplace_back(child);
        for (const auto& child : children)
            if (!SearchSubtree(child.operator->(), visit)) return false;
    }
    return true;
}

template <class F>
void SearchWithFlags(PrAVObject* start, int32_t flags, const F& visit) {
    if (start == nullptr) return;
    if ((flags & kSearchSubtree) != 0 && !SearchSubtree(start, visit)) return;
    if ((flags & kSearchAncestors) != 0) WalkParentChain(start, visit);
}

// First object of kind T whose name matches (an empty name: any).
template <class T>
bool SearchFirst(PrAVObject* start, T** out, const std::string& name, int32_t flags) {
    T* found = nullptr;
    const bool named = !name.empty();
    SearchWithFlags(start, flags, [&found, &name, named](PrAVObject* object) {
        if (found != nullptr) return false;
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr) return true;
        if (named && !EqualsNoCase(object->GetName(), name)) return true;
        found = typed;
        return false;
    });
    if (out != nullptr) *out = found;
    return found != nullptr;
}

} // namespace

bool FindNodeByName(PrAVObject* start, PrNode** out, const std::string& name, int32_t flags) {
    if (out != nullptr) *out = nullptr;
    return SearchFirst(start, out, name, flags);
}

bool FindGeometryByName(PrAVObject* start, PrGeometry** out, const std::string& name, int32_t flags) {
    if (out != nullptr) *out = nullptr;
    return SearchFirst(start, out, name, flags);
}

bool FindObjectByName(PrAVObject* start, PrAVObject** out, const std::string& name, int32_t flags) {
    if (out != nullptr) *out = nullptr;
    return SearchFirst(start, out, name, flags);
}

bool FindCameraByName(PrAVObject* start, PrCamera** out, const std::string& name, int32_t flags) {
    if (out != nullptr) *out = nullptr;
    return SearchFirst(start, out, name, flags);
}

PrNode* GetNodeByName(PrAVObject* start, const std::string& name, int32_t flags) {
    PrNode* node = nullptr;
    FindNodeByName(start, &node, name, flags);
    return node;
}

PrAVObject* GetObjectByName(PrAVObject* start, const std::string& name, int32_t flags) {
    PrAVObject* object = nullptr;
    FindObjectByName(start, &object, name, flags);
    return object;
}

bool FindFirstGeometry(PrAVObject* start, PrGeometry** out, int32_t flags) {
    return FindGeometryByName(start, out, std::string(), flags);
}

bool FindFirstCamera(PrAVObject* start, PrCamera** out, int32_t flags) {
    return FindCameraByName(start, out, std::string(), flags);
}

PrCamera* GetFirstCamera(PrAVObject* start, int32_t flags) {
    PrCamera* camera = nullptr;
    FindFirstCamera(start, &camera, flags);
    return camera;
}

void CollectLights(PrAVObject* start, std::vector<PrLight*>& out, int32_t flags) {
    SearchWithFlags(start, flags, [&out](PrAVObject* object) {
        if (auto* light = dynamic_cast<PrLight*>(object)) out.push_back(light);
        return true;
    });
}

void CollectGeometries(PrAVObject* start, std::vector<PrGeometry*>& out) {
    SearchSubtree(start, [&out](PrAVObject* object) {
        if (auto* geometry = dynamic_cast<PrGeometry*>(object)) out.push_back(geometry);
        return true;
    });
}

bool PickAtCursor(const float point[2], CActorCharacter** character, CActorBall** ball, const CCell** cellInPitch,
                  const CCell** cell, PrPoint3* pitchPoint) {
    if (character != nullptr) *character = nullptr;
    if (ball != nullptr) *ball = nullptr;
    if (cellInPitch != nullptr) *cellInPitch = nullptr;
    if (cell != nullptr) *cell = nullptr;
    if (pitchPoint != nullptr) *pitchPoint = PrPoint3(0.0f, 0.0f, 0.0f);
    CRenderer* renderer = CRenderer::GetCurrent();
    if (renderer == nullptr || point == nullptr) return false;
    PrPoint3 origin, direction;
    if (!renderer->ScreenPointToRay(point, origin, direction)) return false;

    if (character != nullptr || ball != nullptr) {
        if (CActor* hit = renderer->PickActor(CRenderer::GetDefaultPickTuning(), origin, direction)) {
            const CCell* hitCell = nullptr;
            if (auto* asCharacter = dynamic_cast<CActorCharacter*>(hit)) {
                if (character != nullptr) *character = asCharacter;
                hitCell = asCharacter->GetCell();
            } else if (auto* asBall = dynamic_cast<CActorBall*>(hit)) {
                if (ball != nullptr) *ball = asBall;
                hitCell = asBall->GetCell();
            }
            if (cellInPitch != nullptr) *cellInPitch = hitCell;
            if (cell != nullptr) *cell = hitCell;
            if (pitchPoint != nullptr && hitCell != nullptr)
                *pitchPoint = PrPoint3(static_cast<float>(hitCell->GetX()), static_cast<float>(hitCell->GetY()), 0.0f);
            return true;
        }
    }

    // The pitch plane z = 0, the ray going down to it.
    CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr || match->GetSceneRoot() == nullptr || !(direction.z < 0.0f)) return false;
    const float t = origin.z / -direction.z;
    const PrPoint3 hit = (origin + direction * t) * 0.01f;
    if (pitchPoint != nullptr) *pitchPoint = hit;
    const float position[2] = {hit.x, hit.y};
    const CCell* under = match->GetCellGrid().GetCellAtPosition(position);
    if (cell != nullptr) *cell = under;
    if (cellInPitch != nullptr && CMatchCellGrid::IsInsidePitch(hit.x, hit.y)) *cellInPitch = under;
    return true;
}

} // namespace KR
