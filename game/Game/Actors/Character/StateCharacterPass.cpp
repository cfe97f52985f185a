// The pass: KR::CStateCharacterLaunchBall, the pass order, the interceptor
// searches and the entry operations.
#include "game/Game/Actors/Character/StateCharacterPass.h"

#include <cmath>
#include <limits>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Random.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Actors/Character/StateCharacterTackle.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Gfx/ThrownObject.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterLaunchBall, "CStateCharacterLaunchBall", &KR::CStateCharacter::GetClassDesc())

namespace {

// Scenario hooks the pass reads.
constexpr int kPassHookDisableInterception = 50;
// The long-bomb range limit (position units).
constexpr float kPassLongBombLimit = 27.137929f;
constexpr float kPassLongLimit = 21.655171f;
// Floating texts over the thrower, the interceptor and the receiver.
constexpr int32_t kPassTextAccurate = 899;
constexpr int32_t kPassTextInaccurate = 898;
constexpr int32_t kPassTextFumbled = 897;
constexpr int32_t kPassTextInterceptionMissed = 900;
constexpr int32_t kPassTextCatchMissed = 901;
constexpr int32_t kPassStyleGood = 4;
constexpr int32_t kPassStyleBad = 3;
// The match-log entry of a scatter draw (kind 2, a roll) and its text.
constexpr int kPassLogKindRoll = 2;
constexpr int32_t kPassTextScatter = 1338;
// The old rules' inline SafeThrow: log text and its pieces.
constexpr int32_t kPassTextSafeThrowLog = 49;
constexpr int32_t kPassTextSafeThrowAction = 102538;
constexpr int32_t kPassTextAgilityRoll = 102519;
constexpr int32_t kPassTextSuccess = 102239;
constexpr int32_t kPassTextFailure = 102240;
// The dump-off's opponent distance (cells) in the real-time flow.
constexpr uint8_t kPassDumpOffOpponentCells = 4;
// Cell distance from which the throw is a "Pass" animation, not a "HandOff".
constexpr uint8_t kPassLongAnimationCells = 3;

CActorGame* PassGame() { return CActorGame::GetCurrent(); }

bool PassHookActive(int hook) {
    const CActorGame* game = PassGame();
    return game != nullptr && game->IsScenarioHookActive(hook);
}

bool PassIsRealTime() { return CActorCharacter::IsRealTimeMatch(); }

CActorBall* PassBallOf() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? match->GetBall(false) : nullptr;
}

void PassShowText(const CActorCharacter* character, int32_t style, int32_t textId) {
    CActorGame* game = PassGame();
    if (game == nullptr || character == nullptr) return;
    if (CActorGui* gui = game->GetGuiActor()) gui->ShowFloatingText(style, character, textId);
}

// A commentary cue by its comment-kind name (nothing without a sound actor).
void PassPlayComment(const CActorCharacter* character, const char* kind) {
    CActorGame* game = PassGame();
    CActorSoundManager* sound = game != nullptr ? game->GetSoundActor() : nullptr;
    if (sound == nullptr || character == nullptr) return;
    const std::vector<std::string>& names = CActorSoundManager::GetCommentKindNames();
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == kind) sound->PlayCharacterCue(character, static_cast<int>(k));
}

CActorPlayerTeam* PassPlayerTeamOf(const CActorTeam* team) { return team != nullptr ? team->GetPlayerTeam() : nullptr; }

CActorTeam* PassOpposingTeamOf(const CActorCharacter* character) {
    return character != nullptr ? character->GetOpposingTeam() : nullptr;
}

// The player team's current state when it is of class T (null otherwise).
template <class T>
T* PassTeamStateAs(const CActorPlayerTeam* playerTeam) {
    return playerTeam != nullptr ? Sdk::DynamicCast<T>(playerTeam->GetState(0)) : nullptr;
}

CCell* PassCellAt(float x, float y) {
    CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr) return nullptr;
    const float pos[2] = {x, y};
    return match->GetCellGrid().GetCellAtPosition(pos);
}

bool PassIsDiceThrow(const Sdk::CState* state) { return Sdk::IsKindOf<CStateCharacterThrowDice>(state); }

} // namespace

// ---------------------------------------------------------------- life

CStateCharacterLaunchBall::CStateCharacterLaunchBall() = default;
CStateCharacterLaunchBall::~CStateCharacterLaunchBall() = default;

void CStateCharacterLaunchBall::ClearFields() {
    m_iElapsedMs = 0;
    m_pInterceptor = nullptr;
    m_iPassResult = PASS_NONE;
    m_iInterceptionResult = -1;
    m_iCatchResult = -1;
    m_iSafeThrowResult = -1;
    m_PassRoll.Reset();
    m_InterceptionRoll.Reset();
    m_CatchRoll.Reset();
    m_SafeThrowRoll.Reset();
    m_bCheckRange = false;
    m_bInterceptionSettled = false;
    m_bHailMarySettled = false;
    m_bFaceTarget = false;
    m_bPassBlockOffered = false;
    m_bBeyondRange = false;
    m_bNaturalFumble = false;
    m_bBallGiven = false;
    m_bAnimosityChecked = false;
    m_bPassBlockDone = false;
    m_bLaunched = false;
}

bool CStateCharacterLaunchBall::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ClearFields();
    const CActorCharacter* character = GetCharacter();
    const bool hailMary = character != nullptr && character->IsSkillActivated(SKILL_HAIL_MARY_PASS);
    m_bCheckRange = !hailMary;
    if (!hailMary) m_InterceptionRoll.Want();
    m_PassRoll.Want();
    // The match keeps no ball-given flag yet (placement commands that hand
    // the ball over come with the match flow): a pass is never given.
    m_bBallGiven = false;
    return true;
}

bool CStateCharacterLaunchBall::Release() {
    ClearFields();
    return CStateCharacter::Release();
}

// ---------------------------------------------------------------- Enter

void CStateCharacterLaunchBall::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    if (Sdk::IsKindOf<CStateCharacterTackle>(previous)) return;
    CActorCharacter* character = GetCharacter();
    Sdk::CStateMachine* owner = GetOwner();
    if (character == nullptr || owner == nullptr) return;
    const bool realTime = PassIsRealTime();

    // Loss of control, when the pass is just starting.
    const bool starting = Sdk::IsKindOf<CStateCharacterIdle>(previous) || IsKindOfName(previous, "CStateCharacterMove");
    if (starting &&
        (character->CanUseSkill(SKILL_BONE_HEAD, true) || character->CanUseSkill(SKILL_REALLY_STUPID, true) ||
         character->CanUseSkill(SKILL_WILD_ANIMAL, true) ||
         (character->CanUseSkill(SKILL_TAKE_ROOT, true) && !character->IsSkillActivated(SKILL_TAKE_ROOT)))) {
        character->PushStateSkillsLostControl();
        return;
    }
    // Blood lust and animosity (turn-based).
    if (!realTime && !(IsRulesVersionAbove(2, 0, 1, 0) && m_bBallGiven)) {
        if (!character->GetStatus()->m_bFed && character->CanUseSkill(SKILL_REZAV_LUST, true) &&
            !character->IsSkillActivated(SKILL_REZAV_LUST)) {
            character->PushStateRezavLust();
            return;
        }
        CCell* target = character->GetDestinationCell();
        auto* occupant = target != nullptr ? dynamic_cast<CActorCharacter*>(target->GetOccupant()) : nullptr;
        if (!m_bAnimosityChecked && occupant != nullptr && IsAnimosityRefused(character, occupant)) {
            m_bAnimosityChecked = true;
            character->PushStateAnimosity();
            return;
        }
    }
    if (Sdk::IsKindOf<CStateCharacterAnimosity>(previous) && character->IsSkillActivated(SKILL_ANIMOSITY)) {
        if (CActorPlayerTeam* side = PassPlayerTeamOf(character->GetTeam())) side->AskAnimosity(false, character);
        character->PushStateTo<CStateCharacterWaitAnimosity>();
        return;
    }
    // A failed control roll, no target or a thrower down ends the pass.
    if (character->IsSkillActivated(SKILL_BONE_HEAD) || character->IsSkillActivated(SKILL_REALLY_STUPID) ||
        character->IsSkillActivated(SKILL_WILD_ANIMAL) || character->IsSkillActivated(SKILL_REZAV_LUST) ||
        character->GetDestinationCell() == nullptr || character->GetStatus()->GetStatus() != STATUS_OK) {
        owner->PopStateIfCurrent(this);
        return;
    }
    // One pass per turn, for the side whose turn it is: a dump-off in the
    // other side's turn is not stopped by that side's pass (nor counted as
    // one, see Exit).
    CActorMatch* match = CActorMatch::GetCurrent();
    if (!realTime && match != nullptr && match->IsPassUsed() &&
        (match->GetActiveTeam() == nullptr || match->GetActiveTeam() == character->GetTeam())) {
        owner->PostPopState(this);
        return;
    }
    if (IsRulesVersionAbove(2, 0, 0, 6) && !PassIsDiceThrow(previous) && match != nullptr) match->ApplyNextReseed();

    // Range check, once.
    if (m_bCheckRange) {
        CCell* from = character->GetCell();
        CCell* target = character->GetDestinationCell();
        CCell* reachable = GetCellTowardsWithinRange(from, target, kPassLongBombLimit);
        CCell* result = target;
        if (IsRulesAbove_1_0_1_7()) {
            if (reachable != target) m_bBeyondRange = true;
        } else {
            result = reachable;
        }
        if (result != nullptr) {
            character->SetDestinationCell(result);
            if (CActorBall* ball = PassBallOf()) ball->SetTargetPoint(result->GetCentre().x, result->GetCentre().y);
        }
        m_bCheckRange = false;
    }
    m_bFaceTarget = true;

    if (PassIsDiceThrow(previous)) ReadBackRoll(previous);

    if (!realTime && !m_bPassBlockOffered) {
        m_bPassBlockOffered = true;
        CActorPlayerTeam* opposing = PassPlayerTeamOf(PassOpposingTeamOf(character));
        if (opposing != nullptr && opposing->AskPassBlock(false, character)) return;
        // Nobody to ask: the pass block is over.
        m_bPassBlockDone = true;
    }
    if (!realTime && !m_bPassBlockDone) return;
    if (NextStep()) return;
    ThrowNow();
}

// ---------------------------------------------------------------- reading back

void CStateCharacterLaunchBall::ReadBackRoll(Sdk::CState* previous) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    CActorCharacter* subject = character->GetRulesSubject();
    if (IsRulesVersionAbove(1, 1, 3, 3) && m_SafeThrowRoll.TakeResult(previous)) {
        const float value = std::max(0.0f, m_SafeThrowRoll.m_fValue);
        m_iSafeThrowResult = value < subject->GetAgilityTarget() ? 1 : 0;
        character->UseSkill(SKILL_SAFE_THROW, true);
        if (m_iSafeThrowResult == 0) m_iInterceptionResult = 1;
        SettleInterception();
        return;
    }
    if (m_InterceptionRoll.IsAsked()) {
        if (!m_InterceptionRoll.TakeResult(previous)) return;
        // An arcade interceptor adds the share of its side's intercept window
        // still running, in percent. The designation is the intercepting
        // side's: it helps that side's interception, not the thrower's.
        float value = m_InterceptionRoll.m_fValue;
        const CActorTeam* team = m_pInterceptor != nullptr ? m_pInterceptor->GetTeam() : nullptr;
        if (team != nullptr && team->GetTimerCharacter() != nullptr) {
            const float ratio = team->GetArcadeInterceptRatio();
            if (ratio > 0.0f) value += ratio * 100.0f;
        }
        value = std::min(100.0f, std::max(0.0f, value));
        m_InterceptionRoll.m_fValue = value;
        m_iInterceptionResult = m_pInterceptor != nullptr ? m_pInterceptor->CatchTest(value, true) : 1;
        const bool safeThrow = m_iInterceptionResult == 0 && character->CanUseSkill(SKILL_SAFE_THROW, true) &&
                               !(IsRulesAbove_1_0_1_7() && m_pInterceptor != nullptr &&
                                 m_pInterceptor->CanUseSkill(SKILL_LONG_LEGS, true));
        if (safeThrow) {
            if (IsRulesVersionAbove(1, 1, 3, 3)) {
                m_SafeThrowRoll.Want();
                return;
            }
            // Older rules: the SafeThrow roll is made inline.
            CActorTeam* team = character->GetTeam();
            const int rolled = RollDie(CDiceLinks::GetTeamDie(team, 6));
            const int required = CStateCharacterThrowDice::ConvertValueByKind(2, character->GetAgilityTarget());
            std::string action = CDiceLinks::GetText(kPassTextSafeThrowAction) + " " +
                                 CDiceLinks::GetText(kPassTextAgilityRoll) + " ";
            const bool met = rolled >= required;
            CTextArgs args{{"TEAM", CDiceLinks::GetTeamDisplayName(team)},
                           {"ACTION", action},
                           {"REQUIREDRESULT", Sdk::StrFormat("%d", required)},
                           {"CHARA", character->GetName()},
                           {"IDCHARA", Sdk::StrFormat("%02u", static_cast<unsigned>(character->GetNumber()))},
                           {"DETAIL", ""},
                           {"DICERESULT", Sdk::StrFormat("%d", rolled)},
                           {"SUCCESS", CDiceLinks::GetText(met ? kPassTextSuccess : kPassTextFailure)}};
            CDiceLinks::AddMatchLogEntry(kPassLogKindRoll, kPassTextSafeThrowLog, args, met ? 1 : 2);
            CDiceLinks::PostToGame(CStateMsgMatchDice());
            if (met) {
                character->UseSkill(SKILL_SAFE_THROW);
                m_iInterceptionResult = 1;
            }
        }
        SettleInterception();
        return;
    }
    if (m_PassRoll.TakeResult(previous)) {
        bool natural = false;
        m_iPassResult = subject->EvaluatePass(m_PassRoll.m_fValue, true, &natural);
        m_bNaturalFumble = m_iPassResult == PASS_FUMBLED && natural;
        if (m_iPassResult == PASS_ACCURATE) PassShowText(character, kPassStyleGood, kPassTextAccurate);
        else if (m_iPassResult == PASS_INACCURATE) PassShowText(character, kPassStyleBad, kPassTextInaccurate);
        else PassShowText(character, kPassStyleBad, kPassTextFumbled);
        if (m_iPassResult == PASS_FUMBLED) return;
        CActorBall* ball = PassBallOf();
        if (ball == nullptr) return;
        if (m_iPassResult == PASS_INACCURATE) {
            float x = 0.0f;
            float y = 0.0f;
            ball->GetTargetPoint(x, y);
            ScatterPoint(x, y);
            ball->SetTargetPoint(x, y);
        }
        float x = 0.0f;
        float y = 0.0f;
        ball->GetTargetPoint(x, y);
        CCell* landing = PassCellAt(x, y);
        auto* occupant = landing != nullptr ? dynamic_cast<CActorCharacter*>(landing->GetOccupant()) : nullptr;
        if (m_pInterceptor != nullptr || occupant == nullptr) return;
        if (IsRulesVersionAbove(1, 1, 3, 3) && occupant->GetStatus()->GetStatus() != STATUS_OK) return;
        character->SetPassReceiver(occupant);
        if (occupant->CanUseSkill(SKILL_NO_HANDS, true)) {
            occupant->UseSkill(SKILL_NO_HANDS);
            return;
        }
        if (!occupant->GetStatus()->m_bTackleZoneSuspended) m_CatchRoll.Want();
        return;
    }
    if (m_CatchRoll.TakeResult(previous)) {
        m_CatchRoll.m_fValue = std::max(0.0f, m_CatchRoll.m_fValue);
        m_iCatchResult = subject->CatchTest(m_CatchRoll.m_fValue, true);
        if (m_iCatchResult != 0) PassShowText(subject, kPassStyleBad, kPassTextCatchMissed);
        else subject->SetBallReactionMode(CActorCharacter::BALL_TARGET);
    }
}

void CStateCharacterLaunchBall::SettleInterception() {
    CActorCharacter* character = GetCharacter();
    if (m_iInterceptionResult != 1 && m_pInterceptor != nullptr) {
        m_PassRoll.Reset();
        m_pInterceptor->SetBallReactionMode(CActorCharacter::BALL_MAY_CATCH);
        return;
    }
    PassShowText(m_pInterceptor, kPassStyleBad, kPassTextInterceptionMissed);
    m_pInterceptor = nullptr;
    CActorCharacter* receiver = character != nullptr ? character->GetActionTarget() : nullptr;
    if (receiver != nullptr && receiver->CanUseSkill(SKILL_NO_HANDS, true)) receiver->UseSkill(SKILL_NO_HANDS);
}

// ---------------------------------------------------------------- the questions and rolls in turn

bool CStateCharacterLaunchBall::NextStep() {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return false;
    const bool realTime = PassIsRealTime();
    if (IsRulesVersionAbove(1, 1, 3, 3) && m_SafeThrowRoll.IsToRoll()) {
        m_SafeThrowRoll.MarkAsked();
        character->SetRulesSubject(character);
        if (character->PushStateThrowDiceSafeThrow()) return true;
        m_SafeThrowRoll.Reset();
    }
    if (!m_bHailMarySettled) {
        if (character->CanUseSkill(SKILL_HAIL_MARY_PASS, true) && !character->IsSkillActivated(SKILL_DUMP_OFF)) {
            if (realTime || m_bBeyondRange) {
                SettleHailMary(true);
            } else {
                CActorPlayerTeam* side = PassPlayerTeamOf(character->GetTeam());
                if (side != nullptr && side->AskUseHailMary(false, character)) return true;
                // Nobody to ask: a plain pass.
                SettleHailMary(false);
            }
        } else {
            m_bHailMarySettled = true;
        }
    }
    if (m_InterceptionRoll.IsToRoll()) {
        if (PassHookActive(kPassHookDisableInterception)) return ChooseInterceptor(nullptr);
        if (m_bInterceptionSettled) return false;
        if (realTime) {
            float x = 0.0f;
            float y = 0.0f;
            if (CActorBall* ball = PassBallOf()) ball->GetTargetPoint(x, y);
            return ChooseInterceptor(character->FindBestInterceptor(x, y));
        }
        CActorPlayerTeam* opposing = PassPlayerTeamOf(PassOpposingTeamOf(character));
        if (opposing != nullptr && opposing->AskInterception(false, character)) return true;
        return ChooseInterceptor(nullptr);
    }
    if (m_PassRoll.IsToRoll()) {
        m_PassRoll.MarkAsked();
        character->SetRulesSubject(character);
        if (character->PushStateThrowDiceLaunchBall()) return true;
        m_PassRoll.Reset();
        return false;
    }
    if (!m_CatchRoll.IsToRoll()) return false;
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (CActorBall* ball = PassBallOf(); ball != nullptr && match != nullptr) {
        const CActionProbabilities& odds = match->GetTuningRecords().m_actionProbabilities;
        ball->SetCatchModifier(m_iPassResult == PASS_ACCURATE ? odds.m_fBallPerfectLaunchModifier
                                                              : odds.m_fBallScatterLaunchModifier);
    }
    m_CatchRoll.MarkAsked();
    CActorCharacter* receiver = character->GetActionTarget();
    character->SetRulesSubject(receiver != nullptr ? receiver : character);
    if (character->PushStateThrowDiceCatchBall()) return true;
    m_CatchRoll.Reset();
    return false;
}

void CStateCharacterLaunchBall::SettleHailMary(bool use) {
    m_bHailMarySettled = true;
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || !use) return;
    character->UseSkill(SKILL_HAIL_MARY_PASS);
    character->SetSkillActivated(SKILL_HAIL_MARY_PASS, true);
    m_InterceptionRoll.Reset();
    m_bInterceptionSettled = true;
}

void CStateCharacterLaunchBall::OnHailMaryChoice(bool use) {
    if (m_bHailMarySettled || m_bLaunched) return;
    CActorCharacter* character = GetCharacter();
    if (!PassIsRealTime() && !m_bBeyondRange && character != nullptr) {
        CActorPlayerTeam* side = PassPlayerTeamOf(character->GetTeam());
        if (auto* choice = PassTeamStateAs<CStatePlayerTeamUseHailMary>(side)) side->PostPopState(choice);
    }
    SettleHailMary(use);
    Advance();
}

bool CStateCharacterLaunchBall::ChooseInterceptor(CActorCharacter* interceptor) {
    m_pInterceptor = interceptor;
    m_bInterceptionSettled = true;
    CActorCharacter* character = GetCharacter();
    if (!PassHookActive(kPassHookDisableInterception) && !PassIsRealTime()) {
        CActorPlayerTeam* opposing = PassPlayerTeamOf(PassOpposingTeamOf(character));
        if (auto* choice = PassTeamStateAs<CStatePlayerTeamInterception>(opposing)) opposing->PostPopState(choice);
    }
    if (interceptor == nullptr || character == nullptr) {
        m_pInterceptor = nullptr;
        m_InterceptionRoll.Reset();
        return NextStep();
    }
    m_InterceptionRoll.MarkAsked();
    if (CActorBall* ball = PassBallOf()) {
        const CActorMatch* match = CActorMatch::GetCurrent();
        float modifier = match != nullptr ? match->GetTuningRecords().m_actionProbabilities.m_fBallInterceptionModifier : 0.0f;
        if (interceptor->CanUseSkill(SKILL_LONG_LEGS, true)) {
            const Sdk::CVersion exact(1, 0, 1, 8);
            if (!(GetRulesVersion() == exact)) modifier += interceptor->GetSkillValue(SKILL_LONG_LEGS);
        }
        ball->SetCatchModifier(modifier);
    }
    character->SetRulesSubject(interceptor);
    if (character->PushStateThrowDiceCatchBall()) return true;
    m_InterceptionRoll.Reset();
    m_pInterceptor = nullptr;
    return NextStep();
}

bool CStateCharacterLaunchBall::OnInterceptorChosen(CActorCharacter* interceptor) {
    if (m_bInterceptionSettled || m_bLaunched || !m_InterceptionRoll.IsToRoll()) return false;
    if (ChooseInterceptor(interceptor)) return true;
    ThrowNow();
    return true;
}

void CStateCharacterLaunchBall::OnPassBlockDone() {
    if (m_bPassBlockDone || m_bLaunched) return;
    m_bPassBlockDone = true;
    CActorCharacter* character = GetCharacter();
    if (!PassIsRealTime()) {
        CActorPlayerTeam* opposing = PassPlayerTeamOf(PassOpposingTeamOf(character));
        if (auto* block = PassTeamStateAs<CStatePlayerTeamPassBlock>(opposing)) opposing->PostPopState(block);
    }
    Advance();
}

void CStateCharacterLaunchBall::Advance() {
    // A continuation reaches the pass only while it is the thrower's current state.
    const Sdk::CStateMachine* owner = GetOwner();
    if (owner == nullptr || owner->GetState(0) != this) return;
    if (NextStep()) return;
    ThrowNow();
}

// ---------------------------------------------------------------- the throw

void CStateCharacterLaunchBall::ThrowNow() {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || m_bLaunched) return;
    if (m_bFaceTarget && character->GetDestinationCell() != nullptr) {
        character->LookAtCell(character->GetDestinationCell());
        character->SetOrientation(character->GetTargetOrientation());
    }
    CActorBall* ball = PassBallOf();
    if (ball != nullptr) ball->SetCarrier(nullptr);
    m_bLaunched = true;
    if (Launch()) return;
    m_iElapsedMs = 0;
}

bool CStateCharacterLaunchBall::Launch() {
    CActorCharacter* character = GetCharacter();
    CActorBall* ball = PassBallOf();
    if (character == nullptr) return true;
    CCell* from = character->GetCell();
    CCell* target = character->GetDestinationCell();
    const char* animationName = "Pass";
    if (from != nullptr && target != nullptr) {
        if (CCell::GetStepDistance(*from, *target) <= kPassLongAnimationCells) animationName = "HandOff";
        character->PlayActionAnimation(FindCharacterAnimation(animationName));
    }
    const bool longAnimation = std::string(animationName) == "Pass";
    if (CActorTeam* team = character->GetTeam()) team->RestartPassCoolDown();
    if (ball == nullptr) return false;
    ball->SetTargetReceiver(nullptr);
    ball->SetThrower(character);

    if (m_iPassResult == PASS_FUMBLED) {
        if (IsRulesVersionAbove(1, 1, 3, 3) && character->CanUseSkill(SKILL_SAFE_THROW, true) &&
            ball->GetRangeLimit() != kPassLongBombLimit && !m_bNaturalFumble) {
            // SafeThrow keeps the ball in the thrower's hands.
            character->UseSkill(SKILL_SAFE_THROW);
            ball->SetCarrier(character);
            return false;
        }
        if (ball->IsBomb()) {
            ball->SetCarrier(character);
            return true;
        }
        if (from != nullptr) ball->PlaceAtCell(from);
        ball->PostChangeToRebound();
        if (CActorTeam* team = character->GetTeam()) team->CauseTurnOver(character, 5);
        return false;
    }

    const SPitchPoint startCentre = from != nullptr ? from->GetCentre() : SPitchPoint{};
    PrPoint3 start(startCentre.x, startCentre.y, 0.0f);
    float tx = 0.0f;
    float ty = 0.0f;
    ball->GetTargetPoint(tx, ty);
    PrPoint3 end(tx, ty, 0.0f);
    if (m_pInterceptor != nullptr) {
        float ix = 0.0f;
        float iy = 0.0f;
        m_pInterceptor->GetPosition2D(ix, iy);
        end = PrPoint3(ix, iy, kInterceptorHeight);
    } else if (m_iCatchResult == 0) {
        end.z = kCatchHeight;
    }
    int32_t releaseDelay = 0;
    GetAnimationKeyTimes(FindCharacterAnimation(animationName), &releaseDelay, nullptr);
    if (PassIsRealTime() && character->CanUseSkill(SKILL_DUMP_OFF, true)) {
        bool opponentNear = false;
        if (const CActorTeam* opposing = PassOpposingTeamOf(character))
            for (const CActorCharacter* other : opposing->GetCharacters())
                if (other != nullptr && other->GetCell() != nullptr && from != nullptr &&
                    CCell::GetStepDistance(*from, *other->GetCell()) <= kPassDumpOffOpponentCells)
                    opponentNear = true;
        if (opponentNear) {
            ball->ClearFlag(kBallLaunchFlag);
            releaseDelay /= 2;
        }
    }
    const CActorMatch* match = CActorMatch::GetCurrent();
    const bool engineReleases = match != nullptr && match->GetWorldTuning().bAnimEnginePass;
    if (engineReleases) releaseDelay = kAnimEngineReleaseDelay;
    const float distance =
        std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y) +
                  (end.z - start.z) * (end.z - start.z));
    float parameter = std::log10(10.0f * std::max(distance, std::numeric_limits<float>::min()));
    if (longAnimation) parameter += 1.5f;

    if (m_iPassResult == PASS_NONE && m_pInterceptor == nullptr) return false;
    int32_t mode = CActorBall::kFlightToPoint;
    if (m_iPassResult == PASS_ACCURATE && m_pInterceptor == nullptr) {
        mode = CActorBall::kFlightToCharacter;
        ball->SetTargetReceiver(character->GetActionTarget());
    }
    if (CThrowableObject* throwable = ball->GetThrowable()) {
        throwable->SetTargetCharacter(0, nullptr);
        throwable->LaunchDelayed(mode, start, end, 0, parameter, static_cast<uint32_t>(releaseDelay));
    }
    ball->PostChangeToLaunched();
    return false;
}

// ---------------------------------------------------------------- scatter

void CStateCharacterLaunchBall::GetScatterStep(int index, int& column, int& row) {
    static constexpr int kSteps[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const int k = index >= 0 && index < 8 ? index : 0;
    column = kSteps[k][0];
    row = kSteps[k][1];
}

void CStateCharacterLaunchBall::ScatterPoint(float& x, float& y) {
    CRandomMersenneTwister* random = GetMatchRandom();
    for (int draw = 0; draw < 3; ++draw) {
        const int index = random != nullptr ? static_cast<int>(static_cast<uint32_t>(random->NextInt()) % 8u) : 0;
        int column = 0;
        int row = 0;
        GetScatterStep(index, column, row);
        x += 2.0f * static_cast<float>(column);
        y += 2.0f * static_cast<float>(row);
        CDiceLinks::AddMatchLogEntry(kPassLogKindRoll, kPassTextScatter, CTextArgs{{"RESULT", Sdk::StrFormat("%d", index + 1)}}, 0);
        CDiceLinks::PostToGame(CStateMsgMatchDice());
    }
}

// ---------------------------------------------------------------- Step and Exit

bool CStateCharacterLaunchBall::Step(int32_t dt) {
    if (!m_bInterceptionSettled && m_InterceptionRoll.IsToRoll()) return true;
    if (!m_bHailMarySettled || !m_bLaunched) return true;
    m_iElapsedMs += static_cast<uint32_t>(std::max(0, dt));
    CActorCharacter* character = GetCharacter();
    const CActorMatch* match = CActorMatch::GetCurrent();
    CActorBall* ball = PassBallOf();
    bool over = false;
    if (match != nullptr && match->GetWorldTuning().bAnimEnginePass) {
        over = ball == nullptr || ball->GetThrowable() == nullptr || ball->GetThrowable()->IsLanded();
    } else {
        over = m_iElapsedMs >= static_cast<uint32_t>(GetAnimationLength(FindCharacterAnimation("Pass")));
    }
    if (!over || character == nullptr) return true;
    if (m_pInterceptor == nullptr) {
        if (m_iPassResult == PASS_ACCURATE) {
            CCell* from = character->GetCell();
            CCell* target = character->GetDestinationCell();
            if (from != nullptr && target != nullptr) {
                const float dx = target->GetCentre().x - from->GetCentre().x;
                const float dy = target->GetCentre().y - from->GetCentre().y;
                if (dx * dx + dy * dy > kPassLongLimit * kPassLongLimit)
                    PassPlayComment(character, "ActionPassSuccessLong");
            }
            PassPlayComment(character, "ActionPassSuccess");
        } else {
            PassPlayComment(character, "ActionPassMiss");
        }
    }
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
    return true;
}

void CStateCharacterLaunchBall::Exit(Sdk::CState* next) {
    if (Sdk::IsKindOf<CStateCharacterTackle>(next) || Sdk::IsKindOf<CStateCharacterRezavLust>(next) ||
        Sdk::IsKindOf<CStateCharacterAnimosity>(next) || Sdk::IsKindOf<CStateCharacterWaitAnimosity>(next))
        return;
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && !PassIsDiceThrow(next)) {
        if (character->IsSkillActivated(SKILL_HAIL_MARY_PASS)) character->SetSkillActivated(SKILL_HAIL_MARY_PASS, false);
        if (!m_bBallGiven) {
            if (m_iCatchResult != 0) {
                CStateMsgMatchMissPass msg;
                msg.SetCharacter(character);
                CDiceLinks::PostToGame(msg);
            }
            CActorMatch* match = CActorMatch::GetCurrent();
            if (!PassIsRealTime() && match != nullptr && match->GetActiveTeam() == character->GetTeam())
                match->SetPassUsed(true);
        }
        character->SetActionTarget(nullptr);
        character->SetDestinationCell(nullptr);
    }
    CStateCharacter::Exit(next);
}

// ---------------------------------------------------------------- the character's side

bool CActorCharacter::PushStateLaunchBall() { return PushStateTo<CStateCharacterLaunchBall>(); }
bool CActorCharacter::ChangeStateLaunchBall() { return ChangeStateTo<CStateCharacterLaunchBall>(); }

namespace {

// Squared distance of a point to the segment a-b.
float PassSegmentDistanceSquared(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax;
    const float vy = by - ay;
    const float length = vx * vx + vy * vy;
    float t = length > 0.0f ? ((px - ax) * vx + (py - ay) * vy) / length : 0.0f;
    t = std::min(1.0f, std::max(0.0f, t));
    const float dx = ax + t * vx - px;
    const float dy = ay + t * vy - py;
    return dx * dx + dy * dy;
}

} // namespace

void CActorCharacter::GetInterceptors(float fx, float fy, float tx, float ty, int teamIndex,
                                      std::vector<CActorCharacter*>& out) {
    out.clear();
    const CActorGame* game = PassGame();
    if (game == nullptr || teamIndex < 0 || teamIndex > 1) return;
    CCell* fromCell = PassCellAt(fx, fy);
    CCell* toCell = PassCellAt(tx, ty);
    const auto* thrower = fromCell != nullptr ? dynamic_cast<CActorCharacter*>(fromCell->GetOccupant()) : nullptr;
    const auto* receiver = toCell != nullptr ? dynamic_cast<CActorCharacter*>(toCell->GetOccupant()) : nullptr;
    const CActorCharacter* excluded = nullptr;
    if (IsRulesVersionAbove(2, 0, 0, 6) && thrower != nullptr && receiver != nullptr &&
        thrower->GetTeamIndex() != receiver->GetTeamIndex())
        excluded = receiver;
    const float d2 = (tx - fx) * (tx - fx) + (ty - fy) * (ty - fy);
    const CActorTeam* opposing = game->GetTeam(static_cast<size_t>(1 - teamIndex));
    if (opposing == nullptr) return;
    for (CActorCharacter* candidate : opposing->GetCharacters()) {
        if (candidate == nullptr || candidate->GetCell() == nullptr || candidate == excluded) continue;
        float radius = 2.5f;
        if (IsRealTimeMatch() && candidate->CanUseSkill(SKILL_PASS_BLOCK, true) &&
            !(IsRulesVersionAbove(1, 0, 1, 8) && candidate->CanUseSkill(SKILL_BALL_CHAIN, true)))
            radius = 2.5f * candidate->GetSkillValue(SKILL_PASS_BLOCK);
        const Sdk::CState* state = candidate->GetCurrentState();
        const bool ready = Sdk::IsKindOf<CStateCharacterIdle>(state) || CStateCharacter::IsKindOfName(state, "CStateCharacterMove") ||
                           (IsRulesVersionAbove(1, 1, 3, 3) && Sdk::IsKindOf<CStateCharacterWaitDumpOff>(state));
        if (!ready || candidate->CanUseSkill(SKILL_NO_HANDS, true) ||
            candidate->IsSkillActivated(SKILL_REALLY_STUPID) || candidate->IsSkillActivated(SKILL_BONE_HEAD) ||
            candidate->GetStatus()->GetStatus() != STATUS_OK)
            continue;
        const SPitchPoint c = candidate->GetCell()->GetCentre();
        if (PassSegmentDistanceSquared(c.x, c.y, fx, fy, tx, ty) > radius * radius) continue;
        if (IsRulesAbove_1_0_1_7()) {
            const float toFrom = (c.x - fx) * (c.x - fx) + (c.y - fy) * (c.y - fy);
            const float toTo = (c.x - tx) * (c.x - tx) + (c.y - ty) * (c.y - ty);
            if (toFrom > d2 || toTo > d2) continue;
        }
        out.push_back(candidate);
    }
}

CActorCharacter* CActorCharacter::FindBestInterceptor(float x, float y) const {
    if (m_pCell == nullptr) return nullptr;
    std::vector<CActorCharacter*> candidates;
    const SPitchPoint from = m_pCell->GetCentre();
    GetInterceptors(from.x, from.y, x, y, GetTeamIndex(), candidates);
    const CActorMatch* match = CActorMatch::GetCurrent();
    const float modifier = match != nullptr ? match->GetTuningRecords().m_actionProbabilities.m_fBallInterceptionModifier : 0.0f;
    const float face = CStateCharacterThrowDice::GetFaceUnit();
    CActorCharacter* best = nullptr;
    float bestScore = -2048.0f;
    for (CActorCharacter* candidate : candidates) {
        const float zones = static_cast<float>(candidate->GetCell()->GetTackleZones(GetTeamIndex()));
        const float score = modifier + candidate->GetCharacteristics().GetTotalAG() - face * zones;
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

bool CActorCharacter::OrderPass(CCell* target) {
    const bool realTime = IsRealTimeMatch();
    if (!realTime && !m_status.m_bThrowMode) return false;
    m_status.m_bThrowMode = false;
    if (PassHookActive(Scenario::HOOK_DISABLE_ACTION_LAUNCH_BALL)) return false;
    CActorBall* ball = PassBallOf();
    if (target == nullptr || ball == nullptr) {
        SDK_LOG(GetLog()).WriteLine(GetName() + ": pass refused (" +
                                    (target == nullptr ? "no target cell" : "no ball") + ")");
        return false;
    }
    if (m_bActionLocked || m_pHeldCharacter != nullptr || m_status.m_bBewitched || ball->GetCarrier() != this ||
        target == m_pCell || m_status.GetStatus() != STATUS_OK)
        return false;
    SetCurrentActionKind(5);
    m_status.m_bBusy = true;
    SetDestinationCell(target);
    SetPassReceiver(dynamic_cast<CActorCharacter*>(target->GetOccupant()));
    LookAtCell(target);
    ball->SetTargetPoint(target->GetCentre().x, target->GetCentre().y);
    // HailMaryPass is not switched on here: the pass asks the side (or, in
    // the real-time flow and beyond the long-bomb range, uses it itself).
    if (Sdk::IsKindOf<CStateCharacterWaitLaunchBomb>(GetCurrentState())) return ChangeStateLaunchBall();
    return PushStateLaunchBall();
}

} // namespace KR
