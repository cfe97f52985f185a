#include "game/Game/Actors/Match/StateMatchKickoff.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Random.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterKickoff.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchKickoffEvents.h"
#include "game/Game/Actors/Match/StateMatchTurns.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamKickoff.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Gfx/ThrownObject.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Net/NetCommandManager.h"
#include "game/Net/NetManager.h"
#include "game/Game/Actors/Gui/ActorGui.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagement, "CStateMatchEngagement", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffBegin, "CStateMatchEngagementKickoffBegin", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffEnd, "CStateMatchEngagementKickoffEnd", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffreturn, "CStateMatchEngagementKickoffreturn", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffreturnTT, "CStateMatchEngagementKickoffreturnTT", &KR::CStateMatchEngagementKickoffreturn::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementKickoffreturnRT, "CStateMatchEngagementKickoffreturnRT", &KR::CStateMatchEngagementKickoffreturn::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementTouchback, "CStateMatchEngagementTouchback", &KR::CStateMatch::GetClassDesc())

namespace {

// Scenario hooks the kick-off reads.
constexpr int kKickHookForcedTarget = 3;
constexpr int kKickHookForcedTargetX = 4;
constexpr int kKickHookForcedTargetY = 5;
constexpr int kKickHookDisableTime = 19;
constexpr int kKickHookDisable = 65;

// Texts of the kick-off.
constexpr int32_t kKickTextDirection = 1333;
constexpr int32_t kKickTextDistance = 1334;
constexpr int32_t kKickTextSkillDice = 1335;
constexpr int32_t kKickTextTouchbackNotice = 831;

// The longest the kick-off waits for a kicker's kick that never began (ms).
constexpr int32_t kKickStartWaitMs = 5000;

bool KickHook(int hook) { return CDiceLinks::IsHookActive(hook); }

void KickLogLine(const char* text) { SDK_LOG_CURRENT().WriteLine(text); }

CActorGame* KickGame() { return CActorGame::GetCurrent(); }

CActorTeam* KickTeamByRole(int32_t role) { return CKickoffLinks::GetTeamByRole(role); }

std::vector<CActorCharacter*> KickFieldOf(const CActorTeam* team) { return CKickoffLinks::GetField(team); }

bool KickIsStanding(const CActorCharacter* character) { return CKickoffLinks::IsStanding(character); }

bool KickRowInOwnHalf(int side, int row) { return CKickoffLinks::IsRowInOwnHalf(side, row); }

// The row of the team's own half next to the halfway line.
int KickScrimmageRow(int side) { return side == 1 ? GetLastCellBeforeHalfway() : GetFirstCellAfterHalfway(); }

bool KickOnScrimmage(const CActorCharacter* character) {
    const CCell* cell = character != nullptr ? character->GetCell() : nullptr;
    const CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    return cell != nullptr && team != nullptr && cell->GetY() == KickScrimmageRow(team->GetSide());
}

bool KickInWideZone(const CCell* cell) {
    const int margin = GetFieldMarginX();
    return cell != nullptr && (cell->GetX() < margin || cell->GetX() >= margin + GetFieldInnerCellCountX());
}

CCell* KickCellAt(const CActorMatch* match, float x, float y) {
    if (match == nullptr) return nullptr;
    const float point[2] = {x, y};
    return const_cast<CActorMatch*>(match)->GetCellGrid().GetCellAtPosition(point);
}

bool KickOutsideField(float x, float y) {
    const float point[2] = {x, y};
    return IsPositionOutsideField(point);
}

CNetCommandManager* KickCommands() { return Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance()); }

void KickTeamTurnTimer(CActorMatch* match, CActorTeam* team) {
    // The turn-based match makes the acting side the active team (the HUD's
    // turn timer and the acting side's camera follow it).
    if (match != nullptr && match->IsTurnBased()) match->SetActiveTeam(team);
}

} // namespace

// ============================================================ links

CActorTeam* CKickoffLinks::GetTeamByRole(int32_t role) {
    CActorGame* game = KickGame();
    if (game == nullptr) return nullptr;
    return game->GetTeamByKickoffRole(role);
}

std::vector<CActorCharacter*> CKickoffLinks::GetField(const CActorTeam* team) {
    std::vector<CActorCharacter*> field;
    if (team == nullptr) return field;
    for (CActorCharacter* character : team->GetZoneList(CActorTeam::ZONE_PITCH))
        if (character != nullptr) field.push_back(character);
    if (!field.empty()) return field;
    // A team whose zone lists are not kept: its roster's characters on the pitch.
    for (CActorCharacter* character : team->GetCharacters())
        if (character != nullptr && character->GetZone() == CActorTeam::ZONE_PITCH) field.push_back(character);
    return field;
}

bool CKickoffLinks::IsStanding(const CActorCharacter* character) {
    return character != nullptr && character->GetStatus() != nullptr &&
           character->GetStatus()->GetStatus() == STATUS_OK;
}

bool CKickoffLinks::IsRowInOwnHalf(int side, int row) {
    return side == 1 ? row <= GetLastCellBeforeHalfway() : row >= GetFirstCellAfterHalfway();
}

int32_t CKickoffLinks::GetDefaultTimeout(const CActorMatch* match) { return match != nullptr ? match->GetDefaultTimeout() : 0; }

CCell* CKickoffLinks::GetKickerCell(const CActorMatch* match) { return match != nullptr ? match->GetKickerCell() : nullptr; }

bool CKickoffLinks::IsPrematureEndDone(const CActorMatch* match) { return match != nullptr && match->IsPrematureEndDone(); }

bool CKickoffLinks::IsFirstKickoffOfHalf(const CActorMatch* match) {
    if (match == nullptr) return false;
    // The real-time clock of the half is not kept yet: every real-time
    // kick-off counts as the first of its half until it is.
    return match->IsRealTime() || match->GetTurnCounter() == -1;
}

bool CKickoffLinks::HasMasterChef(const CActorTeam* team) { return team != nullptr && team->HasMasterChef(); }

// ============================================================ target and kick

void CStateMatchEngagement::Enter(Sdk::CState* previous) {
    CActorMatch* match = GetMatchActor();
    CActorGame* game = KickGame();
    if (IsRulesVersionAbove(1, 1, 2, 2) && game != nullptr) {
        for (size_t t = 0; t < 2; ++t) {
            const CActorTeam* team = game->GetTeam(t);
            if (team == nullptr) continue;
            for (CActorCharacter* character : team->GetCharacters()) {
                if (character == nullptr || character->GetZone() != CActorTeam::ZONE_PITCH) continue;
                if (CCharacterStatistics* statistics = character->GetStatistics()) statistics->m_aiValues[2] = 1;
            }
        }
    }
    if (KickHook(kKickHookDisable)) {
        Kick(nullptr);
    } else {
        CActorTeam* kicking = KickTeamByRole(0);
        if (kicking != nullptr && kicking->GetPlayerTeam() != nullptr) kicking->GetPlayerTeam()->StartEngageBall();
        KickTeamTurnTimer(match, kicking);
    }
    CStateMatch::Enter(previous);
}

bool CStateMatchEngagement::Step(int32_t dt) {
    const CActorMatch* match = GetMatchActor();
    const int32_t timeout = CKickoffLinks::GetDefaultTimeout(match);
    if (m_iTimeSpent >= timeout) return true;
    if (!KickHook(kKickHookDisableTime)) m_iTimeSpent += dt;
    if (m_iTimeSpent >= timeout) {
        KickLogLine("Kick-off: the kicking side ran out of time");
        Kick(nullptr);
    }
    return true;
}

bool CStateMatchEngagement::OnMessage(const Sdk::CStateMsg& msg) {
    if (const auto* launch = Sdk::DynamicCast<CStateMsgMatchEngagementLaunchTheBall>(&msg)) {
        Kick(launch->GetCell());
        return true;
    }
    return CStateMatch::OnMessage(msg);
}

void CStateMatchEngagement::Exit(Sdk::CState* next) {
    if (CActorMatch* match = GetMatchActor()) match->CancelPlayerInput();
    CStateMatch::Exit(next);
}

void CStateMatchEngagement::GetScatterStep(int32_t direction, int32_t& dx, int32_t& dy) {
    static constexpr int32_t kSteps[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const int32_t d = direction >= 0 && direction < 8 ? direction : 0;
    dx = kSteps[d][0];
    dy = kSteps[d][1];
}

SKickScatter CStateMatchEngagement::ComputeScatter(uint32_t first, uint32_t second, float kickValue, bool noDispersion) {
    SKickScatter scatter;
    scatter.iDirection = static_cast<int32_t>(first % 8u);
    scatter.iRawDistance = static_cast<int32_t>(second % 6u) + 1;
    scatter.iDistance = scatter.iRawDistance;
    if (kickValue > 0.0f) scatter.iDistance = static_cast<int32_t>(static_cast<float>(scatter.iRawDistance) / kickValue);
    if (noDispersion) scatter.iDistance = 0;
    return scatter;
}

CCell* CStateMatchEngagement::ChooseDefaultTarget() const {
    const CActorMatch* match = GetMatchActor();
    const CActorTeam* receiving = KickTeamByRole(1);
    if (match == nullptr || receiving == nullptr) return nullptr;
    const int countX = GetFieldCellCountX();
    const int countY = GetFieldCellCountY();
    const int marginX = GetFieldMarginX();
    const int marginY = GetFieldMarginY();
    Sdk::CRandomBag sampler(0, countX * countY - 1, match->GetRandom());
    while (sampler.GetRemaining() > 0) {
        const int index = sampler.Draw();
        // Columns outer, rows inner.
        const int column = index / countY;
        const int row = index % countY;
        if (column < marginX || column >= marginX + GetFieldInnerCellCountX()) continue;
        if (row < marginY || row >= marginY + GetFieldInnerCellCountY()) continue;
        if (!KickRowInOwnHalf(receiving->GetSide(), row)) continue;
        return match->GetCell(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    }
    return nullptr;
}

void CStateMatchEngagement::Kick(CCell* target) {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    if (target != nullptr) {
        // The target must lie on the pitch proper in the receiving half; any
        // other cell (a damaged command) is replaced by a random legal one.
        const CActorTeam* receiving = KickTeamByRole(1);
        const int row = target->GetY();
        const bool onPitch = row >= GetFieldMarginY() && row < GetFieldMarginY() + GetFieldInnerCellCountY();
        if (receiving != nullptr && (!onPitch || !KickRowInOwnHalf(receiving->GetSide(), row))) {
            KickLogLine("Kick-off: the target lies outside the receiving half; a random legal target is taken");
            target = nullptr;
        }
    }
    if (target == nullptr) target = ChooseDefaultTarget();
    if (target == nullptr) {
        // No legal target (no receiving team): the centre of the receiving
        // half, or of the pitch.
        const CActorTeam* receiving = KickTeamByRole(1);
        const int row = receiving != nullptr && receiving->GetSide() == 0 ? GetFieldCellCountY() - 1 - 6 : 6;
        target = match->GetCell(static_cast<uint8_t>(GetFieldMarginX() + GetFieldInnerCellCountX() / 2),
                                static_cast<uint8_t>(row));
        KickLogLine("Kick-off: no legal target, the centre of the receiving half is taken");
    }
    float x = 0.0f;
    float y = 0.0f;
    if (target != nullptr) {
        x = target->GetCentre().x;
        y = target->GetCentre().y;
    }
    CActorBall* ball = match->GetBall(false);
    CActorCharacter* kicker = ball != nullptr ? CActorCharacter::OnCell(ball->GetCell()) : nullptr;
    const bool kickSkill = kicker != nullptr && kicker->CanUseSkill(SKILL_KICK, true) && !KickInWideZone(kicker->GetCell()) &&
                           !KickOnScrimmage(kicker);

    if (KickHook(kKickHookForcedTarget)) {
        const int32_t fx = GetMatchRulesHost().GetScenarioHookValue(kKickHookForcedTargetX);
        const int32_t fy = GetMatchRulesHost().GetScenarioHookValue(kKickHookForcedTargetY);
        if (fx >= 0 && fy >= 0 && fx < GetFieldCellCountX() && fy < GetFieldCellCountY()) {
            if (const CCell* forced = match->GetCell(static_cast<uint8_t>(fx), static_cast<uint8_t>(fy))) {
                x = forced->GetCentre().x;
                y = forced->GetCentre().y;
            }
        }
    } else {
        CRandomMersenneTwister* random = match->GetRandom();
        const uint32_t first = random != nullptr ? static_cast<uint32_t>(random->NextInt()) : 0u;
        const uint32_t second = random != nullptr ? static_cast<uint32_t>(random->NextInt()) : 0u;
        const float kickValue = kickSkill ? kicker->GetSkillValue(SKILL_KICK) : 0.0f;
        const bool still = CGameVariables::GetBool("EngagementNoBallDispersion", false);
        const SKickScatter scatter = ComputeScatter(first, second, kickSkill ? std::max(kickValue, 1.0f) : 0.0f, still);
        int32_t dx = 0;
        int32_t dy = 0;
        GetScatterStep(scatter.iDirection, dx, dy);
        for (int32_t i = 0; i < scatter.iDistance; ++i) {
            x += 2.0f * static_cast<float>(dx);
            y += 2.0f * static_cast<float>(dy);
        }
        const CGame* gameApp = CGame::GetInstance();
        if (kicker != nullptr && (gameApp == nullptr || gameApp->IsPlatform(2))) {
            CTextArgs args;
            args.emplace_back("TEAM", CDiceLinks::GetTeamDisplayName(kicker->GetTeam()));
            args.emplace_back("CHARA", kicker->GetName());
            args.emplace_back("IDCHARA", kicker->GetNumberText());
            args.emplace_back("RESULTDIR", std::to_string(scatter.iDirection + 1));
            args.emplace_back("SKILL", kickSkill ? CDiceLinks::GetFormattedText(
                                                       kKickTextSkillDice, {{"DICE", std::to_string(scatter.iRawDistance)}})
                                                 : std::string());
            args.emplace_back("RESULTDIST", std::to_string(scatter.iDistance));
            CStateMsgMatchDice dice(scatter.iDirection + 1, scatter.iDistance, scatter.iRawDistance);
            dice.SetCharacter(kicker);
            CDiceLinks::AddMatchLogEntry(2, kKickTextDirection, args, 0);
            CDiceLinks::PostToGame(dice);
            CDiceLinks::AddMatchLogEntry(2, kKickTextDistance, args, 0);
            CDiceLinks::PostToGame(dice);
        }
    }

    if (!KickHook(kKickHookDisable)) {
        const CActorTeam* kicking = KickTeamByRole(0);
        CActorPlayerTeam* playerTeam = kicking != nullptr ? kicking->GetPlayerTeam() : nullptr;
        if (playerTeam != nullptr && Sdk::IsKindOf<CStatePlayerTeamEngageBall>(playerTeam->GetCurrentState()))
            playerTeam->PostPopState(playerTeam->GetCurrentState());
    }
    match->SetKickoffLandingPoint(x, y);
    match->ChangeState(new CStateMatchEngagementKickoffBegin());
}

// ============================================================ kick

void CStateMatchEngagementKickoffBegin::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    CCell* kickerCell = CKickoffLinks::GetKickerCell(match);
    m_pKicker = kickerCell != nullptr ? CActorCharacter::OnCell(kickerCell) : nullptr;
    if (m_pKicker == nullptr) {
        const std::vector<CActorCharacter*> field = KickFieldOf(KickTeamByRole(0));
        if (!field.empty()) m_pKicker = field.front();
    }
    if (m_pKicker != nullptr) {
        const CGame* gameApp = CGame::GetInstance();
        if (CManager* manager = gameApp != nullptr ? gameApp->GetManager() : nullptr) {
            if (CManagerMatch* matchManager = manager->GetManagerMatch())
                matchManager->AddMatchEvent(5, m_pKicker, nullptr, match->GetTurnNumber());
        }
        auto* kick = new CStateCharacterKickoffThrow();
        float x = 0.0f;
        float y = 0.0f;
        match->GetKickoffLandingPoint(x, y);
        kick->SetKickGeometry(kickerCell != nullptr ? kickerCell : m_pKicker->GetCell(), x, y, false);
        if (m_pKicker->PushState(kick)) return;
        KickLogLine("Kick-off: the kicker's kick could not start");
    }
    if (CActorBall* ball = match->GetBall(false)) {
        ball->PlaceAt(ball->GetPosition());
        ball->SetLive(false);
    }
    m_bDone = true;
    match->ChangeToKickoffReturn();
}

bool CStateMatchEngagementKickoffBegin::Step(int32_t dt) {
    if (m_bDone || m_pKicker == nullptr) return true;
    const bool kicking = Sdk::IsKindOf<CStateCharacterKickoffThrow>(m_pKicker->GetCurrentState());
    if (kicking) {
        m_bKickSeen = true;
        return true;
    }
    m_iWaited += dt;
    if (!m_bKickSeen && m_iWaited < kKickStartWaitMs) return true;
    m_bDone = true;
    if (CActorMatch* match = GetMatchActor()) match->ChangeToKickoffReturn();
    return true;
}

// ============================================================ landing

void CStateMatchEngagementKickoffEnd::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    CActorBall* ball = match->GetBall(false);
    float lx = 0.0f;
    float ly = 0.0f;
    match->GetKickoffLandingPoint(lx, ly);
    if (ball != nullptr) {
        float tx = 0.0f;
        float ty = 0.0f;
        const bool hasTarget = ball->GetTargetPoint(tx, ty);
        if (hasTarget && (tx != lx || ty != ly)) {
            // An event moved the landing point: a new flight there.
            float bx = 0.0f;
            float by = 0.0f;
            ball->GetPosition2D(bx, by);
            const float height = ball->GetPosition().z;
            const float distance = std::sqrt((lx - bx) * (lx - bx) + (ly - by) * (ly - by));
            const float time = std::log10(10.0f * std::max(distance, 0.01f)) + 0.5f;
            ball->SetTargetPoint(lx, ly);
            ball->Launch(2, PrPoint3(bx, by, height), PrPoint3(lx, ly, height), 1, time, true);
        }
        if (ball->IsOnHold()) ball->AddHold(false, 3);
    }
    const CActorTeam* kicking = KickTeamByRole(0);
    const CActorTeam* receiving = KickTeamByRole(1);
    const bool outside = KickOutsideField(lx, ly);
    CCell* cell = outside ? nullptr : KickCellAt(match, lx, ly);
    const CCell* judged = cell != nullptr ? cell : (ball != nullptr ? ball->GetCell() : nullptr);
    const bool bad = outside || (judged != nullptr && kicking != nullptr && KickRowInOwnHalf(kicking->GetSide(), judged->GetY()));
    if (ball != nullptr) ball->SetLive(!bad);
    if (!outside && cell != nullptr) {
        CActorCharacter* catcher = CActorCharacter::OnCell(cell);
        if (!KickIsStanding(catcher)) catcher = nullptr;
        bool catches = false;
        if (catcher != nullptr) {
            if (IsRulesVersionAbove(1, 0, 1, 2))
                catches = !bad;
            else
                catches = catcher->GetTeam() == receiving;
        }
        if (catches) catcher->PushState(new CStateCharacterKickoffCatch());
    }
    Continue();
}

void CStateMatchEngagementKickoffEnd::Continue() {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    match->ShowKickoffLandingMarker(false);
    match->PostChangeState<CStateMatchEngagementTouchback>();
}

// ============================================================ kick-off return

bool CStateMatchEngagementKickoffreturn::CanReturn() const {
    const CActorMatch* match = GetMatchActor();
    const CActorTeam* receiving = KickTeamByRole(1);
    if (match == nullptr || receiving == nullptr) return false;
    float x = 0.0f;
    float y = 0.0f;
    match->GetKickoffLandingPoint(x, y);
    if (KickOutsideField(x, y)) return false;
    const CCell* cell = KickCellAt(match, x, y);
    return cell != nullptr && KickRowInOwnHalf(receiving->GetSide(), cell->GetY());
}

bool CStateMatchEngagementKickoffreturn::IsReturnCandidate(const CActorCharacter* character) {
    if (character == nullptr || !character->CanUseSkill(SKILL_KICK_OFF_RETURN, true)) return false;
    if (IsRulesVersionAbove(1, 0, 1, 8) && character->CanUseSkill(SKILL_BALL_CHAIN, true)) return false;
    const CCell* cell = character->GetCell();
    if (cell == nullptr || cell->IsInOpposingTackleZone(character->GetTeamIndex())) return false;
    return !KickOnScrimmage(character);
}

CActorCharacter* CStateMatchEngagementKickoffreturn::FindReturner() const {
    const CActorMatch* match = GetMatchActor();
    if (match == nullptr) return nullptr;
    float x = 0.0f;
    float y = 0.0f;
    match->GetKickoffLandingPoint(x, y);
    CActorCharacter* best = nullptr;
    float bestDistance = 100000.0f;
    for (CActorCharacter* character : KickFieldOf(KickTeamByRole(1))) {
        if (!IsReturnCandidate(character)) continue;
        const SPitchPoint centre = character->GetCell()->GetCentre();
        const float d = (centre.x - x) * (centre.x - x) + (centre.y - y) * (centre.y - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = character;
        }
    }
    return best;
}

CCell* CStateMatchEngagementKickoffreturn::GetReturnCell(const CActorCharacter* character) const {
    const CActorMatch* match = GetMatchActor();
    CCell* from = character != nullptr ? character->GetCell() : nullptr;
    if (match == nullptr || from == nullptr) return from;
    float x = 0.0f;
    float y = 0.0f;
    match->GetKickoffLandingPoint(x, y);
    const CCell* to = KickCellAt(match, x, y);
    if (to == nullptr || to == from) return from;
    const int s = static_cast<int>(character->GetSkillValue(SKILL_KICK_OFF_RETURN));
    int dx = std::clamp(static_cast<int>(from->GetX()) - static_cast<int>(to->GetX()), -s, s);
    int dy = std::clamp(static_cast<int>(from->GetY()) - static_cast<int>(to->GetY()), -s, s);
    while (dx != 0 || dy != 0) {
        const int cx = static_cast<int>(from->GetX()) - dx;
        const int cy = static_cast<int>(from->GetY()) - dy;
        if (cx >= 0 && cy >= 0 && cx < GetFieldCellCountX() && cy < GetFieldCellCountY()) {
            CCell* candidate = match->GetCell(static_cast<uint8_t>(cx), static_cast<uint8_t>(cy));
            if (candidate != nullptr && candidate->GetOccupant() == nullptr) return candidate;
        }
        dx -= dx > 0 ? 1 : (dx < 0 ? -1 : 0);
        dy -= dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    }
    return from;
}

bool CStateMatchEngagementKickoffreturn::IsReturnCellAllowed(const CActorCharacter* returner, uint8_t x, uint8_t y) {
    const CCell* current = returner != nullptr ? returner->GetCell() : nullptr;
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (current == nullptr || match == nullptr) return false;
    const int s = static_cast<int8_t>(static_cast<int32_t>(returner->GetSkillValue(SKILL_KICK_OFF_RETURN)));
    if (std::abs(static_cast<int>(x) - static_cast<int>(current->GetX())) > s) return false;
    if (std::abs(static_cast<int>(y) - static_cast<int>(current->GetY())) > s) return false;
    // Only cells of the grid itself: a coordinate past the last column or row
    // is refused rather than clamped onto a margin cell.
    if (x >= GetFieldCellCountX() || y >= GetFieldCellCountY()) return false;
    const CCell* cell = match->GetCell(x, y);
    if (cell == nullptr) return false;
    if (cell->GetOccupant() != nullptr && cell->GetOccupant() != returner) return false;
    const CActorTeam* team = returner->GetTeam();
    const int halfway = GetFieldCellCountY() / 2;
    if (team == nullptr) return false;
    return team->GetSide() == 0 ? y >= halfway : y < halfway;
}

void CStateMatchEngagementKickoffreturn::Return(CActorCharacter* character, CCell* cell) {
    CActorMatch* match = GetMatchActor();
    if (character != nullptr && cell != nullptr) {
        character->UseSkill(SKILL_KICK_OFF_RETURN);
        if (cell != character->GetCell()) character->PlaceOnCell(cell);
    }
    if (match != nullptr && CKickoffLinks::IsPrematureEndDone(match)) return;
    Finish();
}

void CStateMatchEngagementKickoffreturn::Finish() {
    CActorMatch* match = GetMatchActor();
    CActorGame* game = KickGame();
    if (match == nullptr) return;
    const bool firstKickoff = CKickoffLinks::IsFirstKickoffOfHalf(match);
    bool chef = false;
    if (firstKickoff && game != nullptr) {
        for (size_t t = 0; t < 2 && !chef; ++t) {
            const CActorTeam* team = game->GetTeam(t);
            chef = CKickoffLinks::HasMasterChef(team);
        }
    }
    if (chef)
        match->PostChangeState<CStateMatchEngagementMasterChefExplain>();
    else
        match->PostChangeState<CStateMatchEngagementEvent>();
}

void CStateMatchEngagementKickoffreturnTT::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    match->CancelPlayerInput();
    if (CActorBall* ball = match->GetBall(false)) ball->AddHold(true, 0);
    CActorCharacter* returner = CanReturn() ? FindReturner() : nullptr;
    CActorTeam* receiving = KickTeamByRole(1);
    if (returner == nullptr || receiving == nullptr || receiving->GetPlayerTeam() == nullptr) {
        Finish();
        return;
    }
    match->SetActiveTeam(receiving);
    receiving->GetPlayerTeam()->StartKickoffReturn();
    match->ShowKickoffLandingMarker(true);
}

void CStateMatchEngagementKickoffreturnTT::Exit(Sdk::CState* next) {
    CActorMatch* match = GetMatchActor();
    if (match != nullptr) {
        if (CActorBall* ball = match->GetBall(false)) ball->AddHold(false, 0);
        match->ShowKickoffLandingMarker(false);
    }
    CStateMatch::Exit(next);
}

void CStateMatchEngagementKickoffreturnTT::Return(CActorCharacter* character, CCell* cell) {
    const CActorTeam* team = character != nullptr ? character->GetTeam() : KickTeamByRole(1);
    CActorPlayerTeam* playerTeam = team != nullptr ? team->GetPlayerTeam() : nullptr;
    if (playerTeam != nullptr && Sdk::IsKindOf<CStatePlayerTeamKickoffreturn>(playerTeam->GetCurrentState()))
        playerTeam->PostPopState(playerTeam->GetCurrentState());
    // Only a candidate of the receiving team may return, and only to a cell
    // its side could have chosen; any other command is refused and the
    // kick-off goes on without a return.
    if (character != nullptr && (character->GetTeam() != KickTeamByRole(1) || !IsReturnCandidate(character) ||
                                 cell == nullptr || !IsReturnCellAllowed(character, cell->GetX(), cell->GetY()))) {
        KickLogLine("Kick-off return: refused for a character that may not return there");
        character = nullptr;
        cell = nullptr;
    }
    CStateMatchEngagementKickoffreturn::Return(character, cell);
}

int32_t CStateMatchEngagementKickoffreturnTT::GetTimeLeft() {
    const CActorTeam* receiving = KickTeamByRole(1);
    const CActorPlayerTeam* playerTeam = receiving != nullptr ? receiving->GetPlayerTeam() : nullptr;
    const auto* state = playerTeam != nullptr
                            ? Sdk::DynamicCast<CStatePlayerTeamKickoffreturnHumanTT>(playerTeam->GetCurrentState())
                            : nullptr;
    return state != nullptr ? state->GetLimit() - state->GetElapsed() : 0;
}

void CStateMatchEngagementKickoffreturnRT::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorCharacter* returner = CanReturn() ? FindReturner() : nullptr;
    if (returner != nullptr)
        Return(returner, GetReturnCell(returner));
    else
        Finish();
}

// ============================================================ touchback

CStateMatchEngagementTouchback::~CStateMatchEngagementTouchback() { ResetMembers(); }

void CStateMatchEngagementTouchback::ResetMembers() {
    m_bHandedOver = false;
    m_iTimer = -1;
    m_bCanGive = true;
    m_iNoTakerWait = 0;
}

bool CStateMatchEngagementTouchback::OnInit() {
    ResetMembers();
    return CStateMatch::OnInit();
}

bool CStateMatchEngagementTouchback::Release() {
    ResetMembers();
    return CStateMatch::Release();
}

void CStateMatchEngagementTouchback::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    ResetMembers();
    const CActorTeam* receiving = KickTeamByRole(1);
    if (IsRulesVersionAbove(1, 1, 2, 2) && receiving != nullptr) {
        const bool pitchOnly = IsRulesVersionAbove(1, 1, 3, 3);
        bool able = false;
        for (const CActorCharacter* character : receiving->GetCharacters()) {
            if (character == nullptr || !KickIsStanding(character) || character->CanUseSkill(SKILL_NO_HANDS, true)) continue;
            if (pitchOnly && character->GetZone() != CActorTeam::ZONE_PITCH) continue;
            able = true;
            break;
        }
        m_bCanGive = able && !KickFieldOf(receiving).empty();
    }
    if (KickHook(kKickHookDisable)) EndKickoff();
}

void CStateMatchEngagementTouchback::Exit(Sdk::CState* next) {
    m_bHandedOver = false;
    CStateMatch::Exit(next);
}

void CStateMatchEngagementTouchback::BeginTouchback(int32_t dt) {
    if (m_bCanGive) {
        m_iTimer = 0;
        const CActorTeam* receiving = KickTeamByRole(1);
        if (receiving != nullptr && receiving->GetControllerKind() == 0) {
            if (CActorGame* game = KickGame()) {
                if (CActorGui* gui = game->GetGuiActor()) gui->GameLog(0, CDiceLinks::GetText(kKickTextTouchbackNotice), 0);
            }
        }
        return;
    }
    // Nobody of the receiving side can take the ball: wait for the crowd to
    // throw it back in, and no longer than kNoTakerWaitMs.
    m_iNoTakerWait += dt;
    if (m_iNoTakerWait < kNoTakerWaitMs) return;
    KickLogLine("Touchback: nobody of the receiving side can take the ball; the kick-off ends");
    const CActorMatch* match = GetMatchActor();
    if (match != nullptr && !CKickoffLinks::IsPrematureEndDone(match)) EndKickoff();
}

bool CStateMatchEngagementTouchback::Step(int32_t dt) {
    if (m_bHandedOver || m_bEnded) return true;
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return true;
    if (m_iTimer == -1) {
        CActorBall* ball = match->GetBall(false);
        if (ball == nullptr) return true;
        float x = 0.0f;
        float y = 0.0f;
        ball->GetPosition2D(x, y);
        const CActorTeam* kicking = KickTeamByRole(0);
        const bool inside = !KickOutsideField(x, y);
        const CCell* cell = ball->GetCell();
        const bool inKickingHalf = cell != nullptr && kicking != nullptr && KickRowInOwnHalf(kicking->GetSide(), cell->GetY());
        if (inside && (ball->IsIdle() || ball->IsCarried())) {
            if (!inKickingHalf) {
                if (!CKickoffLinks::IsPrematureEndDone(match)) EndKickoff();
                return true;
            }
            BeginTouchback(dt);
        } else if (inside && ball->IsRebounding()) {
            if (!inKickingHalf || !m_bCanGive) return true;
            ball->ChangeState(new CStateBallIdle());
            BeginTouchback(dt);
        } else if (inside) {
            return true;
        } else {
            BeginTouchback(dt);
        }
        return true;
    }
    if (m_iTimer <= 999) {
        m_iTimer += dt;
        return true;
    }
    if (KickHook(kKickHookDisable)) {
        if (!CKickoffLinks::IsPrematureEndDone(match)) EndKickoff();
        return true;
    }
    m_bHandedOver = true;
    m_iTimer = -1;
    CActorTeam* receiving = KickTeamByRole(1);
    if (receiving != nullptr && receiving->GetPlayerTeam() != nullptr) receiving->GetPlayerTeam()->StartTouchback();
    KickTeamTurnTimer(match, receiving);
    return true;
}

void CStateMatchEngagementTouchback::GiveBall(CActorCharacter* character) {
    CActorMatch* match = GetMatchActor();
    const CActorTeam* receiving = KickTeamByRole(1);
    if (match == nullptr || m_bEnded) return;
    const bool accepted = character != nullptr && KickIsStanding(character) && character->GetTeam() == receiving &&
                          !character->CanUseSkill(SKILL_NO_HANDS, true);
    CActorPlayerTeam* playerTeam = receiving != nullptr ? receiving->GetPlayerTeam() : nullptr;
    if (playerTeam != nullptr && Sdk::IsKindOf<CStatePlayerTeamTouchback>(playerTeam->GetCurrentState()))
        playerTeam->PopState();
    if (!accepted) {
        KickLogLine(character != nullptr ? "Touchback: the named character cannot take the ball; the first standing one does"
                                         : "Touchback: no character named; the first standing one gets the ball");
        character = nullptr;
        for (CActorCharacter* candidate : KickFieldOf(receiving)) {
            if (KickIsStanding(candidate)) {
                character = candidate;
                break;
            }
        }
    }
    CActorBall* ball = match->GetBall(false);
    if (character != nullptr && ball != nullptr && character->GetCell() != nullptr) {
        const SPitchPoint centre = character->GetCell()->GetCentre();
        ball->PlaceAt2D(centre.x, centre.y);
        ball->GiveTo(character);
        if (CThrowableObject* flight = ball->GetThrowable()) flight->SetTargetCharacter(0, character);
    }
    if (!CKickoffLinks::IsPrematureEndDone(match)) EndKickoff();
}

void CStateMatchEngagementTouchback::EndKickoff() {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || m_bEnded) return;
    m_bEnded = true;
    match->PopAllStates();
    if (match->IsRealTime())
        match->PostChangeState<CStateMatchGameplayRT>();
    else
        match->ChangeState(new CStateMatchActionTT());
}

int32_t CStateMatchEngagementTouchback::GetTimeLeft() {
    const CActorTeam* receiving = KickTeamByRole(1);
    const CActorPlayerTeam* playerTeam = receiving != nullptr ? receiving->GetPlayerTeam() : nullptr;
    const auto* state =
        playerTeam != nullptr ? Sdk::DynamicCast<CStatePlayerTeamTouchback>(playerTeam->GetCurrentState()) : nullptr;
    return state != nullptr ? state->GetLimit() - state->GetElapsed() : 0;
}

} // namespace KR
