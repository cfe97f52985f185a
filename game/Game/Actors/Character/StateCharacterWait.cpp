// The waiting states of a character: the heal waits and the Igor wait.
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Character/StateCharacterPass.h"

#include <algorithm>
#include <cmath>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AftermathLinks.h"
#include "game/Game/Actors/Character/StateCharacterLeap.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/RulesVersion.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitHeal, "CStateCharacterWaitHeal", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitHealTT, "CStateCharacterWaitHealTT",
                    &KR::CStateCharacterWaitHeal::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitHealRT, "CStateCharacterWaitHealRT",
                    &KR::CStateCharacterWaitHeal::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitIgor, "CStateCharacterWaitIgor", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitAnimosity, "CStateCharacterWaitAnimosity",
                    &KR::CStateCharacter::GetClassDesc())

namespace {

constexpr int32_t kSkillRegeneration = 19;
constexpr int32_t kHealBalm = 0;
constexpr int32_t kHealApothecary = 1;
constexpr int32_t kControllerComputer = 1;
// The computer's heal decision time of the game object (ms); the wait's
// limit is ten times it.
constexpr int32_t kComputerHealTimeMs = 1000;

void WaitPopSelf(Sdk::CState& state) {
    if (Sdk::CStateMachine* owner = state.GetOwner()) owner->PostPopState(&state);
}

template <class T>
void WaitPopIfCurrent(CActorPlayerTeam* playerTeam) {
    if (playerTeam != nullptr && Sdk::IsKindOf<T>(playerTeam->GetCurrentState()))
        playerTeam->PopStateIfCurrent(playerTeam->GetCurrentState());
}

CActorPlayerTeam* WaitPlayerTeamOf(const CActorCharacter& character) {
    return character.GetTeam() != nullptr ? character.GetTeam()->GetPlayerTeam() : nullptr;
}

// A roll of the team's die against the Regeneration value (a die face).
bool WaitRollRegeneration(CActorCharacter& character) {
    const CActorTeam* team = character.GetTeam();
    const SDie die = team != nullptr ? team->GetDieRange(4) : SDie{};
    const uint8_t face = RollDie(die);
    const float value = character.GetSkillValue(kSkillRegeneration);
    return static_cast<float>(face) >= value;
}

} // namespace

uint8_t LookUpCasualty(float value) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr) return 0;
    const float rounded = std::floor(value + 0.5f);
    const std::vector<SCasualtyTypeRow>& rows = match->GetCasualtyTypes();
    for (size_t i = 0; i < rows.size(); ++i)
        if (static_cast<float>(rows[i].uProbability) >= rounded) return static_cast<uint8_t>(i);
    return 0;
}

bool IsDeathCasualty(uint8_t entry) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr && !match->GetCasualtyTypes().empty() && entry != 255 &&
           entry + 1u == match->GetCasualtyTypes().size();
}

void ApplyCasualtyWithRegeneration(CActorCharacter& character, const SCasualtyResult& result) {
    CAftermathLinks::SetIgorMark(character, false);
    CActorTeam* team = character.GetTeam();
    if (character.CanUseSkill(kSkillRegeneration, false)) {
        if (IsRulesVersionAbove(1, 1, 3, 3)) character.UseSkill(kSkillRegeneration);
        if (WaitRollRegeneration(character)) {
            if (!IsRulesVersionAbove(1, 1, 3, 3)) character.UseSkill(kSkillRegeneration);
            if (team != nullptr) team->SetCharacterZone(&character, CActorTeam::ZONE_RESERVES);
            character.GetStatus()->SetStatus(STATUS_OK);
            CAftermathLinks::SetRegenerationMark(character, true);
            if (IsRulesVersionAbove(1, 1, 3, 3)) CAftermathLinks::SetCasualtyRecord(character, 255, 255);
            return;
        }
        if (team != nullptr && team->HasIgor()) CAftermathLinks::SetIgorMark(character, true);
    }
    CAftermathLinks::SetCasualtyRecord(character, result.uEntry, result.uSubEntry);
    const bool dead = IsDeathCasualty(result.uEntry) || IsDeathCasualty(result.uSubEntry);
    character.GetStatus()->SetStatus(dead ? STATUS_DEAD : STATUS_INJURED);
}

// ------------------------------------------------------------ heal waits

CStateCharacterWaitHeal::CStateCharacterWaitHeal() = default;
CStateCharacterWaitHeal::~CStateCharacterWaitHeal() = default;

uint8_t CStateCharacterWaitHeal::GetBalmPrice(int32_t status) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? match->GetBalmPrice(status) : 1;
}

bool CStateCharacterWaitHeal::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_pCasualtyRoll.Reset();
    m_pApothecaryRoll.Reset();
    m_aFinal = m_aFirst = m_aApothecary = SCasualtyResult();
    m_uiDiceCount = 0;
    m_bGivenUp = false;
    m_iRerolledDie = 0;
    m_bKnockedOutOnly = false;
    const CActorCharacter* character = GetCharacter();
    if (character != nullptr && IsRulesVersionAbove(1, 1, 3, 3) &&
        character->GetStatus()->GetStatus() == STATUS_KNOCKED_OUT)
        m_bKnockedOutOnly = true;
    else
        m_pCasualtyRoll.Want();
    return true;
}

bool CStateCharacterWaitHeal::Release() {
    m_pCasualtyRoll.Reset();
    m_pApothecaryRoll.Reset();
    return CStateCharacter::Release();
}

bool CStateCharacterWaitHeal::EnterShared(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    m_bGivenUp = false;
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return false;
    if (!character->GetStatus()->CanReceiveApothecary()) {
        m_bGivenUp = true;
        WaitPopSelf(*this);
        return false;
    }
    auto* dice = Sdk::DynamicCast<CStateCharacterThrowDice>(previous);
    if (dice != nullptr && m_pApothecaryRoll.IsAsked()) {
        float value = dice->GetDieValue(m_iRerolledDie, false);
        if (value < 0.0f) value = 0.0f;
        m_pApothecaryRoll.Reset();
        m_pApothecaryRoll.m_fValue = value;
        const uint8_t entry = LookUpCasualty(value);
        m_aApothecary = m_aFirst;
        if (m_iRerolledDie == 0) m_aApothecary.uEntry = entry;
        else m_aApothecary.uSubEntry = entry;
    } else if (dice != nullptr && m_pCasualtyRoll.IsAsked()) {
        m_pCasualtyRoll.Reset();
        m_pCasualtyRoll.m_fValue = 1.0f;
        m_uiDiceCount = static_cast<uint8_t>(dice->GetDiceCount());
        m_aFirst = SCasualtyResult();
        m_aFirst.uEntry = LookUpCasualty(dice->GetDieValue(0, false));
        if (m_uiDiceCount > 1) m_aFirst.uSubEntry = LookUpCasualty(dice->GetDieValue(1, false));
        m_aFinal = m_aFirst;
        if (IsDeathCasualty(m_aFirst.uEntry) || IsDeathCasualty(m_aFirst.uSubEntry))
            character->GetStatus()->SetStatus(STATUS_DEAD);
    }
    if (m_pCasualtyRoll.IsToRoll()) {
        character->SetRulesSubject(character);
        m_pCasualtyRoll.MarkAsked();
        m_bGivenUp = true; // until the throw returns
        character->PushStateThrowDiceCasualties();
        return false;
    }
    return true;
}

void CStateCharacterWaitHeal::Enter(Sdk::CState* previous) { EnterShared(previous); }

void CStateCharacterWaitHeal::HealOnPitch(CActorCharacter& character) {
    character.GetStatus()->SetStatus(STATUS_OK);
    if (CActorTeam* team = character.GetTeam()) team->SetCharacterZone(&character, CActorTeam::ZONE_RESERVES);
    // The walk-out replaces this state; without one the wait ends here.
    if (!CAftermathLinks::PostChangeStateTeleportHealedOnField(character)) WaitPopSelf(*this);
}

bool CStateCharacterWaitHeal::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* heal = Sdk::DynamicCast<CStateMsgCharacterHeal>(&msg);
    CActorCharacter* character = GetCharacter();
    if (heal == nullptr || character == nullptr || heal->GetCharacter() != character) return false;
    CActorTeam* team = character->GetTeam();
    const int32_t status = character->GetStatus()->GetStatus();
    switch (heal->GetValue(0)) {
    case kHealBalm: {
        const uint8_t price = GetBalmPrice(status);
        if (team == nullptr || team->GetBalms() < price) return true; // keeps waiting
        team->SpendBalms(price);
        HealOnPitch(*character);
        break;
    }
    case kHealApothecary:
        if (team == nullptr || !team->CanUseApothecary(character)) return true; // keeps waiting
        team->UseApothecary();
        if (IsRulesVersionAbove(1, 1, 3, 3) && status == STATUS_KNOCKED_OUT) {
            // Treated, the knocked-out character stays on the pitch, stunned.
            character->GetStatus()->SetStatus(STATUS_STUNNED);
            WaitPopSelf(*this);
            break;
        }
        m_iRerolledDie = heal->GetValue(1) == 1 ? 1 : 0;
        m_pApothecaryRoll.Want();
        m_pApothecaryRoll.MarkAsked();
        character->SetRulesSubject(character);
        character->PostPushStateThrowDiceCasualties();
        break;
    default:
        if (status != STATUS_OK) WaitPopSelf(*this);
        break;
    }
    return true;
}

void CStateCharacterWaitHeal::Exit(Sdk::CState* next) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && !Sdk::IsKindOf<CStateCharacterThrowDice>(next)) {
        LeaveWait();
        if (!m_bKnockedOutOnly) {
            if (m_aFinal.IsNone()) m_aFinal.uEntry = 0;
            else if (character->GetStatus()->CanReceiveApothecary()) ApplyCasualtyWithRegeneration(*character, m_aFinal);
        }
        // The injury roll that brought the character here raised the ball's
        // injury hold (turn-based): its end lowers that hold, only while it
        // is held (another counter held is no reason), never below 0.
        if (!IsRealTimeFlow()) SBallGameLinks::LowerInjuryHold();
    }
    CStateCharacter::Exit(next);
}

// ------------------------------------------------------------ turn-based

bool CStateCharacterWaitHealTT::OnInit() {
    if (!CStateCharacterWaitHeal::OnInit()) return false;
    m_bAsked = false;
    m_iElapsed = 0;
    const CActorCharacter* character = GetCharacter();
    const CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    const bool computer = team != nullptr && team->GetControllerKind() == kControllerComputer;
    // Human: the match's decision time + 5 s (no decision time: 5 s).
    const CActorMatch* match = CActorMatch::GetCurrent();
    const int32_t decision = match != nullptr ? match->GetDecisionTime(team) : -1;
    m_iLimit = computer ? 10 * kComputerHealTimeMs : std::max<int32_t>(decision, 0) + 5000;
    return true;
}

void CStateCharacterWaitHealTT::AskIfFirst(CActorCharacter& character) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr || match->GetFirstHealCandidate() != &character) return;
    m_bAsked = true;
    if (CActorPlayerTeam* playerTeam = WaitPlayerTeamOf(character)) playerTeam->AskNeedHeal(false, &character);
}

void CStateCharacterWaitHealTT::Enter(Sdk::CState* previous) {
    CActorMatch* match = CActorMatch::GetCurrent();
    CActorCharacter* character = GetCharacter();
    const bool turnBased = match != nullptr && match->IsTurnBased();
    if (turnBased && character != nullptr && Sdk::IsKindOf<CStateCharacterIdle>(previous))
        match->AddHealCandidate(character);
    if (!EnterShared(previous) || m_bGivenUp || character == nullptr) return;
    if (!turnBased) {
        WaitPopSelf(*this);
        return;
    }
    if (m_aFirst.IsNone() && !m_bKnockedOutOnly) return;
    if (m_bAsked) {
        if (!m_aApothecary.IsNone())
            if (CActorPlayerTeam* playerTeam = WaitPlayerTeamOf(*character))
                playerTeam->AskChooseApothecaryResult(false, character);
        return;
    }
    const CActorTeam* team = character->GetTeam();
    const uint8_t price = GetBalmPrice(character->GetStatus()->GetStatus());
    if (team == nullptr || (team->GetBalms() < price && !team->CanUseApothecary(character))) {
        WaitPopSelf(*this);
        return;
    }
    AskIfFirst(*character);
}

bool CStateCharacterWaitHealTT::Step(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (character == nullptr || m_bGivenUp) return true;
    if (!m_bAsked) {
        if (match == nullptr || !match->IsTurnBased()) {
            WaitPopSelf(*this);
            return true;
        }
        AskIfFirst(*character);
    }
    m_iElapsed += dt;
    const CActorTeam* team = character->GetTeam();
    if (m_iElapsed >= m_iLimit && team != nullptr && team->GetControllerKind() == kControllerComputer) {
        CActorPlayerTeam* playerTeam = WaitPlayerTeamOf(*character);
        WaitPopIfCurrent<CStatePlayerTeamNeedHeal>(playerTeam);
        WaitPopIfCurrent<CStatePlayerTeamChooseApothecaryResult>(playerTeam);
        WaitPopSelf(*this);
    }
    return true;
}

bool CStateCharacterWaitHealTT::OnMessage(const Sdk::CStateMsg& msg) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return false;
    CActorPlayerTeam* playerTeam = WaitPlayerTeamOf(*character);
    if (const auto* heal = Sdk::DynamicCast<CStateMsgCharacterHeal>(&msg)) {
        if (heal->GetCharacter() != character) return false;
        WaitPopIfCurrent<CStatePlayerTeamNeedHeal>(playerTeam);
        return CStateCharacterWaitHeal::OnMessage(msg);
    }
    const auto* choice = Sdk::DynamicCast<CStateMsgApothecaryChoice>(&msg);
    if (choice == nullptr || choice->GetCharacter() != character) return false;
    WaitPopIfCurrent<CStatePlayerTeamChooseApothecaryResult>(playerTeam);
    SCasualtyResult chosen;
    chosen.uEntry = static_cast<uint8_t>(choice->GetValue(0));
    chosen.uSubEntry = static_cast<uint8_t>(choice->GetValue(1));
    const bool lasting = m_uiDiceCount > 1 ? (chosen.uEntry != 0 || (chosen.uSubEntry != 0 && chosen.uSubEntry != 255))
                                           : chosen.uEntry != 0;
    if (lasting) {
        m_aFinal = chosen;
        WaitPopSelf(*this);
        return true;
    }
    HealOnPitch(*character);
    if (IsRulesVersionAbove(1, 0, 1, 3)) CAftermathLinks::CommitPendingInjury(*character);
    m_aFinal = SCasualtyResult();
    m_bKnockedOutOnly = true; // nothing left to apply
    return true;
}

void CStateCharacterWaitHealTT::LeaveWait() {
    CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && match->IsTurnBased()) match->RemoveHealCandidate(GetCharacter());
}

// ------------------------------------------------------------ Igor

void CStateCharacterWaitIgor::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    CAftermathLinks::SetIgorMark(*character, false);
    CActorTeam* team = character->GetTeam();
    if (!character->CanUseSkill(kSkillRegeneration, false) || team == nullptr) {
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
        return;
    }
    CActorPlayerTeam* own = team->GetPlayerTeam();
    const CActorGame* game = CActorGame::GetCurrent();
    CActorTeam* other = game != nullptr ? game->GetTeam(team->GetIndex() == 0 ? 1 : 0) : nullptr;
    CActorPlayerTeam* waiting = other != nullptr ? other->GetPlayerTeam() : nullptr;
    if (own != nullptr) own->AskUseIgor(character);
    if (waiting != nullptr) waiting->PushWaiting();
    if (own != nullptr) own->SetDecisionPending(true);
    if (waiting != nullptr) waiting->SetDecisionPending(false);
}

bool CStateCharacterWaitIgor::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* igor = Sdk::DynamicCast<CStateMsgCharacterUseIgor>(&msg);
    CActorCharacter* character = GetCharacter();
    if (igor == nullptr || character == nullptr || igor->GetCharacter() != character) return false;
    CActorTeam* team = character->GetTeam();
    if (igor->GetValue(0) != 0) {
        const bool regenerated = WaitRollRegeneration(*character);
        character->UseSkill(kSkillRegeneration);
        if (regenerated) {
            if (team != nullptr) team->SetCharacterZone(character, CActorTeam::ZONE_RESERVES);
            CAftermathLinks::SetCasualtyRecord(*character, 255, 255);
            character->GetStatus()->SetStatus(STATUS_OK);
            CAftermathLinks::SetRegenerationMark(*character, true);
        }
    }
    // One Igor per match, whatever the roll.
    if (team != nullptr) team->SetIgor(false);
    const CActorGame* game = CActorGame::GetCurrent();
    for (size_t index = 0; index < 2 && game != nullptr; ++index) {
        CActorTeam* side = game->GetTeam(index);
        CActorPlayerTeam* playerTeam = side != nullptr ? side->GetPlayerTeam() : nullptr;
        if (playerTeam != nullptr && playerTeam->GetCurrentState() != nullptr)
            playerTeam->PopStateIfCurrent(playerTeam->GetCurrentState());
    }
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
    return true;
}

// ------------------------------------------------------------ animosity

void CStateCharacterWaitAnimosity::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    if (Sdk::IsKindOf<CStateCharacterLaunchBall>(previous)) m_iActionKind = 3;
    m_bAsked = false;
}

void CStateCharacterWaitAnimosity::TakeReceiver(CActorCharacter* receiver) {
    CActorCharacter* character = GetCharacter();
    m_bAsked = true;
    m_pChosen = receiver;
    SetAnswer(receiver != nullptr ? 1 : 0);
    if (character == nullptr) return;
    if (CActorPlayerTeam* playerTeam = WaitPlayerTeamOf(*character)) playerTeam->PostPopState();
    CActorCharacter* partner = character->GetTargetCharacter();
    if (partner != nullptr && Sdk::IsKindOf<CStateCharacterWaitAction>(partner->GetCurrentState()))
        partner->PopStateIfCurrent(partner->GetCurrentState());
    if (m_iActionKind != 3 && receiver != nullptr &&
        !Sdk::IsKindOf<CStateCharacterWaitAction>(receiver->GetCurrentState()))
        receiver->PushStateWaitAction();
    character->SetTargetCharacter(receiver);
    character->m_pDestinationCell = receiver != nullptr ? receiver->GetCell() : nullptr;
}

bool CStateCharacterWaitAnimosity::Step(int32_t /*dt*/) {
    if (!m_bAsked) return true;
    CActorCharacter* character = GetCharacter();
    CActorPlayerTeam* playerTeam = character != nullptr ? WaitPlayerTeamOf(*character) : nullptr;
    if (playerTeam != nullptr && Sdk::IsKindOf<CStatePlayerTeamAnimosity>(playerTeam->GetCurrentState())) return true;
    m_bAsked = false;
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
    return true;
}

} // namespace KR
