// The ball actor: life, frame work, carrier bookkeeping, positions, flights,
// drop, forward progress and touchdown.
#include "game/Game/Actors/Ball/ActorBall.h"

#include <cmath>

#include "Sdk/Common/Log.h"
#include "engine3d/main/PrNode.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Gfx/Ball3D.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/PickableObject.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/ThrownObject.h"

namespace KR {

// Metres are not counted in the match's prolongation.
static bool BallInProlongation(const CActorMatch& match) {
    return match.IsInExtraTime() || match.IsInProlongation();
}


SDK_IMPLEMENT_CLASS(KR::CActorBall, "CActorBall", &KR::CActor::GetClassDesc())
KR_IMPLEMENT_ARGS_MSG(CStateMsgBallCarrier, CStateMsgArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgBallLaunched, CStateMsgArgs)

namespace {
constexpr int kBallHookDisableTouchDown = 70;
constexpr float kBallGoalLine = 24.0f;
// The height a receiver catches a ball at (metres).
constexpr float kBallCatchHeight = 1.0f;

CActorMatch* BallMatch() { return CActorMatch::GetCurrent(); }

// The row step towards a team's end zone: side 0 attacks towards row 0.
int BallForwardRows(const CActorCharacter* character, const CCell* from, const CCell* to) {
    if (character == nullptr || character->GetTeam() == nullptr || from == nullptr || to == nullptr) return 0;
    const int step = static_cast<int>(to->GetY()) - static_cast<int>(from->GetY());
    return character->GetTeam()->GetSide() == 0 ? -step : step;
}

CCell* BallCellAt(float x, float y) {
    CActorMatch* match = BallMatch();
    if (match == nullptr || !match->GetCellGrid().IsBuilt()) return nullptr;
    const float point[2] = {x, y};
    return match->GetCellGrid().GetCellAtPosition(point);
}
} // namespace

CActorBall::CActorBall()
    : m_pInterpolated(std::make_unique<CInterpolatedObject>()),
      m_pThrowable(std::make_unique<CThrowableObject>()),
      m_pTargetInterface(std::make_unique<CActorBallTargetInterface>(this)) {
    // A ball has a position before Init (and without a model).
    m_pInterpolated->Init(nullptr);
    m_pThrowable->Init(m_pInterpolated.get(), nullptr, kRestHeight);
}

CActorBall::~CActorBall() {
    StopEffects();
    ReleaseObjects();
}

void CActorBall::ResetFields() {
    m_uFlags = kFlagInit;
    m_fCatchModifier = 0.0f;
    m_pCell = m_pLastTrackedCell = nullptr;
    m_pCarrier = m_pLastCarrier = m_pPreviousCarrier = m_pThrower = m_pTargetReceiver = nullptr;
    m_uPossession = 0;
    m_uExtraBounces = 0;
    ClearHolds();
    m_bHighlightRequested = m_bPauseRequested = false;
}

bool CActorBall::OnInit(const Sdk::CActorInit* init) {
    ResetFields();
    m_pInterpolated = std::make_unique<CInterpolatedObject>();
    m_pThrowable = std::make_unique<CThrowableObject>();
    const auto* ballInit = Sdk::DynamicCast<CActorBallInit>(init);
    if (ballInit == nullptr) {
        // A bare ball: flights without a model, in play, no state yet.
        m_pInterpolated->Init(nullptr);
        m_pThrowable->Init(m_pInterpolated.get(), nullptr, kRestHeight);
        SetLive(true);
        return true;
    }
    Gfx::CObjectInit* objectInit = ballInit->GetObjectInit();
    m_pBall3D = std::make_unique<CBall3D>();
    if (objectInit == nullptr || !m_pBall3D->Load(*objectInit)) {
        SDK_LOG(GetLog()).WriteLine("Ball: could not load the 3D ball");
        return false;
    }
    if (CActorMatch* match = BallMatch(); match != nullptr && match->GetSceneRoot() != nullptr && m_pBall3D->GetRoot()) {
        match->GetSceneRoot()->AttachChild(m_pBall3D->GetRoot());
    }
    PrNode* node = m_pBall3D->GetRoot();
    if (!m_pInterpolated->Init(node) || !m_pThrowable->Init(m_pInterpolated.get(), m_pBall3D.get(), kRestHeight)) {
        return false;
    }
    PlaceAt2D(ballInit->m_afStart[0], ballInit->m_afStart[1]);
    m_pPickable = std::make_unique<CPickableObject>();
    if (node != nullptr && !m_pPickable->Init(node, GetID())) return false;
    CreateEffects();
    if (const CActorMatch* match = BallMatch(); match != nullptr && match->IsRealTime()) {
        if (CRenderer* renderer = CRenderer::GetCurrent(); renderer != nullptr && renderer->GetFXManager() != nullptr) {
            m_aEffects[2].handle = renderer->GetFXManager()->SpawnEffectOnBall(38, this, 0.0f);
        }
    }
    return true;
}

bool CActorBall::CreateEffects() {
    CRenderer* renderer = CRenderer::GetCurrent();
    CFXManager* effects = renderer != nullptr ? renderer->GetFXManager() : nullptr;
    if (effects == nullptr) return true;
    m_aEffects[0].handle = effects->SpawnEffectOnBall(GetEffectNumber(1), this, 0.0f);
    m_aEffects[1].handle = effects->SpawnEffectOnBall(GetEffectNumber(2), this, 0.0f);
    return true;
}

int32_t CActorBall::GetEffectNumber(int handle) const {
    switch (handle) {
    case 1: return 1;
    case 2: return 2;
    default: return 38;
    }
}

void CActorBall::StopEffects() {
    CRenderer* renderer = CRenderer::GetCurrent();
    CFXManager* effects = renderer != nullptr ? renderer->GetFXManager() : nullptr;
    for (SBallEffect& effect : m_aEffects) {
        if (effects != nullptr && effect.handle.HasInstance()) effects->StopEffect(effect.handle);
        effect = SBallEffect();
    }
}

void CActorBall::ReleaseObjects() {
    if (m_pPickable) m_pPickable->Release();
    m_pPickable.reset();
    if (m_pInterpolated) m_pInterpolated->Release();
    m_pThrowable.reset();
    m_pInterpolated.reset();
    if (m_pBall3D) {
        if (PrNode* root = m_pBall3D->GetRoot(); root != nullptr && root->GetParent() != nullptr) {
            root->GetParent()->DetachChild(root);
        }
        m_pBall3D->Unload();
    }
    m_pBall3D.reset();
}

bool CActorBall::Release() {
    StopEffects();
    ClearHolds();
    m_bHighlightRequested = false;
    if (m_pPickable) m_pPickable->Release();
    m_pPickable.reset();
    ClearCommands();
    const bool released = CActor::Release();
    ReleaseObjects();
    m_pCarrier = m_pLastCarrier = m_pPreviousCarrier = m_pThrower = m_pTargetReceiver = nullptr;
    m_pCell = m_pLastTrackedCell = nullptr;
    return released;
}

// ---------------------------------------------------------------- per frame

void CActorBall::UpdateEffects() {
    const CActorMatch* match = BallMatch();
    const bool touchdown = match != nullptr && CStateCharacter::IsKindOfName(match->GetCurrentState(), "CStateMatchTouchdown");
    const bool toCharacter = m_pThrowable && m_pThrowable->GetPendingTarget() != nullptr;
    m_aEffects[0].bShown = !toCharacter && IsVisible();
    m_aEffects[1].bShown = toCharacter && !touchdown;
    m_aEffects[2].bShown = m_aEffects[2].handle.m_iIndex >= 0;
}

bool CActorBall::Update(int32_t dt) {
    const bool updated = CActor::Update(dt);
    const uint32_t ms = dt > 0 ? static_cast<uint32_t>(dt) : 0u;
    if (m_pBall3D && IsVisible()) m_pBall3D->Update(ms);
    if (m_pThrowable && !IsOnHold()) m_pThrowable->Update(ms);
    if (m_bHighlightRequested) m_bHighlightRequested = false;
    UpdateEffects();
    return updated;
}

bool CActorBall::Process(int32_t dt) {
    const bool processed = CActor::Process(dt);
    if (m_pThrowable && !IsOnHold()) m_pThrowable->Step(dt > 0 ? static_cast<uint32_t>(dt) : 0u);
    if (m_pInterpolated && (m_pCarrier == nullptr || !IsFlightLanded())) {
        m_pInterpolated->AdvanceSegment();
        // Without a node nothing shows the flight: the shown point is the goal.
        if (m_pInterpolated->GetNode() == nullptr) m_pInterpolated->SetDisplayedPosition(m_pInterpolated->GetGoal().kPosition);
    }
    if (processed) TrackCell();
    return processed;
}

bool CActorBall::OnPreMessage(const Sdk::CStateMsg& msg) {
    if (const auto* pause = Sdk::DynamicCast<CStateMsgBallPauseDuringLaunch>(&msg)) {
        m_bPauseRequested = pause->GetValue(0) != 0;
        if (!m_bPauseRequested) AddHold(false, 4);
    }
    return CActor::OnPreMessage(msg);
}

// ---------------------------------------------------------------- carrier

void CActorBall::SetCarrier(CActorCharacter* carrier) {
    if (carrier == m_pCarrier) return;
    m_uPossession = 0;
    m_pPreviousCarrier = m_pCarrier;
    m_pCarrier = carrier;
    if (carrier == nullptr) return;
    const CActorMatch* match = BallMatch();
    if (m_pThrower != nullptr && m_pThrower->GetTeamIndex() == carrier->GetTeamIndex() && !IsBomb() &&
        (match == nullptr || !BallInProlongation(*match)) && m_pLastTrackedCell != nullptr &&
        BallForwardRows(m_pThrower, m_pLastTrackedCell, carrier->GetCell()) > 0) {
        CreditMeters(m_pThrower, kStatMetersPassing, 2);
    }
    m_pLastCarrier = carrier;
    m_pLastTrackedCell = carrier->GetCell();
}

void CActorBall::SetThrower(CActorCharacter* thrower) { m_pThrower = thrower; }

void CActorBall::CheckThrowTurnover() {
    if (m_pThrower != nullptr &&
        (m_pCarrier == nullptr || m_pCarrier->GetTeam() != m_pThrower->GetTeam()) && m_pThrower->GetTeam() != nullptr) {
        m_pThrower->GetTeam()->CauseTurnOver(m_pThrower, 1);
    }
    m_pTargetReceiver = nullptr;
    SetThrower(nullptr);
}

bool CActorBall::IsCarrier(const CActorCharacter* character) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    return ball != nullptr && character != nullptr && ball->GetCarrier() == character;
}

void CActorBall::CreditMeters(CActorCharacter* character, size_t column, int32_t amount) {
    if (character != nullptr) character->AddStatistic(column, amount);
}

// ---------------------------------------------------------------- positions

void CActorBall::GetPosition2D(float& x, float& y) const {
    const PrPoint3 p = GetPosition();
    x = p.x;
    y = p.y;
}

PrPoint3 CActorBall::GetPosition() const {
    return m_pInterpolated ? m_pInterpolated->GetGoal().kPosition : PrPoint3();
}

void CActorBall::SetPosition(const PrPoint3& position) {
    if (!m_pInterpolated) return;
    m_pInterpolated->SetPositionNow(position);
    if (CCell* cell = BallCellAt(position.x, position.y)) m_pCell = cell;
}

void CActorBall::SetPositionFacing(const PrPoint3& position) {
    if (m_pInterpolated) m_pInterpolated->MoveTo(position, PrPoint2{0.0f, 1.0f});
}

void CActorBall::PlaceAt(const PrPoint3& position) {
    if (m_pThrowable) m_pThrowable->Init(m_pInterpolated.get(), m_pBall3D.get(), kRestHeight);
    if (!IsIdle()) ChangeState(new CStateBallIdle());
    SetPositionFacing(position);
    if (m_pInterpolated) m_pInterpolated->SetPositionNow(position);
    if (CCell* cell = BallCellAt(position.x, position.y)) m_pCell = cell;
}

void CActorBall::PlaceAtCell(CCell* cell) {
    if (cell == nullptr) return;
    m_pCell = cell;
    const SPitchPoint centre = cell->GetCentre();
    PlaceAt(PrPoint3(centre.x, centre.y, 0.0f));
}

void CActorBall::GiveTo(CActorCharacter* carrier) {
    SetCarrier(carrier);
    if (carrier != nullptr && carrier->GetCell() != nullptr) {
        m_pCell = carrier->GetCell();
        const SPitchPoint centre = m_pCell->GetCentre();
        if (m_pThrowable) m_pThrowable->Init(m_pInterpolated.get(), m_pBall3D.get(), kRestHeight);
        if (m_pInterpolated) m_pInterpolated->SetPositionNow(PrPoint3(centre.x, centre.y, 0.0f));
    }
    ChangeState(new CStateBallCarried());
}

void CActorBall::Drop(bool outOfField) {
    if (!m_pInterpolated || !m_pThrowable) return;
    if (!IsRulesVersionAbove(1, 0, 0, 11) && !IsCarried()) return;
    if (m_pCarrier != nullptr) m_pCarrier->PlayCue(6);
    TrackCell();
    m_uPossession = 0;
    m_pPreviousCarrier = m_pCarrier;
    m_pCarrier = nullptr;
    if (IsRulesVersionAbove(1, 0, 0, 11)) ClearCommands();
    if (outOfField) {
        ChangeToOutField();
        return;
    }
    if (m_pThrowable->GetPendingTarget() != nullptr) m_pThrowable->SetTargetCharacter(0, nullptr);
    m_pInterpolated->SetPositionNow(GetPosition());
    ChangeState(new CStateBallRebound());
}

// ---------------------------------------------------------------- flights

bool CActorBall::Launch(int32_t kind, const PrPoint3& start, const PrPoint3& target, uint8_t flag, float apex,
                        bool blend) {
    if (!m_pThrowable) return false;
    if (!blend && m_pInterpolated) m_pInterpolated->SetPositionNow(start);
    return m_pThrowable->Launch(kind, start, target, flag, apex, blend);
}

bool CActorBall::LaunchToCell(CCell* cell, float apex) {
    if (cell == nullptr || !m_pThrowable) return false;
    float x = 0.0f, y = 0.0f;
    GetPosition2D(x, y);
    const PrPoint3 start(x, y, m_pCarrier != nullptr ? kBallCatchHeight : GetPosition().z);
    const SPitchPoint centre = cell->GetCentre();
    SetTargetPoint(centre.x, centre.y);
    if (!Launch(kFlightToPoint, start, PrPoint3(centre.x, centre.y, kRestHeight), 0, apex, false)) return false;
    ChangeState(new CStateBallLaunched());
    return true;
}

bool CActorBall::LaunchToCharacter(CActorCharacter* receiver, float apex) {
    if (receiver == nullptr || receiver->GetCell() == nullptr || !m_pThrowable) return false;
    float x = 0.0f, y = 0.0f;
    GetPosition2D(x, y);
    const PrPoint3 start(x, y, m_pCarrier != nullptr ? kBallCatchHeight : GetPosition().z);
    const SPitchPoint centre = receiver->GetCell()->GetCentre();
    SetTargetPoint(centre.x, centre.y);
    m_pTargetReceiver = receiver;
    if (!Launch(kFlightToCharacter, start, PrPoint3(centre.x, centre.y, kBallCatchHeight), 0, apex, false)) {
        return false;
    }
    ChangeState(new CStateBallLaunched());
    return true;
}

bool CActorBall::GetTargetPoint(float& x, float& y) const {
    x = m_bHasTarget ? m_afTarget[0] : 0.0f;
    y = m_bHasTarget ? m_afTarget[1] : 0.0f;
    return m_bHasTarget;
}

void CActorBall::SetTargetPoint(float x, float y) {
    m_afTarget[0] = x;
    m_afTarget[1] = y;
    m_bHasTarget = true;
}

bool CActorBall::IsFlightLanded() const { return !m_pThrowable || m_pThrowable->IsLanded(); }

void CActorBall::CheckPauseDuringLaunch() {
    if (!m_bPauseRequested || !m_pThrowable || IsOnHold()) return;
    const PrPoint3& start = m_pThrowable->GetStart();
    const PrPoint3& end = m_pThrowable->GetEnd();
    const PrPoint3 now = GetPosition();
    const float total = (end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y);
    const float done = (now.x - start.x) * (now.x - start.x) + (now.y - start.y) * (now.y - start.y);
    if (done * 4.0f >= total) AddHold(true, 4);
}

// ---------------------------------------------------------------- states

bool CActorBall::IsIdle() const { return Sdk::IsKindOf<CStateBallIdle>(GetCurrentState()); }
bool CActorBall::IsCarried() const { return Sdk::IsKindOf<CStateBallCarried>(GetCurrentState()); }
bool CActorBall::IsLaunched() const { return Sdk::IsKindOf<CStateBallLaunched>(GetCurrentState()); }
bool CActorBall::IsRebounding() const { return Sdk::IsKindOf<CStateBallRebound>(GetCurrentState()); }
bool CActorBall::IsOutField() const { return Sdk::IsKindOf<CStateBallOutField>(GetCurrentState()); }
void CActorBall::ChangeToOutField() { ChangeState(new CStateBallOutField()); }
void CActorBall::PostChangeToIdle() { PostChangeState<CStateBallIdle>(); }
void CActorBall::PostChangeToCarried() { PostChangeState<CStateBallCarried>(); }
void CActorBall::PostChangeToRebound() { PostChangeState<CStateBallRebound>(); }
void CActorBall::PostChangeToLaunched() { PostChangeState<CStateBallLaunched>(); }
CActorBomb* CActorBall::AsBomb() { return Sdk::DynamicCast<CActorBomb>(this); }
bool CActorBall::IsBomb() const { return Sdk::IsKindOf<CActorBomb>(this); }

// ---------------------------------------------------------------- visibility

void CActorBall::SetVisible(bool visible) {
    m_bVisible = visible;
    if (m_pBall3D && m_pBall3D->GetRoot() != nullptr) m_pBall3D->GetRoot()->SetAppCulled(!visible);
}

bool CActorBall::IsVisible() const {
    if (m_pBall3D && m_pBall3D->GetRoot() != nullptr) return !m_pBall3D->GetRoot()->GetAppCulled();
    return m_bVisible;
}

// ---------------------------------------------------------------- pitch

bool CActorBall::IsOutsidePitch() const {
    if (m_pThrowable) {
        const PrPoint3& end = m_pThrowable->GetEnd();
        if (CMatchCellGrid::IsInsidePitch(end.x, end.y)) return false;
    }
    float x = 0.0f, y = 0.0f;
    GetPosition2D(x, y);
    return !CMatchCellGrid::IsInsidePitch(x, y);
}

void CActorBall::ResetAllCatchKinds() {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return;
    for (size_t t = 0; t < 2; ++t) {
        if (const CActorTeam* team = game->GetTeam(t)) {
            for (CActorCharacter* character : team->GetCharacters()) character->SetBallReactionMode(CActorCharacter::BALL_REACTED);
        }
    }
}

void CActorBall::ClearTeamLaunchMarks(int teamIndex) {
    const CActorGame* game = CActorGame::GetCurrent();
    const CActorTeam* team = game != nullptr && teamIndex >= 0 ? game->GetTeam(static_cast<size_t>(teamIndex)) : nullptr;
    if (team == nullptr) return;
    for (CActorCharacter* character : team->GetCharacters()) character->GetStatus()->m_bThrowMode = false;
}

void CActorBall::TrackCell() {
    CActorMatch* match = BallMatch();
    const bool counting = match == nullptr || !BallInProlongation(*match);
    if (m_pCarrier != nullptr && m_pCarrier->GetCell() != nullptr) {
        CCell* cell = m_pCarrier->GetCell();
        if (cell != m_pLastTrackedCell) {
            if (counting && BallForwardRows(m_pCarrier, m_pLastTrackedCell, cell) > 0) {
                CreditMeters(m_pCarrier, kStatMetersRunning, 2);
            }
            m_pLastTrackedCell = cell;
        }
        m_pCell = cell;
        if (IsFlightLanded() && m_pInterpolated) {
            const SPitchPoint centre = cell->GetCentre();
            m_pInterpolated->SetPositionNow(PrPoint3(centre.x, centre.y, 0.0f));
        }
        if ((!IsRulesVersionAbove(1, 0, 1, 1) || (match != nullptr && match->IsRealTime())) && IsTouchdown() &&
            (match == nullptr || !CStateCharacter::IsKindOfName(match->GetCurrentState(), "CStateMatchTouchdown"))) {
            m_bTouchdownScored = true;
            CStateMsgMatchGameplayTouchdown touchdown;
            touchdown.SetCharacter(m_pCarrier);
            GetMatchRulesHost().PostToGameActor(touchdown, true);
            if (match != nullptr) match->ChangeToTouchdown();
        }
        return;
    }
    CCell* cell = nullptr;
    if (m_pCarrier != nullptr) {
        float x = 0.0f, y = 0.0f;
        m_pCarrier->GetPosition2D(x, y);
        cell = BallCellAt(x, y);
        CActorCharacter* thrower = m_pCarrier->GetThrownBy();
        if (cell != nullptr && m_pLastTrackedCell != nullptr && cell != m_pLastTrackedCell && thrower != nullptr &&
            counting) {
            const int rows = BallForwardRows(thrower, m_pLastTrackedCell, cell);
            if (rows > 0) CreditMeters(thrower, kStatMetersPassing, 2 * rows);
        }
    } else {
        const PrPoint3 p = GetPosition();
        cell = BallCellAt(p.x, p.y);
        if (m_pThrower != nullptr && cell != nullptr && m_pLastTrackedCell != nullptr && cell != m_pLastTrackedCell &&
            counting && BallForwardRows(m_pThrower, m_pLastTrackedCell, cell) > 0) {
            CreditMeters(m_pThrower, kStatMetersPassing, 2);
        }
    }
    if (cell != nullptr) {
        m_pCell = cell;
        m_pLastTrackedCell = cell;
    }
}

bool CActorBall::IsTouchdown() {
    if (GetMatchRulesHost().IsScenarioHookActive(kBallHookDisableTouchDown) || !IsLive() || m_pCarrier == nullptr ||
        !IsCarried()) {
        return false;
    }
    const CActorTeam* team = m_pCarrier->GetTeam();
    if (team == nullptr) return false;
    const int side = team->GetSide();
    float x = 0.0f, y = 0.0f;
    m_pCarrier->GetPosition2D(x, y);
    const bool beyond = side == 0 ? y < -kBallGoalLine : y > kBallGoalLine;
    const CActorMatch* match = BallMatch();
    const bool realTime = match != nullptr && match->IsRealTime();
    if (!beyond) {
        const CCell* cell = m_pCarrier->GetCell();
        const int lastRow = side == 0 ? 0 : GetFieldCellCountY() - 1;
        if (IsRulesVersionAbove(1, 0, 0, 2) && realTime && cell != nullptr && cell->GetY() == lastRow) {
            m_pCarrier->SetBallHandlingSpent(true);
        }
        return false;
    }
    if (m_pCarrier->GetStatus()->GetStatus() != STATUS_OK) return false;
    return realTime || Sdk::IsKindOf<CStateCharacterIdle>(m_pCarrier->GetCurrentState());
}

// ---------------------------------------------------------------- directions

void CActorBall::GetDirection(int32_t index, int32_t& dx, int32_t& dy) {
    static constexpr int32_t kDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr int32_t kDy[8] = {1, 1, 1, 0, 0, -1, -1, -1};
    const int32_t i = index & 7;
    dx = kDx[i];
    dy = kDy[i];
}

int32_t CActorBall::DrawBounceDirection() {
    IMatchRulesHost& host = GetMatchRulesHost();
    if (host.GetScenarioHookValue(Scenario::HOOK_FORCING_BALL_ENGAGEMENT_TARGET) != 0) return -1;
    const int32_t forced = host.GetScenarioHookValue(Scenario::HOOK_FORCING_BALL_REBOUND_DIRECTION);
    if (forced >= 1) return (forced - 1) & 7;
    CRandomMersenneTwister* random = GetMatchRandom();
    return random != nullptr ? (random->NextInt() & 7) : 0;
}

// ---------------------------------------------------------------- target interface

PrPoint3 CActorBallTargetInterface::GetTargetTransform() const {
    const CBall3D* ball3D = m_pBall != nullptr ? m_pBall->GetBall3D() : nullptr;
    if (ball3D == nullptr || ball3D->GetRoot() == nullptr) return PrPoint3();
    return ball3D->GetRoot()->GetWorldTranslate();
}

PrPoint3 CActorBallTargetInterface::GetTargetPosition() const {
    if (m_pBall == nullptr || m_pBall->GetThrowable() == nullptr) return PrPoint3();
    return m_pBall->GetPosition() * 100.0f;
}

const PrPoint3* CActorBallTargetInterface::GetPosition() {
    m_kPosition = GetTargetPosition();
    return &m_kPosition;
}

PrPoint3* CActorBallTargetInterface::GetVelocity(PrPoint3* out) {
    if (out == nullptr) return nullptr;
    *out = m_pBall != nullptr && m_pBall->GetThrowable() != nullptr ? m_pBall->GetThrowable()->GetVelocity() * 100.0f
                                                                     : PrPoint3();
    return out;
}

} // namespace KR
