#include "game/Game/Actors/Match/StateMatchStopAll.h"

#include <algorithm>

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/GameCenter/ActorGameCenter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamChoice.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Skills.h"
#include "game/Net/NetManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchStopAllCharacters, "CStateMatchStopAllCharacters", &KR::CStateMatch::GetClassDesc())

void CActorMatch::PostPushStopAllCharacters() { PostPushState<CStateMatchStopAllCharacters>(); }

namespace {

constexpr int32_t kStopAllSkillTakeRoot = 20;
// The command layer's delay before a made command executes, with the default
// network settings when there is no network manager.
constexpr int32_t kStopAllDefaultActionDelayMs = 300;

int32_t StopAllActionDelay() {
    const CNetManager* net = CNetManager::GetInstance();
    if (net == nullptr || net->GetTurnDuration() == 0) return kStopAllDefaultActionDelayMs;
    return static_cast<int32_t>((net->GetTurnExecutionOffset() + 1) * net->GetTurnDuration());
}

CActorGameCenter* StopAllGameCenter() {
    CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr ? game->GetGameCenterActor() : nullptr;
}

template <class F>
void StopAllForEachCharacter(F&& f) {
    CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return;
    for (size_t t = 0; t < 2; ++t) {
        CActorTeam* team = game->GetTeam(t);
        if (team == nullptr) continue;
        for (CActorCharacter* character : team->GetCharacters())
            if (character != nullptr) f(*character);
    }
}

} // namespace

bool CStateMatchStopAllCharacters::OnInit() {
    m_iSettleTimer = -1;
    m_uElapsed = 0;
    m_bCharactersStopped = false;
    return CStateMatch::OnInit();
}

void CStateMatchStopAllCharacters::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    m_iSettleTimer = -1;
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    if (match->IsTurnBased()) {
        if (CActorCharacter* acting = match->GetActiveCharacter()) {
            acting->SetSquaresMoved(0);
            match->SetActiveCharacter(nullptr);
        }
    }
    CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return;
    for (size_t t = 0; t < 2; ++t) {
        CActorTeam* team = game->GetTeam(t);
        if (team == nullptr) continue;
        if (CActorPlayerTeam* player = team->GetPlayerTeam()) {
            player->ClearCommands();
            player->PopAllStates();
            player->ClearCommands();
            if (Sdk::DynamicCast<CActorPlayerTeamHuman>(player) != nullptr)
                player->ChangeState(new CStatePlayerTeamWaitingHuman());
            else
                player->ChangeState(new CStatePlayerTeamWaitingAI());
        }
        team->ClearDesignations();
    }
}

bool CStateMatchStopAllCharacters::ArePlayerTeamsWaiting() {
    CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return false;
    for (size_t t = 0; t < 2; ++t) {
        const CActorTeam* team = game->GetTeam(t);
        const CActorPlayerTeam* player = team != nullptr ? team->GetPlayerTeam() : nullptr;
        if (player == nullptr || !Sdk::IsKindOf<CStatePlayerTeamWaiting>(player->GetCurrentState())) return false;
    }
    return true;
}

bool CStateMatchStopAllCharacters::IsTeamSettled(const CActorTeam* team) {
    if (team == nullptr) return true;
    const CActorPlayerTeam* player = team->GetPlayerTeam();
    if (player == nullptr || !Sdk::IsKindOf<CStatePlayerTeamWaiting>(player->GetCurrentState())) return false;
    for (const CActorCharacter* character : team->GetCharacters())
        if (character != nullptr && character->GetCurrentState() != nullptr) return false;
    return true;
}

void CStateMatchStopAllCharacters::StopCharacter(CActorCharacter& character) {
    character.ClearPendingList();
    character.ClearCommands();
    character.PopAllStates();
    character.ClearCommands();
    character.ClearPath();
}

void CStateMatchStopAllCharacters::ResetCharacter(CActorCharacter& character) {
    if (character.GetCurrentState() != nullptr) character.PopAllStates();
    if (character.IsGoingForIt()) character.ToggleGoingForIt(false);
    if (CSkillsManager* skills = character.GetSkills()) skills->SetSkillActivated(kStopAllSkillTakeRoot, false);
    if (CCharacterStatus* status = character.GetStatus()) {
        const int32_t kind = status->GetStatus();
        if (kind == STATUS_KNOCKED_DOWN || kind == STATUS_STUNNED) status->SetStatus(STATUS_OK);
    }
}

bool CStateMatchStopAllCharacters::Step(int32_t dt) {
    if (!CStateMatch::Step(dt)) return false;
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || m_uElapsed > kMaxDurationMs) return true;
    m_uElapsed += static_cast<uint32_t>(std::max(dt, 0));
    if (m_uElapsed > kMaxDurationMs) {
        match->PostPopState();
        return true;
    }

    if (!m_bCharactersStopped) {
        if (!ArePlayerTeamsWaiting()) {
            m_iSettleTimer = -1;
            return true;
        }
        StopAllForEachCharacter([](CActorCharacter& character) { StopCharacter(character); });
        m_bCharactersStopped = true;
    }

    CActorGame* game = CActorGame::GetCurrent();
    const bool settled = game != nullptr && IsTeamSettled(game->GetTeam(0)) && IsTeamSettled(game->GetTeam(1));
    if (!settled) {
        m_iSettleTimer = -1;
    } else if (m_iSettleTimer < 0) {
        if (CActorGameCenter* center = StopAllGameCenter()) center->HoldPlayingTimers();
        m_iSettleTimer = dt + StopAllActionDelay();
    }

    if (m_iSettleTimer >= 0) {
        if (dt < m_iSettleTimer)
            m_iSettleTimer -= dt;
        else
            match->PostPopState();
    }
    return true;
}

void CStateMatchStopAllCharacters::Exit(Sdk::CState* next) {
    m_iSettleTimer = -1;
    const CActorMatch* owner = GetMatchActor();
    if (owner != nullptr && owner->IsReleasing()) {
        // The match is being taken down: its characters and ball may be gone.
        CStateMatch::Exit(next);
        return;
    }
    if (CActorGameCenter* center = StopAllGameCenter()) center->ReleasePlayingTimers();
    StopAllForEachCharacter([](CActorCharacter& character) { ResetCharacter(character); });
    if (CActorMatch* match = GetMatchActor()) {
        if (CActorBall* ball = match->GetBall(false)) {
            ball->PostChangeState<CStateBallIdle>();
            ball->SetLive(false);
        }
    }
    CStateMatch::Exit(next);
}

} // namespace KR
