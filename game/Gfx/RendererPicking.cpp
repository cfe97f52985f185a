// KR::CRenderer: picking a character or the ball under a ray of the camera.

#include <algorithm>

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Gfx/Renderer.h"

namespace KR {

namespace {

// The picking sizes the match reads from its configuration (the defaults
// until then).
PickTuning s_kDefaultPickTuning{};

// Squared distance of a point to the line through origin along direction,
// and whether the point lies in front of the origin.
float PickDistanceSq(const PrPoint3& point, const PrPoint3& origin, const PrPoint3& direction, bool& inFront) {
    const PrPoint3 d = point - origin;
    const float lengthSq = direction.SqrLength();
    if (lengthSq <= 0.0f) {
        inFront = false;
        return d.SqrLength();
    }
    const float t = d.Dot(direction) / lengthSq;
    inFront = t > 0.0f;
    const PrPoint3 closest = origin + direction * t;
    return (point - closest).SqrLength();
}

} // namespace

void CRenderer::SetActorScene(const CActor* actor, const ActorScene& scene) {
    if (actor) m_kActorScenes[actor] = scene;
}

void CRenderer::RemoveActorScene(const CActor* actor) { m_kActorScenes.erase(actor); }

const CRenderer::ActorScene* CRenderer::GetActorScene(const CActor* actor) const {
    const auto it = m_kActorScenes.find(actor);
    return it == m_kActorScenes.end() ? nullptr : &it->second;
}

const PickTuning* CRenderer::GetDefaultPickTuning() { return &s_kDefaultPickTuning; }

void CRenderer::SetDefaultPickTuning(const PickTuning& tuning) { s_kDefaultPickTuning = tuning; }

float CRenderer::GetPickRadius(const PickTuning& tuning, const CActorCharacter& character) {
    const float t = std::clamp(character.GetCurrentSpeed(), 0.0f, 5.0f) / 5.0f;
    return (1.0f - t) * tuning.m_fCharacterRadiusSlow + t * tuning.m_fCharacterRadiusFast;
}

float CRenderer::GetBallPickRadius(const PickTuning& tuning, const CActorBall& ball) const {
    if (ball.GetCarrier() != nullptr) return 0.0f;
    const ActorScene* scene = GetActorScene(&ball);
    const bool landed = scene && scene->m_fnIsLanded && scene->m_fnIsLanded();
    return landed ? tuning.m_fBallRadiusA : tuning.m_fBallRadiusB;
}

void CRenderer::GetObjectCellCoords(const PrNode* node, int32_t coords[3]) {
    coords[0] = coords[1] = coords[2] = 0;
    if (node == nullptr) return;
    for (uint32_t i = 0; i < node->GetExtraDataSize(); ++i) {
        const auto* values = dynamic_cast<const PrIntegersExtraData*>(node->GetExtraDataAt(i));
        if (values == nullptr) continue;
        for (uint32_t k = 0; k < 3 && k < values->GetSize(); ++k) coords[k] = values->GetArray()[k];
        return;
    }
}

namespace {

// The cell marker holds the cell the model stands in: (x, y, 0).
bool MarkerMatchesCell(const PrNode* marker, const CCell* cell) {
    int32_t coords[3];
    CRenderer::GetObjectCellCoords(marker, coords);
    const int32_t x = cell ? cell->GetX() : CActorCharacter::kNoCellCoordinate;
    const int32_t y = cell ? cell->GetY() : CActorCharacter::kNoCellCoordinate;
    return coords[0] == x && coords[1] == y && coords[2] == 0;
}

} // namespace

bool CRenderer::IsCharacterInPlace(const CActorCharacter* character) const {
    if (character == nullptr) return false;
    const ActorScene* scene = GetActorScene(character);
    if (scene == nullptr || scene->m_pCellMarker == nullptr) return true;
    return MarkerMatchesCell(scene->m_pCellMarker, character->GetCell());
}

bool CRenderer::IsBallInPlace(const CActorBall* ball) const {
    if (ball == nullptr) return false;
    const ActorScene* scene = GetActorScene(ball);
    if (scene == nullptr || scene->m_pCellMarker == nullptr) return true;
    return MarkerMatchesCell(scene->m_pCellMarker, ball->GetCell());
}

bool CRenderer::ScreenPointToRay(const float point[2], PrPoint3& origin, PrPoint3& direction) {
    PrCamera* camera = m_spCamera;
    if (camera == nullptr) return false;
    const bool lent = camera->GetRenderer() == nullptr;
    if (lent) camera->SetRenderer(GetEngineRenderer());
    PrPoint3 o, d;
    const bool ok = camera->WindowPointToRay(static_cast<int32_t>(point[0]), static_cast<int32_t>(point[1]), o, d);
    if (lent) camera->SetRenderer(nullptr);
    if (ok) {
        origin = o;
        direction = d;
    }
    return ok;
}

CActor* CRenderer::PickActor(const PickTuning* tuning, const PrPoint3& origin, const PrPoint3& direction) {
    CActorGame* game = CActorGame::GetCurrent();
    CActorMatch* match = game ? game->GetMatchActor() : nullptr;
    if (m_spCamera == nullptr || match == nullptr) return nullptr;

    float best = 3.4028235e38f;
    CActor* result = nullptr;
    for (size_t team = 0; team < 2; ++team) {
        CActorTeam* actors = game->GetTeam(team);
        if (actors == nullptr) continue;
        for (CActorCharacter* character : actors->GetCharacters()) {
            const ActorScene* scene = character ? GetActorScene(character) : nullptr;
            if (scene == nullptr || scene->m_pNode == nullptr || !IsCharacterInPlace(character)) continue;
            const PrBound& bound = scene->m_pNode->GetWorldBound();
            PrPoint3 centre = bound.m_kCenter;
            const float radius = tuning ? GetPickRadius(*tuning, *character) * 100.0f : bound.m_fRadius;
            if (const CCell* cell = character->GetCell()) {
                float x = 0, y = 0;
                CCell::ComputeCentre(*cell, x, y);
                centre.x = x * 100.0f;
                centre.y = y * 100.0f;
            }
            bool inFront = false;
            const float d = PickDistanceSq(centre, origin, direction, inFront);
            if (inFront && radius * radius > d && d < best) {
                best = d;
                result = character;
            }
        }
    }
    CActorBall* ball = match->GetBall(false);
    if (ball && IsBallInPlace(ball)) {
        const ActorScene* scene = GetActorScene(ball);
        PrNode* node = scene ? scene->m_pNode : nullptr;
        if (node) {
            const PrBound& bound = node->GetWorldBound();
            const float radius = tuning ? GetBallPickRadius(*tuning, *ball) * 100.0f : bound.m_fRadius;
            bool inFront = false;
            const float d = PickDistanceSq(bound.m_kCenter, origin, direction, inFront);
            if (inFront && radius * radius > d && d < best) return ball;
        }
    }
    return result;
}

} // namespace KR
