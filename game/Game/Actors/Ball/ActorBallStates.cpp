// The ball's five states: Idle, Carried, Launched, Rebound, OutField.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/App/Game.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/ThrownObject.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateBall, "CStateBall", &Sdk::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateBallIdle, "CStateBallIdle", &KR::CStateBall::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateBallCarried, "CStateBallCarried", &KR::CStateBall::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateBallLaunched, "CStateBallLaunched", &KR::CStateBall::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateBallRebound, "CStateBallRebound", &KR::CStateBall::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateBallOutField, "CStateBallOutField", &KR::CStateBall::GetClassDesc())

namespace {
constexpr int32_t kOutFieldWaitMs = 2000;
constexpr float kOutFieldSinkPerSecond = 0.2f;
constexpr float kBounceApex = 0.8f;
constexpr float kDiveHeight = 1.5f;

bool BallStatesInAction() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr && match->IsActionPhase();
}

bool BallStatesDesktop() {
    const CGame* game = CGame::GetInstance();
    return game == nullptr || game->IsPlatform(2);
}

const CActionProbabilities* BallStatesProbabilities() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? &match->GetTuningRecords().m_actionProbabilities : nullptr;
}

// A dice line of the in-game log (category 2), then the dice message.
void BallStatesLogDice(int32_t textId, int32_t result) {
    IMatchRulesHost& host = GetMatchRulesHost();
    host.AddLogEntry(2, textId, CTextArgs{{"RESULT", std::to_string(result)}});
    host.PostToGameActor(CStateMsgMatchDice(), true);
}

CActorCharacter* BallStatesOccupant(const CCell* cell) {
    return cell != nullptr ? dynamic_cast<CActorCharacter*>(cell->GetOccupant()) : nullptr;
}

PrPoint3 BallStatesCentre(const CCell* cell, float z) {
    const SPitchPoint centre = cell->GetCentre();
    return PrPoint3(centre.x, centre.y, z);
}
} // namespace

CStateBall::CStateBall() = default;
CStateBall::~CStateBall() = default;

CActorBall* CStateBall::GetBall() const { return Sdk::DynamicCast<CActorBall>(GetOwner()); }

// ---------------------------------------------------------------- Idle

void CStateBallIdle::Enter(Sdk::CState* previous) {
    CStateBall::Enter(previous);
    CActorBall* ball = GetBall();
    if (ball == nullptr) return;
    CCell* cell = ball->GetCell();
    if (cell != nullptr && cell->GetOccupant() == nullptr) {
        ball->CheckThrowTurnover();
        ball->SetTargetReceiver(nullptr);
        ball->SetThrower(nullptr);
    }
    ball->ClearFlag(CActorBall::kFlagBit2);
    ball->SetExtraBounces(0);
    const bool fromRebound = Sdk::IsKindOf<CStateBallRebound>(previous);
    if (const CActionProbabilities* probabilities = BallStatesProbabilities()) {
        const bool rebound = cell == nullptr || (cell->GetOccupant() != nullptr && fromRebound);
        ball->SetCatchModifier(rebound ? probabilities->m_fBallReboundModifier : probabilities->m_fBallPickModifier);
    }
    if (fromRebound && cell != nullptr && ball->GetThrowable() != nullptr) {
        const PrPoint3 now = ball->GetPosition();
        const SPitchPoint centre = cell->GetCentre();
        if (now.x != centre.x || now.y != centre.y) {
            float apex = 0.6f;
            if (CRandomMersenneTwister* random = GetMatchRandom()) apex += random->RangeFloat(0.1f, 0.5f);
            ball->Launch(CActorBall::kFlightHop, now, BallStatesCentre(cell, CActorBall::kRestHeight), 1, apex, false);
        }
    }
    const CActorMatch* match = CActorMatch::GetCurrent();
    m_bLandedOnOccupied = cell != nullptr && cell->GetOccupant() != nullptr && match != nullptr && !match->IsRealTime();
}

bool CStateBallIdle::Step(int32_t dt) {
    CStateBall::Step(dt);
    CActorBall* ball = GetBall();
    if (ball == nullptr || ball->IsOnHold() || ball->IsBomb()) return true;
    if (ball->GetCarrier() != nullptr) {
        ball->PostChangeToCarried();
        return true;
    }
    CActorCharacter* occupant = BallStatesOccupant(ball->GetCell());
    if (occupant == nullptr) {
        m_bLandedOnOccupied = false;
        return true;
    }
    if (!ball->IsLive()) return true;
    const CCharacterStatus* status = occupant->GetStatus();
    if (status->GetStatus() != STATUS_OK || occupant->IsSkillActivated(SKILL_BONE_HEAD) ||
        occupant->IsSkillActivated(SKILL_REALLY_STUPID) || (!m_bLandedOnOccupied && occupant->IsBallHandlingSpent())) {
        ball->PostChangeToRebound();
    }
    return true;
}

// ---------------------------------------------------------------- Carried

void CStateBallCarried::Enter(Sdk::CState* previous) {
    CStateBall::Enter(previous);
    CActorBall* ball = GetBall();
    if (ball == nullptr) return;
    ball->CheckThrowTurnover();
    ball->SetTargetReceiver(nullptr);
    ball->SetThrower(nullptr);
    CActorCharacter* carrier = ball->GetCarrier();
    if (carrier == nullptr) {
        ball->PostChangeToIdle();
        return;
    }
    ball->ClearTeamLaunchMarks(0);
    ball->ClearTeamLaunchMarks(1);
    if (BallStatesInAction()) {
        CStateMsgBallCarrier message;
        message.SetCharacter(carrier);
        GetMatchRulesHost().PostToGameActor(message, true);
    }
}

bool CStateBallCarried::Step(int32_t dt) {
    CStateBall::Step(dt);
    CActorBall* ball = GetBall();
    if (ball != nullptr && (ball->GetCarrier() == nullptr || !ball->IsLive())) ball->PostChangeToIdle();
    return true;
}

void CStateBallCarried::Exit(Sdk::CState* next) {
    if (CActorBall* ball = GetBall()) {
        if (ball->m_pCarrier != nullptr) {
            ball->m_uPossession = 0;
            ball->m_pPreviousCarrier = ball->m_pCarrier;
            ball->m_pCarrier = nullptr;
        }
        if (BallStatesInAction()) {
            CStateMsgBallCarrier message;
            message.SetValue(0, 1);
            GetMatchRulesHost().PostToGameActor(message, true);
        }
    }
    CStateBall::Exit(next);
}

// ---------------------------------------------------------------- Launched

void CStateBallLaunched::Enter(Sdk::CState* previous) {
    CStateBall::Enter(previous);
    CActorBall* ball = GetBall();
    if (ball == nullptr) return;
    if (!ball->IsLive()) ball->ResetAllCatchKinds();
    const CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && game->GetCameraActor() != nullptr) {
        game->GetCameraActor()->HandleMessage(CStateMsgBallLaunched(), false);
    }
}

bool CStateBallLaunched::Step(int32_t dt) {
    CStateBall::Step(dt);
    CActorBall* ball = GetBall();
    if (ball == nullptr || ball->IsOnHold()) return true;
    ball->CheckPauseDuringLaunch();
    if (ball->IsOnHold()) return true;
    if (ball->GetCarrier() != nullptr) {
        ball->ChangeState(new CStateBallCarried());
    } else if (ball->IsFlightLanded()) {
        ball->ChangeState(new CStateBallRebound());
    }
    return true;
}

void CStateBallLaunched::Exit(Sdk::CState* next) {
    if (CActorBall* ball = GetBall()) {
        ball->ResetAllCatchKinds();
        if (ball->IsPauseRequested()) ball->AddHold(true, 4);
    }
    CStateBall::Exit(next);
}

// ---------------------------------------------------------------- Rebound

CActorCharacter* CStateBallRebound::FindDivingCatcher(const CActorBall& ball) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    const bool touchback = IsRulesVersionAbove(1, 0, 1, 8) && match != nullptr &&
                           CStateCharacter::IsKindOfName(match->GetCurrentState(), "CStateMatchEngagementTouchback");
    if (!BallStatesInAction() && !touchback) return nullptr;
    const CCell* cell = ball.GetCell();
    if (cell == nullptr) return nullptr;
    if (IsRulesVersionAbove(1, 1, 3, 3) && cell->GetOccupant() != nullptr) return nullptr;
    CActorCharacter* found = nullptr;
    for (const CCell* neighbour : cell->GetNeighbours()) {
        CActorCharacter* candidate = BallStatesOccupant(neighbour);
        if (candidate == nullptr || !candidate->CanUseSkill(SKILL_DIVING_CATCH, true) ||
            candidate->IsBallHandlingSpent() || candidate->GetStatus()->GetStatus() != STATUS_OK ||
            !Sdk::IsKindOf<CStateCharacterIdle>(candidate->GetCurrentState())) {
            continue;
        }
        if (found != nullptr) return nullptr;
        found = candidate;
    }
    return found;
}

void CStateBallRebound::Enter(Sdk::CState* previous) {
    CStateBall::Enter(previous);
    CActorBall* ball = GetBall();
    if (ball == nullptr) return;
    if (ball->IsOutsidePitch() && BallStatesInAction()) {
        ball->ChangeToOutField();
        return;
    }
    if (CActorBomb* bomb = ball->AsBomb()) {
        // A bomb never bounces: it goes off where it lands.
        bomb->Explode(bomb->GetCell());
        ball->ChangeState(new CStateBallIdle());
        return;
    }
    CCell* cell = ball->GetCell();
    if (Sdk::IsKindOf<CStateBallLaunched>(previous)) {
        if (CActorCharacter* diver = FindDivingCatcher(*ball)) {
            if (IsRulesVersionAbove(1, 1, 3, 3)) diver->UseSkill(SKILL_DIVING_CATCH);
            diver->SetBallHandlingSpent(true);
            diver->PushStateDive();
            const CCell* diverCell = diver->GetCell();
            if (diverCell != nullptr && diver->GetBallReactionMode() == CActorCharacter::BALL_TARGET) {
                ball->Launch(CActorBall::kFlightToPoint, ball->GetPosition(), BallStatesCentre(diverCell, kDiveHeight),
                             0, kDiveHeight, false);
                ball->PostChangeToLaunched();
                return;
            }
            if (diverCell != nullptr && IsRulesVersionAbove(1, 1, 3, 3) &&
                diver->GetBallReactionMode() != CActorCharacter::BALL_NO_CATCH) {
                ball->SetPosition(BallStatesCentre(diverCell, kDiveHeight));
                cell = ball->GetCell();
            }
        }
    }
    if (cell == nullptr) return;
    const SPitchPoint centre = cell->GetCentre();
    PrPoint3 target(centre.x, centre.y, CActorBall::kRestHeight);
    m_iDirection = CActorBall::DrawBounceDirection();
    if (m_iDirection >= 0) {
        if (BallStatesDesktop()) BallStatesLogDice(CActorBall::kTextBounce, m_iDirection + 1);
        int32_t dx = 0, dy = 0;
        CActorBall::GetDirection(m_iDirection, dx, dy);
        target.x += 2.0f * static_cast<float>(dx);
        target.y += 2.0f * static_cast<float>(dy);
    }
    if (Sdk::IsKindOf<CStateBallCarried>(previous)) {
        ball->Launch(CActorBall::kFlightToPoint, BallStatesCentre(cell, kBounceApex), target, 0, kBounceApex, true);
    } else {
        ball->Launch(CActorBall::kFlightToPoint, ball->GetPosition(), target, 0, kBounceApex, false);
    }
}

bool CStateBallRebound::Step(int32_t dt) {
    CStateBall::Step(dt);
    CActorBall* ball = GetBall();
    if (ball == nullptr || ball->IsOnHold()) return true;
    ball->CheckPauseDuringLaunch();
    if (ball->IsOnHold() || !ball->IsFlightLanded()) return true;
    if (ball->IsOutsidePitch() && BallStatesInAction()) {
        ball->ChangeToOutField();
    } else if (ball->GetExtraBounces() > 0) {
        ball->SetExtraBounces(static_cast<uint8_t>(ball->GetExtraBounces() - 1));
        ball->ChangeState(new CStateBallRebound());
    } else {
        ball->ChangeState(new CStateBallIdle());
    }
    return true;
}

void CStateBallRebound::Exit(Sdk::CState* next) {
    if (CActorBall* ball = GetBall()) {
        if (ball->IsPauseRequested() && !(IsRulesVersionAbove(1, 1, 3, 3) && ball->IsOnHold())) ball->AddHold(true, 4);
    }
    CStateBall::Exit(next);
}

// ---------------------------------------------------------------- OutField

void CStateBallOutField::Enter(Sdk::CState* previous) {
    CStateBall::Enter(previous);
    m_iElapsed = 0;
}

bool CStateBallOutField::Step(int32_t dt) {
    CStateBall::Step(dt);
    CActorBall* ball = GetBall();
    if (ball == nullptr || ball->GetInterpolated() == nullptr || ball->GetThrowable() == nullptr) return false;
    if (ball->GetThrowable()->GetPendingTarget() == nullptr) {
        PrPoint3 p = ball->GetPosition();
        p.z -= kOutFieldSinkPerSecond * static_cast<float>(dt) * 0.001f;
        ball->GetInterpolated()->SetPositionNow(p);
    }
    m_iElapsed += dt;
    if (m_iElapsed <= kOutFieldWaitMs) return true;
    if (CActorBomb* bomb = ball->AsBomb()) {
        // The crowd does not throw a bomb back: it goes off among them.
        bomb->Explode(nullptr);
        ball->ChangeState(new CStateBallIdle());
        return true;
    }
    if (ball->GetThrowable()->GetPendingTarget() != nullptr) ball->GetThrowable()->SetTargetCharacter(0, nullptr);
    // The crowd throws from the pitch's edge nearest to the ball.
    PrPoint3 p = ball->GetPosition();
    const float halfX = static_cast<float>(GetFieldCellCountX());
    const float halfY = static_cast<float>(GetFieldCellCountY());
    p.x = std::clamp(p.x, -halfX, halfX);
    p.y = std::clamp(p.y, -halfY, halfY);
    ball->SetPositionFacing(p);
    ThrowIn();
    ball->ChangeState(new CStateBallLaunched());
    return true;
}

void CStateBallOutField::FindThrowInCells(const CCell* edge, std::vector<CCell*>& out) {
    out.clear();
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (edge == nullptr || match == nullptr) return;
    const int mx = GetFieldCellCountX() - 1;
    const int my = GetFieldCellCountY() - 1;
    const int x = edge->GetX();
    const int y = edge->GetY();
    auto add = [&](int cx, int cy) {
        if (cx < 0 || cy < 0) return;
        if (CCell* cell = match->GetCell(static_cast<uint8_t>(cx), static_cast<uint8_t>(cy))) out.push_back(cell);
    };
    if ((x == 0 || x == mx) && (y == 0 || y == my)) {
        add(x == 0 ? 1 : mx - 1, y == 0 ? 1 : my - 1);
    } else if (x == 0 || x == mx) {
        const int ix = x == 0 ? 1 : mx - 1;
        add(ix, y - 1);
        add(ix, y);
        add(ix, y + 1);
    } else if (y == 0 || y == my) {
        const int iy = y == 0 ? 1 : my - 1;
        add(x - 1, iy);
        add(x, iy);
        add(x + 1, iy);
    }
}

void CStateBallOutField::ThrowIn() {
    CActorBall* ball = GetBall();
    if (ball == nullptr) return;
    if (const CActionProbabilities* probabilities = BallStatesProbabilities()) {
        ball->SetCatchModifier(probabilities->m_fBallPublicModifier);
    }
    const CCell* edge = ball->GetCell();
    std::vector<CCell*> candidates;
    FindThrowInCells(edge, candidates);
    CRandomMersenneTwister* random = GetMatchRandom();
    if (candidates.empty() || random == nullptr) return;
    const size_t index = static_cast<size_t>(random->NextInt()) % candidates.size();
    const int32_t d1 = random->NextInt() % 6 + 1;
    const int32_t d2 = random->NextInt() % 6 + 1;
    const int32_t distance = d1 + d2;
    if (BallStatesDesktop()) {
        BallStatesLogDice(CActorBall::kTextThrowInDirection, static_cast<int32_t>(index) + 1);
        BallStatesLogDice(CActorBall::kTextThrowInDistance, distance);
    }
    const SPitchPoint from = edge->GetCentre();
    const SPitchPoint towards = candidates[index]->GetCentre();
    const PrPoint3 target(from.x + static_cast<float>(distance) * (towards.x - from.x),
                          from.y + static_cast<float>(distance) * (towards.y - from.y), CActorBall::kRestHeight);
    const PrPoint3 now = ball->GetPosition();
    const PrPoint3 start(now.x, now.y, CActorBall::kRestHeight);
    const float length = std::sqrt((target.x - start.x) * (target.x - start.x) + (target.y - start.y) * (target.y - start.y));
    const float apex = 1.0f + std::log10(10.0f * std::max(length, 1e-6f));
    ball->SetPosition(start);
    ball->Launch(CActorBall::kFlightToPoint, start, target, 0, apex, false);
}

} // namespace KR
