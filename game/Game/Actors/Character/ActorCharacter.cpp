#include "game/Game/Actors/Character/ActorCharacter.h"

#include <algorithm>

#include "game/Game/Actors/AI/PathFinderCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/GoingForIt.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "engine3d/main/PrNode.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/ThrownObject.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorCharacter, "CActorCharacter", &KR::CActor::GetClassDesc())

CActorCharacter::CActorCharacter()
    : m_pPathFinder(std::make_unique<CPathFinderCharacter>()), m_pInterpolated(std::make_unique<CInterpolatedObject>()) {
    m_pPathFinder->Init(this);
    std::fill(std::begin(m_aiEffectSlot), std::end(m_aiEffectSlot), -1);
}

CActorCharacter* CActorCharacter::OnCell(const CCell* cell) {
    return cell != nullptr ? dynamic_cast<CActorCharacter*>(cell->GetOccupant()) : nullptr;
}

CActorCharacter::~CActorCharacter() {
    // Picking forgets the character (a model given from outside is not
    // touched: it may be gone already).
    if (CRenderer* renderer = CRenderer::GetCurrent()) renderer->RemoveActorScene(this);
    ReleaseComponents();
}

bool CActorCharacter::IsRealTimeMatch() {
    return GetMatchRulesHost().IsRealTime();
}

// ---------------------------------------------------------------- identity

int CActorCharacter::GetTeamIndex() const {
    return m_pTeam != nullptr ? m_pTeam->GetIndex() : -1;
}

int CActorCharacter::GetTeamSide() const {
    return m_pTeam != nullptr ? m_pTeam->GetSide() : -1;
}

CActorTeam* CActorCharacter::GetOpposingTeam() const {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return nullptr;
    return game->GetTeam(GetTeamIndex() == 0 ? 1 : 0);
}

void CActorCharacter::SetSkills(CSkillsManager* skills) {
    if (skills == m_pSkills) return;
    m_pSkills = skills;
    if (m_pOwnedSkills != nullptr && m_pOwnedSkills.get() != skills) m_pOwnedSkills.reset();
}

float CActorCharacter::GetSkillValue(int32_t id) const {
    return m_pSkills != nullptr && m_pSkills->HasSkill(id) ? m_pSkills->GetBonus(id) : 0.0f;
}

void CActorCharacter::SetSkillUsed(int32_t id, bool used) {
    if (m_pSkills != nullptr) m_pSkills->SetSkillUsed(id, used);
}

void CActorCharacter::SetSkillActivated(int32_t id, bool on) {
    if (m_pSkills != nullptr) m_pSkills->SetSkillActivated(id, on);
}

bool CActorCharacter::GetSkillInfos(std::vector<CSkillInfo>& out) const {
    out.clear();
    return m_pSkills != nullptr && m_pSkills->GetSkillInfos(out);
}

void CActorCharacter::SetReRollMark(bool on) {
    if (!on) {
        m_bReRollMarked = false;
        return;
    }
    if (m_bReRollMarked || m_pTeam == nullptr) return;
    int32_t marked = 0;
    for (const CActorCharacter* mate : m_pTeam->GetCharacters()) {
        if (mate != nullptr && mate->m_bReRollMarked) ++marked;
    }
    if (marked < m_pTeam->GetReRolls()) m_bReRollMarked = true;
}

// ---------------------------------------------------------------- per-turn rules

bool CActorCharacter::IsBlitzPossible() const {
    if (m_iZone != ZONE_PITCH) return false;
    const int32_t status = m_status.GetStatus();
    if (status != STATUS_OK && status != STATUS_KNOCKED_DOWN) return false;
    if (IsSkillActivated(SKILL_WILD_ANIMAL)) return false;
    const bool realTime = IsRealTimeMatch();
    if (!realTime && CanUseSkill(SKILL_BALL_CHAIN, true) && GetRemainingMovesWithGoingForIt() == 0)
        return false;
    if (realTime) return true;
    if (GetMatchRulesHost().GetTurnNumber() < m_iFirstTurnToAct) return false;
    // Nothing left to do this turn: hand-off and pass used, the kick-off
    // event's turn, no move left.
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && match->IsPassUsed() && match->IsHandOffUsed() && match->GetKickOffEvent() >= 0 &&
        GetRemainingMovesWithGoingForIt() == 0)
        return false;
    return true;
}

bool CActorCharacter::CanBlitz() const {
    if (m_uiActionFlags == ACTION_NO_BLITZ) return false;
    if (IsRealTimeMatch()) return IsBlitzPossible();
    if (m_pTeam != nullptr && !m_pTeam->CanBlitz()) return false;
    if (m_pSkills != nullptr) {
        if (m_pSkills->HasSkill(SKILL_BONE_HEAD) && !CanUseSkill(SKILL_BONE_HEAD, true)) return false;
        if (m_pSkills->HasSkill(SKILL_REALLY_STUPID) &&
            (!CanUseSkill(SKILL_REALLY_STUPID, true) || m_uiSquaresMoved != 0))
            return false;
        if (m_pSkills->HasSkill(SKILL_JUMP_UP) && !CanUseSkill(SKILL_JUMP_UP, true)) return false;
    }
    return IsBlitzPossible();
}

void CActorCharacter::SetFirstTurnToAct(int32_t turnsAhead) {
    if (IsRealTimeMatch()) return;
    m_iFirstTurnToAct = GetMatchRulesHost().GetTurnNumber() + turnsAhead;
    if (!IsRulesVersionAbove(2, 0, 1, 4)) m_uiSquaresMoved = 0;
}

int32_t CActorCharacter::ReserveFloatingTextDelay(bool& accepted) {
    const int32_t old = m_iFloatingTextDelay;
    m_iFloatingTextDelay += kFloatingTextStep;
    accepted = true;
    if (m_iFloatingTextDelay <= kFloatingTextStep) return 0;
    if (m_iFloatingTextDelay <= kFloatingTextLimit) return old;
    m_iFloatingTextDelay = old;
    accepted = false;
    return 0;
}

// ---------------------------------------------------------------- frame

bool CActorCharacter::Update(int32_t dt) {
    if (!HasModel()) return true;
    if (!CActor::Update(dt)) return false;
    m_iAnimClock += dt;
    int fired = -1;
    for (int i = 0; i < 2; ++i) {
        if (m_aiTagTime[i] >= 0 && m_iAnimClock >= m_aiTagTime[i]) fired = i;
    }
    for (int i = 0; i < 2; ++i) {
        if (m_aiTagTime[i] >= 0 && m_iAnimClock >= m_aiTagTime[i]) {
            const int32_t time = m_aiTagTime[i];
            m_aiTagTime[i] = -1;
            if (i == fired) OnAnimationTag(i, time);
        }
    }
    if (m_bIdleAnimation && m_iAnimEndTime >= 0 && m_iAnimClock >= m_iAnimEndTime) {
        const CActorPlayerTeam* players = m_pTeam != nullptr ? m_pTeam->GetPlayerTeam() : nullptr;
        if (players == nullptr || players->GetSelectedCharacter() != this) {
            HideModel();
            m_bIdleAnimation = false;
        }
    }
    m_iCueClock += dt;
    if (m_p3DObject != nullptr) m_p3DObject->Update(static_cast<uint32_t>(std::max(dt, 0)));
    if (m_pThrowable != nullptr) m_pThrowable->Update(static_cast<uint32_t>(std::max(dt, 0)));
    UpdateFootsteps(dt);
    UpdateEffects(dt);
    bool ok = true;
    if (m_pSkills != nullptr && !m_pSkills->RefreshEffects()) ok = false;
    if (ok && m_pCharacteristicsManager != nullptr && !m_pCharacteristicsManager->RefreshEffect()) ok = false;
    return ok;
}

bool CActorCharacter::Process(int32_t dt) {
    if (m_pGoingForIt != nullptr && !m_pGoingForIt->Update(dt)) return false;
    if (!CActor::Process(dt)) return false;
    int32_t elapsed = dt;
    if (m_pSkills != nullptr && !m_pSkills->UpdateTimers(elapsed)) return false;
    elapsed = dt;
    if (m_pCharacteristicsManager != nullptr && !m_pCharacteristicsManager->Update(elapsed)) return false;
    if (!UpdateOrientation(dt)) return false;
    const uint32_t udt = static_cast<uint32_t>(std::max(dt, 0));
    if (m_pThrowable != nullptr) m_pThrowable->Step(udt);
    const bool heldAtRest = m_bHeld && m_pThrowable != nullptr && m_pThrowable->IsLanded();
    if (m_pInterpolated != nullptr && !heldAtRest) m_pInterpolated->Update(udt, true, true);
    if (m_pRealTimeData != nullptr) m_pRealTimeData->m_iElapsed += dt;
    if (IsRealTimeMatch()) {
        m_iRealTimeClock += dt;
        m_iEngagementClock += dt;
    }
    m_iFloatingTextDelay = std::max(0, m_iFloatingTextDelay - dt);
    if (m_pLinkedCharacter != nullptr) {
        const CCell* linkedCell = m_pLinkedCharacter->GetCell();
        if (m_pCell == nullptr || linkedCell == nullptr || !m_pCell->IsNeighbour(linkedCell)) {
            m_pLinkedCharacter = nullptr;
            m_iLinkCountdown = 0;
        } else {
            m_iLinkCountdown -= dt;
            if (m_iLinkCountdown <= 0) {
                m_pLinkedCharacter = nullptr;
                m_iLinkCountdown = 0;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------- presentation

void CActorCharacter::Set3DObject(CCharacter3D* object) {
    if (object == m_p3DObject) return;
    if (m_p3DObject != nullptr && m_p3DObject->GetSceneActor() == this) m_p3DObject->SetSceneActor(nullptr);
    m_p3DObject = object;
    if (object != nullptr) object->SetSceneActor(this);
}

void CActorCharacter::HideModel() {
    if (m_p3DObject == nullptr || m_bModelHidden) return;
    if (PrNode* root = m_p3DObject->GetRoot()) root->SetAppCulled(true);
    m_bModelHidden = true;
}

void CActorCharacter::ShowModel() {
    if (m_p3DObject == nullptr || !m_bModelHidden) return;
    if (PrNode* root = m_p3DObject->GetRoot()) root->SetAppCulled(false);
    m_bModelHidden = false;
}

int CActorCharacter::GetGaitClass() const {
    if (m_p3DObject == nullptr) return 1;
    const float speed = GetCurrentSpeed() / 100.0f;
    if (speed > 2.5f) return 2;
    if (speed > 1.75f) return 1;
    return 0;
}

void CActorCharacter::SetAnimSpeedMode(int kind) {
    float value = 0.0f;
    switch (kind) {
    case 0: value = 1.0f; break;
    case 1: value = GetCurrentSpeed() / 3.0f; break;
    case 2: value = 4.0f; break;
    case 3: value = GetCurrentSpeed() * 0.5f; break;
    default: value = 0.0f; break;
    }
    if (value != m_fAnimationSpeed) m_fAnimationSpeed = value;
}

bool CActorCharacter::PlayAnimation(const CAnimSet* animation) {
    if (!HasModel()) return true;
    m_iAnimClock = 0;
    m_iAnimEndTime = -1;
    if (animation == m_pCurrentAnimation) return false;
    OnAnimationChange(animation);
    m_pCurrentAnimation = animation;
    return true;
}

bool CActorCharacter::PlayActionAnimation(const CAnimSet* animation) {
    if (!HasModel()) return false;
    if (animation == m_pCurrentAnimation && m_iAnimClock < m_iAnimEndTime) return false;
    OnAnimationChange(animation);
    StartAnimationTimer(animation, 0);
    return true;
}

bool CActorCharacter::PlayAnimationByName(const std::string& /*name*/) { return HasModel(); }
bool CActorCharacter::PlayOneShotAnimation(const std::string& /*name*/, int /*variant*/, int32_t /*blendMs*/) {
    return HasModel();
}

void CActorCharacter::StartAnimationTimer(const CAnimSet* animation, int32_t startClock) {
    m_pCurrentAnimation = animation;
    m_iAnimClock = startClock;
    m_iAnimEndTime = animation != nullptr ? animation->GetMinDuration() : -1;
}

void CActorCharacter::OnAnimationChange(const CAnimSet* /*animation*/) { ShowModel(); }

// ---------------------------------------------------------------- orders the command layer records

void CActorCharacter::RecordOrder(int32_t type, CCell* cell, CActorCharacter* target, uint8_t v1, uint8_t v2) {
    m_iLastOrderType = type;
    m_pLastOrderCell = cell;
    m_pLastOrderTarget = target;
    m_auLastOrderValues[0] = v1;
    m_auLastOrderValues[1] = v2;
    ++m_iOrderCount;
}

bool CActorCharacter::TeleportToCell(CCell* cell) {
    if (cell == nullptr) return false;
    if (cell->GetOccupant() != nullptr && cell->GetOccupant() != this) return false;
    if (m_pCell != nullptr && m_pCell->GetOccupant() == this) m_pCell->ClearOccupant();
    cell->SetOccupant(this);
    m_pCell = cell;
    return true;
}

void CActorCharacter::ActOnCell(CCell* cell, uint8_t value1, uint8_t value2) {
    RecordOrder(30, cell, nullptr, value1, value2);
}

void CActorCharacter::ToggleGoingForIt(bool enabled) {
    if (!enabled) return;
    m_bGoingForIt = !m_bGoingForIt;
}

void CActorCharacter::ToggleThrowMode() {
    m_status.m_bThrowMode = !m_status.m_bThrowMode;
}

void CActorCharacter::StartRezavLustOrder() {
    m_iPendingOrderType = 89;
    RecordOrder(89, nullptr, nullptr, 0, 0);
}

void CActorCharacter::SetPassReceiver(CActorCharacter* receiver) {
    m_pTargetCharacter = receiver;
    if (receiver != nullptr) m_pLastTarget = receiver;
}

void CActorCharacter::LookAtCell(CCell* cell) {
    m_pLookAtCell = cell;
    ComputeWantedFacing();
}

void CActorCharacter::QueueDeferred(const CNetCommand& command, bool behind) {
    if (!behind) m_deferred.clear();
    m_deferred.push_back(command);
}

bool CActorCharacter::ExecuteNextDeferred() {
    if (m_deferred.empty()) return false;
    auto* manager = Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance());
    if (manager == nullptr) return false;
    m_LastSentCommand = m_deferred.front();
    m_deferred.pop_front();
    const CNetCommand command = m_LastSentCommand;
    manager->ExecuteCommand(&command, 1);
    return true;
}

} // namespace KR
