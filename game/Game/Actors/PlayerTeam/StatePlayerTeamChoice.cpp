// The choice states of the player teams: their common life, the settling
// the base classes do themselves, the computer's answers and the human
// variants' defaults.
#include <algorithm>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/PlayerTeam/PlayerTeamComputerRules.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Net/NetCommandManager.h"
#include "game/Game/Actors/Character/StateCharacterBallChain.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"
#include "game/Game/Actors/Character/StateCharacterPass.h"
#include "game/Game/Actors/Character/StateCharacterPush.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"

namespace KR {

#define KR_IMPLEMENT_CHOICE(Class, Base) SDK_IMPLEMENT_CLASS(KR::Class, #Class, &KR::Base::GetClassDesc())

KR_IMPLEMENT_CHOICE(CStatePlayerTeamChoice, CStatePlayerTeam)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamPushCharacter, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamPushCharacterHumanTT, CStatePlayerTeamPushCharacter)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamPushCharacterAITT, CStatePlayerTeamPushCharacter)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamPushSideStepCharacterHumanTT, CStatePlayerTeamPushSideStepCharacter)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamPushSideStepCharacterAITT, CStatePlayerTeamPushSideStepCharacter)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamPushSideStepCharacterNetTT, CStatePlayerTeamPushSideStepCharacter)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamUseHailMary, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamUseHailMaryHumanTT, CStatePlayerTeamUseHailMary)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamUseHailMaryAITT, CStatePlayerTeamUseHailMary)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamUsePilingOn, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamUsePilingOnHumanTT, CStatePlayerTeamUsePilingOn)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamUsePilingOnAITT, CStatePlayerTeamUsePilingOn)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseOptionalSkills, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseOptionalSkillsHumanTT, CStatePlayerTeamChooseOptionalSkills)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseOptionalSkillsAI, CStatePlayerTeamChooseOptionalSkills)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseOptionalSkillsNetTT, CStatePlayerTeamChooseOptionalSkills)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseReRoll, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseReRollSingle, CStatePlayerTeamChooseReRoll)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseReRollSingleHumanTT, CStatePlayerTeamChooseReRollSingle)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseReRollSingleAITT, CStatePlayerTeamChooseReRollSingle)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseReRollBlock, CStatePlayerTeamChooseReRoll)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseReRollBlockHumanTT, CStatePlayerTeamChooseReRollBlock)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseReRollBlockAITT, CStatePlayerTeamChooseReRollBlock)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseReRollBlockNetTT, CStatePlayerTeamChooseReRollBlock)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChangeBlockToMove, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChangeBlockToMoveHumanTT, CStatePlayerTeamChangeBlockToMove)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChangeBlockToMoveAITT, CStatePlayerTeamChangeBlockToMove)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChangeBlockToMoveNetTT, CStatePlayerTeamChangeBlockToMove)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamLaunchBall, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamLaunchBallHuman, CStatePlayerTeamLaunchBall)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamLaunchBallAI, CStatePlayerTeamLaunchBall)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamLaunchBallNet, CStatePlayerTeamLaunchBall)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamRezavLust, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamRezavLustHumanTT, CStatePlayerTeamRezavLust)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamRezavLustAITT, CStatePlayerTeamRezavLust)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamRezavLustNetTT, CStatePlayerTeamRezavLust)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamAnimosity, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamAnimosityHumanTT, CStatePlayerTeamAnimosity)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamAnimosityAITT, CStatePlayerTeamAnimosity)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamAnimosityNetTT, CStatePlayerTeamAnimosity)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamInterceptionHumanTT, CStatePlayerTeamInterception)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamInterceptionAITT, CStatePlayerTeamInterception)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamPassBlockHumanTT, CStatePlayerTeamPassBlock)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamPassBlockAITT, CStatePlayerTeamPassBlock)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamSelectMultiBlockVictim, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamSelectMultiBlockVictimHumanTT, CStatePlayerTeamSelectMultiBlockVictim)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamSelectMultiBlockVictimAI, CStatePlayerTeamSelectMultiBlockVictim)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseApothecaryResult, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseApothecaryResultHumanTT, CStatePlayerTeamChooseApothecaryResult)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamChooseApothecaryResultAITT, CStatePlayerTeamChooseApothecaryResult)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamNeedHeal, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamNeedHealHumanTT, CStatePlayerTeamNeedHeal)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamNeedHealAITT, CStatePlayerTeamNeedHeal)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamUseIgor, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamUseIgorHumanTT, CStatePlayerTeamUseIgor)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamUseIgorAITT, CStatePlayerTeamUseIgor)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamWaiting, CStatePlayerTeamChoice)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamWaitingHuman, CStatePlayerTeamWaiting)
KR_IMPLEMENT_CHOICE(CStatePlayerTeamWaitingAI, CStatePlayerTeamWaiting)

#undef KR_IMPLEMENT_CHOICE

namespace {

bool IsChoiceHookActive(int hook) {
    const CActorGame* game = CActorGame::GetCurrent();
    return hook >= 0 && game != nullptr && game->IsScenarioHookActive(hook);
}

// The current state of a character's machine as T, or null.
template <class T>
T* ChoiceCurrentStateAs(const Sdk::CStateMachine* machine) {
    return machine != nullptr ? Sdk::DynamicCast<T>(machine->GetState(0)) : nullptr;
}

} // namespace

// ------------------------------------------------------------ common life

CStatePlayerTeamChoice::CStatePlayerTeamChoice() = default;
CStatePlayerTeamChoice::~CStatePlayerTeamChoice() = default;

CActorPlayerTeam* CStatePlayerTeamChoice::GetPlayerTeam() const {
    return dynamic_cast<CActorPlayerTeam*>(GetOwner());
}

CActorTeam* CStatePlayerTeamChoice::GetTeam() const {
    const CActorPlayerTeam* playerTeam = GetPlayerTeam();
    return playerTeam != nullptr ? playerTeam->GetTeam() : nullptr;
}

CNetCommandManager* CStatePlayerTeamChoice::GetCommands() {
    return Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance());
}

CActorCharacter* CStatePlayerTeamChoice::FindSubject() const {
    const Sdk::CClassDesc* asking = GetAskingStateClass();
    const CActorGame* game = CActorGame::GetCurrent();
    if (asking == nullptr || game == nullptr) return nullptr;
    const CActorTeam* own = GetTeam();
    const int first = own != nullptr ? own->GetIndex() : 0;
    for (int pass = 0; pass < 2; ++pass) {
        const CActorTeam* team = game->GetTeam(static_cast<size_t>(pass == 0 ? first : 1 - first));
        if (team == nullptr) continue;
        for (CActorCharacter* character : team->GetCharacters()) {
            const Sdk::CState* current = character != nullptr ? character->GetState(0) : nullptr;
            if (current != nullptr && current->GetType().IsKindOf(*asking)) return character;
        }
    }
    return nullptr;
}

bool CStatePlayerTeamChoice::OnInit() {
    if (!CStatePlayerTeam::OnInit()) return false;
    if (m_pSubject == nullptr) m_pSubject = FindSubject();
    if (m_pSubject == nullptr && NeedsSubject()) {
        // The asking state has moved on: nothing to decide.
        m_bAnswered = true;
        PopSelf();
    }
    return true;
}

int32_t CStatePlayerTeamChoice::ComputeLimit() const {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? ChoiceDecisionTime(*match, GetTeam()) : 0;
}

void CStatePlayerTeamChoice::Enter(Sdk::CState* previous) {
    CStatePlayerTeam::Enter(previous);
    if (m_pSubject == nullptr && NeedsSubject()) return; // its pop is queued
    m_bAnswered = false;
    m_iElapsed = 0;
    if (CActorPlayerTeam* playerTeam = GetPlayerTeam()) playerTeam->SetDecisionPending(true);
    Open();
    if (m_bAnswered) return;
    if (IsTimed()) {
        m_iLimit = ComputeLimit();
        // A turnover already recorded for the turn: the default at once.
        const CActorMatch* match = CActorMatch::GetCurrent();
        if (match != nullptr && match->IsTurnBased() && ChoiceTurnoverRecorded(*match)) AnswerDefault();
        return;
    }
    Decide();
}

void CStatePlayerTeamChoice::Exit(Sdk::CState* next) {
    if (CActorPlayerTeam* playerTeam = GetPlayerTeam()) playerTeam->SetDecisionPending(false);
    CStatePlayerTeam::Exit(next);
}

bool CStatePlayerTeamChoice::Step(int32_t dt) {
    if (!IsTimed() || m_bAnswered || m_iLimit < 0) return true;
    if (IsChoiceHookActive(GetTimerHook())) return true;
    m_iElapsed += dt;
    if (m_iElapsed >= m_iLimit) AnswerDefault();
    return true;
}

bool CStatePlayerTeamChoice::SendAnswer(const std::function<void(CNetCommandManager&)>& make) {
    if (m_bAnswered) return false;
    m_bAnswered = true;
    if (CNetCommandManager* commands = GetCommands()) make(*commands);
    else SDK_LOG(GetLog()).Printf("%s: no command manager for the answer", GetName().c_str());
    PopSelf();
    return true;
}

void CStatePlayerTeamChoice::PopSelf() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

// ------------------------------------------------------------ asking classes

const Sdk::CClassDesc* CStatePlayerTeamPushCharacter::GetAskingStateClass() const {
    return &CStateCharacterChoosePushDestination::GetClassDesc();
}
const Sdk::CClassDesc* CStatePlayerTeamUseHailMary::GetAskingStateClass() const {
    return &CStateCharacterLaunchBall::GetClassDesc();
}
const Sdk::CClassDesc* CStatePlayerTeamUsePilingOn::GetAskingStateClass() const {
    return &CStateCharacterPilingOnTT::GetClassDesc();
}
const Sdk::CClassDesc* CStatePlayerTeamChooseOptionalSkills::GetAskingStateClass() const {
    return &CStateCharacterThrowDice::GetClassDesc();
}
void CStatePlayerTeamChooseOptionalSkills::Open() {
    if (IsTimed() && IsChoiceHookActive(kHookDisableOptionalSkills)) AnswerDefault();
}
const Sdk::CClassDesc* CStatePlayerTeamChooseReRoll::GetAskingStateClass() const {
    return &CStateCharacterThrowDice::GetClassDesc();
}
const Sdk::CClassDesc* CStatePlayerTeamChangeBlockToMove::GetAskingStateClass() const {
    return &CStateCharacterChangeBlockToMove::GetClassDesc();
}
const Sdk::CClassDesc* CStatePlayerTeamLaunchBall::GetAskingStateClass() const { return nullptr; }
const Sdk::CClassDesc* CStatePlayerTeamRezavLust::GetAskingStateClass() const {
    return &CStateCharacterRezavLust::GetClassDesc();
}
const Sdk::CClassDesc* CStatePlayerTeamAnimosity::GetAskingStateClass() const {
    return &CStateCharacterWaitAnimosity::GetClassDesc();
}
const Sdk::CClassDesc* CStatePlayerTeamWatchThrower::GetAskingStateClass() const {
    return &CStateCharacterLaunchBall::GetClassDesc();
}
const Sdk::CClassDesc* CStatePlayerTeamSelectMultiBlockVictim::GetAskingStateClass() const {
    return &CStateCharacterChooseUseMultiBlock::GetClassDesc();
}
const Sdk::CClassDesc* CStatePlayerTeamChooseApothecaryResult::GetAskingStateClass() const {
    return ChoiceHealWaitClass();
}
const Sdk::CClassDesc* CStatePlayerTeamNeedHeal::GetAskingStateClass() const { return ChoiceHealWaitClass(); }
const Sdk::CClassDesc* CStatePlayerTeamUseIgor::GetAskingStateClass() const { return ChoiceIgorWaitClass(); }

int CStatePlayerTeamChooseReRollSingle::GetTimerHook() const { return kHookDisableTimeReroll; }
int CStatePlayerTeamChooseReRollBlock::GetTimerHook() const { return kHookDisableTimeBlock; }
int CStatePlayerTeamChooseApothecaryResult::GetTimerHook() const { return kHookDisableTimeWaitHeal; }
int CStatePlayerTeamNeedHeal::GetTimerHook() const { return kHookDisableTimeWaitHeal; }

// ------------------------------------------------------------ push

namespace {

// The push chain of the blocker's ChoosePushDestination chosen by the
// computer's scores or, as a human's default, the first offered cells.
bool ChoicePushChainOf(CActorCharacter* blocker, bool firstOffered, std::vector<CCell*>& cells) {
    auto* push = ChoiceCurrentStateAs<CStateCharacterChoosePushDestination>(blocker);
    return push != nullptr && AIChoosePushChain(*push, cells, firstOffered) && !cells.empty();
}

// One command 46 per push of the chain, the last one flagged.
void ChoiceMakePushChain(CNetCommandManager& commands, CActorCharacter* blocker, const std::vector<CCell*>& cells) {
    for (size_t k = 0; k < cells.size(); ++k)
        commands.MakePushDestination(blocker, cells[k], static_cast<uint8_t>(k), k + 1 == cells.size() ? 1 : 0);
}

} // namespace

void CStatePlayerTeamPushCharacterAITT::Decide() {
    CActorCharacter* blocker = GetSubject();
    std::vector<CCell*> cells;
    if (!ChoicePushChainOf(blocker, false, cells)) return;
    SendAnswer([&](CNetCommandManager& m) { ChoiceMakePushChain(m, blocker, cells); });
}

void CStatePlayerTeamPushCharacterHumanTT::AnswerDefault() {
    CActorCharacter* blocker = GetSubject();
    std::vector<CCell*> cells;
    if (!ChoicePushChainOf(blocker, true, cells)) return;
    SendAnswer([&](CNetCommandManager& m) { ChoiceMakePushChain(m, blocker, cells); });
}

namespace {

// The blocker whose push asked this side-step (its push state names the
// side-stepper), when the asking operation gave none.
CActorCharacter* ChoiceSideStepBlockerOf(const CActorCharacter* pushed) {
    const CActorGame* game = CActorGame::GetCurrent();
    for (size_t t = 0; game != nullptr && pushed != nullptr && t < 2; ++t) {
        const CActorTeam* team = game->GetTeam(t);
        if (team == nullptr) continue;
        for (CActorCharacter* character : team->GetCharacters()) {
            const auto* push = ChoiceCurrentStateAs<CStateCharacterChoosePushDestination>(character);
            if (push != nullptr && push->GetSideStepper() == pushed) return character;
        }
    }
    return nullptr;
}

} // namespace

void CStatePlayerTeamPushSideStepCharacterAITT::Decide() {
    CActorCharacter* pushed = GetSubject();
    if (GetOtherCharacter() == nullptr) SetOtherCharacter(ChoiceSideStepBlockerOf(pushed));
    CActorCharacter* blocker = GetOtherCharacter();
    if (blocker == nullptr) return;
    auto* push = ChoiceCurrentStateAs<CStateCharacterChoosePushDestination>(blocker);
    CCell* cell = push != nullptr ? AIChooseSideStepCell(*push, blocker, pushed) : nullptr;
    // The answer's command finds this state and hands the cell on
    // (ChoosePush pops it then), so the state stays until it runs.
    if (CNetCommandManager* commands = GetCommands())
        commands->MakeSideStepPush(blocker, pushed, cell != nullptr ? 1 : 0, cell);
}

void CStatePlayerTeamPushSideStepCharacterHumanTT::AnswerDefault() {
    CActorCharacter* pushed = GetSubject();
    CActorCharacter* blocker = GetOtherCharacter();
    if (blocker == nullptr) return;
    SendAnswer([&](CNetCommandManager& m) { m.MakeSideStepPush(blocker, pushed, 0, nullptr); });
}

// ------------------------------------------------------------ pass

void CStatePlayerTeamUseHailMaryAITT::Decide() {
    CActorCharacter* thrower = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakeHailMary(thrower, 0); });
}

void CStatePlayerTeamUseHailMaryHumanTT::AnswerDefault() {
    CActorCharacter* thrower = GetSubject();
    // A normal pass reaches the target when the long-bomb clamp keeps it
    // (the blizzard's shorter reach lies inside it).
    constexpr float kHailMaryLongBombRange = 27.137929f;
    const CCell* from = thrower != nullptr ? thrower->GetCell() : nullptr;
    const CCell* target = thrower != nullptr ? thrower->GetDestinationCell() : nullptr;
    const bool normalPass =
        from != nullptr && target != nullptr && GetCellTowardsWithinRange(from, target, kHailMaryLongBombRange) == target;
    const uint8_t use = normalPass ? 0 : 1;
    SendAnswer([&](CNetCommandManager& m) { m.MakeHailMary(thrower, use); });
}

namespace {

// The point the thrower's pass flies to (the ball's flight target; the
// thrower's destination cell without one) and the thrower's cell centre.
bool ChoicePassLine(const CActorCharacter* thrower, float& fx, float& fy, float& tx, float& ty) {
    if (thrower == nullptr || thrower->GetCell() == nullptr) return false;
    fx = thrower->GetCell()->GetCentre().x;
    fy = thrower->GetCell()->GetCentre().y;
    const CActorMatch* match = CActorMatch::GetCurrent();
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    if (ball != nullptr && ball->GetTargetPoint(tx, ty)) return true;
    const CCell* target = thrower->GetDestinationCell();
    if (target == nullptr) return false;
    tx = target->GetCentre().x;
    ty = target->GetCentre().y;
    return true;
}

// The computer's interceptor: the best-scored candidate (the real-time
// choice's score), else the first.
CActorCharacter* ChoiceBestInterceptor(const CActorCharacter* thrower, const std::vector<CActorCharacter*>& candidates) {
    float fx = 0.0f, fy = 0.0f, tx = 0.0f, ty = 0.0f;
    CActorCharacter* best = thrower != nullptr && ChoicePassLine(thrower, fx, fy, tx, ty)
                                ? thrower->FindBestInterceptor(tx, ty)
                                : nullptr;
    if (best != nullptr && std::find(candidates.begin(), candidates.end(), best) != candidates.end()) return best;
    return candidates.empty() ? nullptr : candidates.front();
}

} // namespace

void CStatePlayerTeamInterception::Open() {
    // The candidates are the side's characters that may intercept the pass.
    float fx = 0.0f, fy = 0.0f, tx = 0.0f, ty = 0.0f;
    const CActorCharacter* thrower = GetThrower();
    if (GetCandidates().empty() && ChoicePassLine(thrower, fx, fy, tx, ty)) {
        std::vector<CActorCharacter*> found;
        CActorCharacter::GetInterceptors(fx, fy, tx, ty, thrower->GetTeamIndex(), found);
        SetCandidates(std::move(found));
    }
    const std::vector<CActorCharacter*>& candidates = GetCandidates();
    if (candidates.size() > 1) return;
    // Every machine reaches the same conclusion: no command.
    auto* launch = ChoiceCurrentStateAs<CStateCharacterLaunchBall>(GetThrower());
    if (launch != nullptr) launch->SetInterceptor(candidates.empty() ? nullptr : candidates.front());
    SendAnswer([](CNetCommandManager&) {});
}

void CStatePlayerTeamInterception::Choose(CActorCharacter* interceptor) {
    const std::vector<CActorCharacter*>& candidates = GetCandidates();
    if (IsAnswered() || m_bChosen || std::find(candidates.begin(), candidates.end(), interceptor) == candidates.end())
        return;
    m_bChosen = true;
    if (CNetCommandManager* commands = GetCommands()) commands->MakeInterceptor(interceptor);
}

void CStatePlayerTeamInterceptionAITT::Decide() {
    if (CActorCharacter* best = ChoiceBestInterceptor(GetThrower(), GetCandidates())) Choose(best);
}

void CStatePlayerTeamInterceptionHumanTT::AnswerDefault() {
    if (CActorCharacter* best = ChoiceBestInterceptor(GetThrower(), GetCandidates())) Choose(best);
}

void CStatePlayerTeamPassBlock::SendEnd() {
    if (m_bEndSent) return;
    m_bEndSent = true;
    if (CNetCommandManager* commands = GetCommands()) commands->MakePassBlockEnd(GetTeam());
}

void CStatePlayerTeamPassBlockAITT::End() { SendEnd(); }

void CStatePlayerTeamPassBlockHumanTT::End() { SendEnd(); }

namespace {

// The launcher: the character asked, else the ball's carrier.
CActorCharacter* ChoiceLauncherOf(CActorCharacter* subject) {
    if (subject != nullptr) return subject;
    const CActorMatch* match = CActorMatch::GetCurrent();
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    return ball != nullptr ? ball->GetCarrier() : nullptr;
}

// No throw: the launch command without a cell (cancel byte 1), which ends
// the launcher's throw mode on every machine (a blocker waiting for a
// dump-off then goes on).
void ChoiceMakeNoLaunch(CNetCommandManager& commands, CActorCharacter* launcher) {
    if (launcher != nullptr) commands.MakeActionOnCell(launcher, nullptr, 1, 0);
}

} // namespace

void CStatePlayerTeamLaunchBallAI::Decide() {
    // No bomb or ball target of the computer yet: no throw.
    CActorCharacter* launcher = ChoiceLauncherOf(GetSubject());
    SendAnswer([&](CNetCommandManager& m) { ChoiceMakeNoLaunch(m, launcher); });
}

void CStatePlayerTeamLaunchBallHuman::AnswerDefault() {
    CActorCharacter* launcher = ChoiceLauncherOf(GetSubject());
    SendAnswer([&](CNetCommandManager& m) { ChoiceMakeNoLaunch(m, launcher); });
}

// ------------------------------------------------------------ block

void CStatePlayerTeamUsePilingOnAITT::Decide() {
    CActorCharacter* piler = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakePilingOn(piler, ChoiceComputerPilesOn(piler) ? 1 : 0); });
}

void CStatePlayerTeamUsePilingOnHumanTT::AnswerDefault() {
    CActorCharacter* piler = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakePilingOn(piler, 0); });
}

void CStatePlayerTeamChangeBlockToMoveAITT::Decide() {
    CActorCharacter* character = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakeChangeBlockToMove(character, 0); });
}

void CStatePlayerTeamChangeBlockToMoveHumanTT::AnswerDefault() {
    CActorCharacter* character = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakeChangeBlockToMove(character, 0); });
}

namespace {

// The victims the attacker's multiple-block question offers (the choice's
// own list when the asking operation gave one).
std::vector<CActorCharacter*> MultiBlockVictimCandidates(const CStatePlayerTeamChoice& choice) {
    if (!choice.GetCandidates().empty()) return choice.GetCandidates();
    const CActorCharacter* attacker = choice.GetSubject();
    if (const auto* question = attacker != nullptr
                                   ? Sdk::DynamicCast<CStateCharacterChooseUseMultiBlock>(attacker->GetState(0))
                                   : nullptr)
        return question->GetCandidates();
    std::vector<CActorCharacter*> candidates;
    CStateCharacterChooseUseMultiBlock::CollectCandidates(attacker, candidates);
    return candidates;
}

} // namespace

void CStatePlayerTeamSelectMultiBlockVictimAI::Decide() {
    CActorCharacter* victim =
        CStateCharacterChooseUseMultiBlock::ChooseAutomatically(GetSubject(), MultiBlockVictimCandidates(*this));
    SendAnswer([&](CNetCommandManager& m) { m.MakeUseMultiBlock(victim); });
}

void CStatePlayerTeamSelectMultiBlockVictimHumanTT::AnswerDefault() {
    const std::vector<CActorCharacter*> candidates = MultiBlockVictimCandidates(*this);
    CActorCharacter* first = candidates.empty() ? nullptr : candidates.front();
    SendAnswer([&](CNetCommandManager& m) { m.MakeUseMultiBlock(first); });
}

// ------------------------------------------------------------ dice

void CStatePlayerTeamChooseOptionalSkillsAI::Decide() {
    CActorCharacter* character = GetSubject();
    const CActorTeam* team = GetTeam();
    const uint8_t side = static_cast<uint8_t>(team != nullptr ? team->GetIndex() : 0);
    SendAnswer([&](CNetCommandManager& m) { m.MakeOptionalSkillsDone(side, character); });
}

void CStatePlayerTeamChooseOptionalSkillsHumanTT::AnswerDefault() {
    CActorCharacter* character = GetSubject();
    const CActorTeam* team = GetTeam();
    const uint8_t side = static_cast<uint8_t>(team != nullptr ? team->GetIndex() : 0);
    SendAnswer([&](CNetCommandManager& m) { m.MakeOptionalSkillsDone(side, character); });
}

void CStatePlayerTeamChooseReRollSingleAITT::Decide() {
    CActorCharacter* character = GetSubject();
    const EChoiceReRollAnswer answer = ChoiceComputerReRollSingle(character);
    SendAnswer([&](CNetCommandManager& m) { ChoiceSendReRollAnswer(m, character, answer, 0); });
}

void CStatePlayerTeamChooseReRollSingleHumanTT::AnswerDefault() {
    CActorCharacter* character = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakeDiceChoice(character, 0); });
}

void CStatePlayerTeamChooseReRollBlockAITT::Decide() {
    CActorCharacter* character = GetSubject();
    uint8_t keep = 0;
    const EChoiceReRollAnswer answer = ChoiceComputerReRollBlock(character, GetTeam(), keep);
    SendAnswer([&](CNetCommandManager& m) { ChoiceSendReRollAnswer(m, character, answer, keep); });
}

void CStatePlayerTeamChooseReRollBlockHumanTT::AnswerDefault() {
    CActorCharacter* character = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakeNoReRoll(character); });
}

// ------------------------------------------------------------ traits

void CStatePlayerTeamRezavLust::AnswerVictim(CActorCharacter* victim) {
    CActorCharacter* vampire = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakeRezavLust(vampire, victim, 0); });
}

void CStatePlayerTeamRezavLust::Open() {
    CActorCharacter* vampire = GetSubject();
    m_bNoVampire = vampire == nullptr || vampire->GetCell() == nullptr;
    if (m_bNoVampire) {
        PopSelf();
        return;
    }
    std::vector<CActorCharacter*> thralls;
    for (CCell* cell : vampire->GetCell()->GetNeighbours()) {
        auto* occupant = CActorCharacter::OnCell(cell);
        if (CStateCharacterRezavLust::IsThrallNextTo(vampire, occupant)) thralls.push_back(occupant);
    }
    SetCandidates(std::move(thralls));
    if (GetCandidates().empty() && !IsRulesVersionAbove(2, 0, 0, 2)) AnswerVictim(nullptr);
}

void CStatePlayerTeamRezavLustHumanTT::Open() {
    CStatePlayerTeamRezavLust::Open();
    if (m_bNoVampire || IsAnswered()) return;
    if (GetCandidates().empty() && IsRulesVersionAbove(2, 0, 0, 2)) AnswerVictim(nullptr);
    else if (IsRulesVersionAbove(2, 0, 1, 0) && GetSubject()->GetStatus()->GetStatus() != STATUS_OK)
        AnswerVictim(nullptr);
}

void CStatePlayerTeamRezavLustAITT::Decide() {
    if (m_bNoVampire) return;
    AnswerVictim(ChoiceComputerRezavLustVictim(GetCandidates()));
}

void CStatePlayerTeamRezavLustHumanTT::AnswerDefault() {
    if (!m_bNoVampire) AnswerVictim(nullptr);
}

void CStatePlayerTeamAnimosityAITT::Decide() {
    CActorCharacter* character = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakeAnimosityTarget(character, nullptr); });
}

void CStatePlayerTeamAnimosityHumanTT::AnswerDefault() {
    CActorCharacter* character = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakeAnimosityTarget(character, nullptr); });
}

// ------------------------------------------------------------ heal

void CStatePlayerTeamChooseApothecaryResult::SetResults(const uint8_t first[2], const uint8_t second[2]) {
    for (int i = 0; i < 2; ++i) {
        m_aauResults[0][i] = first[i];
        m_aauResults[1][i] = second[i];
    }
}

void CStatePlayerTeamChooseApothecaryResult::Open() {
    ChoiceReadApothecaryResults(GetSubject(), *this);
}

void CStatePlayerTeamChooseApothecaryResult::AnswerResult(int index) {
    CActorCharacter* character = GetSubject();
    const uint8_t* result = GetResult(index);
    SendAnswer([&](CNetCommandManager& m) { m.MakeApothecaryChoice(character, result[0], result[1]); });
}

void CStatePlayerTeamChooseApothecaryResultAITT::Decide() {
    // The lower kind code; the first on a tie.
    AnswerResult(GetResult(1)[0] < GetResult(0)[0] ? 1 : 0);
}

void CStatePlayerTeamChooseApothecaryResultHumanTT::AnswerDefault() { AnswerResult(0); }

void CStatePlayerTeamNeedHealAITT::Decide() {
    CActorCharacter* character = GetSubject();
    const bool heal = ChoiceComputerHeals(character, GetTeam());
    SendAnswer([&](CNetCommandManager& m) { m.MakeHeal(character, heal ? 1 : 2, 0); });
}

void CStatePlayerTeamNeedHealHumanTT::AnswerDefault() {
    CActorCharacter* character = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakeHeal(character, 2, 0); });
}

void CStatePlayerTeamUseIgorAITT::Decide() {
    CActorCharacter* character = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakeUseIgor(character, 1); });
}

void CStatePlayerTeamUseIgorHumanTT::AnswerDefault() {
    CActorCharacter* character = GetSubject();
    SendAnswer([&](CNetCommandManager& m) { m.MakeUseIgor(character, 0); });
}

} // namespace KR
