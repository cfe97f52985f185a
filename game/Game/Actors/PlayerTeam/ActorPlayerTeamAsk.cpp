// The questions asked of a player team: controller flags, the choice of the
// choice state's class, and the asking operations.
#include <memory>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"

namespace KR {

namespace {

// The classes of one choice: the base, then the human, computer and
// network variants (null: the base), each either turn-based only or used
// in both flows.
struct SChoiceClasses {
    Sdk::StateFactory base;
    Sdk::StateFactory human;
    bool humanBothFlows;
    Sdk::StateFactory computer;
    bool computerBothFlows;
    Sdk::StateFactory network;
    bool networkBothFlows;
};

template <class T>
Sdk::CState* MakeChoiceState() {
    return Sdk::CStateMachine::CreateState<T>();
}

const SChoiceClasses& ChoiceClassesOf(CActorPlayerTeam::EChoice choice) {
    static const SChoiceClasses table[CActorPlayerTeam::CHOICE_COUNT] = {
        {&MakeChoiceState<CStatePlayerTeamPushCharacter>, &MakeChoiceState<CStatePlayerTeamPushCharacterHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamPushCharacterAITT>, false, nullptr, false},
        {&MakeChoiceState<CStatePlayerTeamPushSideStepCharacter>,
         &MakeChoiceState<CStatePlayerTeamPushSideStepCharacterHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamPushSideStepCharacterAITT>, false,
         &MakeChoiceState<CStatePlayerTeamPushSideStepCharacterNetTT>, false},
        {&MakeChoiceState<CStatePlayerTeamUseHailMary>, &MakeChoiceState<CStatePlayerTeamUseHailMaryHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamUseHailMaryAITT>, false, nullptr, false},
        {&MakeChoiceState<CStatePlayerTeamUsePilingOn>, &MakeChoiceState<CStatePlayerTeamUsePilingOnHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamUsePilingOnAITT>, false, nullptr, false},
        {&MakeChoiceState<CStatePlayerTeamChooseOptionalSkills>,
         &MakeChoiceState<CStatePlayerTeamChooseOptionalSkillsHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamChooseOptionalSkillsAI>, true,
         &MakeChoiceState<CStatePlayerTeamChooseOptionalSkillsNetTT>, false},
        {&MakeChoiceState<CStatePlayerTeamChooseReRollSingle>,
         &MakeChoiceState<CStatePlayerTeamChooseReRollSingleHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamChooseReRollSingleAITT>, false, nullptr, false},
        {&MakeChoiceState<CStatePlayerTeamChooseReRollBlock>, &MakeChoiceState<CStatePlayerTeamChooseReRollBlockHumanTT>,
         false, &MakeChoiceState<CStatePlayerTeamChooseReRollBlockAITT>, false,
         &MakeChoiceState<CStatePlayerTeamChooseReRollBlockNetTT>, false},
        {&MakeChoiceState<CStatePlayerTeamChangeBlockToMove>, &MakeChoiceState<CStatePlayerTeamChangeBlockToMoveHumanTT>,
         false, &MakeChoiceState<CStatePlayerTeamChangeBlockToMoveAITT>, false,
         &MakeChoiceState<CStatePlayerTeamChangeBlockToMoveNetTT>, false},
        {&MakeChoiceState<CStatePlayerTeamLaunchBall>, &MakeChoiceState<CStatePlayerTeamLaunchBallHuman>, true,
         &MakeChoiceState<CStatePlayerTeamLaunchBallAI>, true, &MakeChoiceState<CStatePlayerTeamLaunchBallNet>, true},
        {&MakeChoiceState<CStatePlayerTeamRezavLust>, &MakeChoiceState<CStatePlayerTeamRezavLustHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamRezavLustAITT>, false, &MakeChoiceState<CStatePlayerTeamRezavLustNetTT>, false},
        {&MakeChoiceState<CStatePlayerTeamAnimosity>, &MakeChoiceState<CStatePlayerTeamAnimosityHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamAnimosityAITT>, false, &MakeChoiceState<CStatePlayerTeamAnimosityNetTT>, false},
        {&MakeChoiceState<CStatePlayerTeamInterception>, &MakeChoiceState<CStatePlayerTeamInterceptionHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamInterceptionAITT>, false, nullptr, false},
        {&MakeChoiceState<CStatePlayerTeamPassBlock>, &MakeChoiceState<CStatePlayerTeamPassBlockHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamPassBlockAITT>, false, nullptr, false},
        {&MakeChoiceState<CStatePlayerTeamSelectMultiBlockVictim>,
         &MakeChoiceState<CStatePlayerTeamSelectMultiBlockVictimHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamSelectMultiBlockVictimAI>, true, nullptr, false},
        {&MakeChoiceState<CStatePlayerTeamChooseApothecaryResult>,
         &MakeChoiceState<CStatePlayerTeamChooseApothecaryResultHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamChooseApothecaryResultAITT>, false, nullptr, false},
        {&MakeChoiceState<CStatePlayerTeamNeedHeal>, &MakeChoiceState<CStatePlayerTeamNeedHealHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamNeedHealAITT>, false, nullptr, false},
        {&MakeChoiceState<CStatePlayerTeamUseIgor>, &MakeChoiceState<CStatePlayerTeamUseIgorHumanTT>, false,
         &MakeChoiceState<CStatePlayerTeamUseIgorAITT>, false, nullptr, false},
        {&MakeChoiceState<CStatePlayerTeamWaiting>, &MakeChoiceState<CStatePlayerTeamWaitingHuman>, true,
         &MakeChoiceState<CStatePlayerTeamWaitingAI>, true, nullptr, false},
    };
    return table[choice];
}

} // namespace

CActorTeam* CActorPlayerTeam::GetTeam() const {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return nullptr;
    for (size_t index = 0; index < 2; ++index) {
        CActorTeam* team = game->GetTeam(index);
        if (team != nullptr && team->GetPlayerTeam() == this) return team;
    }
    return nullptr;
}

uint32_t CActorPlayerTeam::GetControllerFlags() const {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr) return 0;
    uint32_t flags = match->IsRealTime() ? FLAG_REAL_TIME : FLAG_TURN_BASED;
    const CActorTeam* team = GetTeam();
    switch (team != nullptr ? team->GetPlayerKind() : -1) {
    case 0: flags |= FLAG_HUMAN; break;
    case 1: flags |= FLAG_COMPUTER; break;
    case 2: flags |= FLAG_NETWORK; break;
    case 3: flags |= FLAG_REPLAY; break;
    default: break;
    }
    return flags;
}

Sdk::StateFactory CActorPlayerTeam::SelectChoiceFactory(EChoice choice, uint32_t flags) {
    if (choice < 0 || choice >= CHOICE_COUNT) return nullptr;
    const bool realTime = (flags & FLAG_REAL_TIME) != 0;
    const bool turnBased = (flags & FLAG_TURN_BASED) != 0;
    if (!realTime && !turnBased) return nullptr;
    const SChoiceClasses& classes = ChoiceClassesOf(choice);
    auto variant = [&](Sdk::StateFactory factory, bool bothFlows) {
        if (factory != nullptr && (turnBased || bothFlows)) return factory;
        return classes.base;
    };
    if ((flags & FLAG_HUMAN) != 0) return variant(classes.human, classes.humanBothFlows);
    if ((flags & FLAG_COMPUTER) != 0) return variant(classes.computer, classes.computerBothFlows);
    if ((flags & FLAG_NETWORK) != 0) return variant(classes.network, classes.networkBothFlows);
    return classes.base;
}

bool CActorPlayerTeam::Ask(EChoice choice, bool deferred, bool immediate, CActorCharacter* subject) {
    const Sdk::StateFactory factory = SelectChoiceFactory(choice, GetControllerFlags());
    if (factory == nullptr) return false;
    auto build = [factory, subject]() -> Sdk::CState* {
        Sdk::CState* state = factory();
        if (auto* asked = dynamic_cast<CStatePlayerTeamChoice*>(state)) asked->SetSubject(subject);
        return state;
    };
    if (immediate) {
        Sdk::CState* state = build();
        if (state == nullptr) {
            SDK_LOG(GetLog()).Printf("Could not create the choice state %d", static_cast<int>(choice));
            return false;
        }
        return PushState(state);
    }
    return PostCall(
        [build](Sdk::CStateMachine* machine) {
            Sdk::CState* state = build();
            return state != nullptr && machine->PushState(state);
        },
        deferred);
}

bool CActorPlayerTeam::AskPushCharacter(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_PUSH_CHARACTER, deferred, false, subject);
}
bool CActorPlayerTeam::AskPushSideStepCharacter(CActorCharacter* subject) {
    return Ask(CHOICE_PUSH_SIDE_STEP_CHARACTER, false, true, subject);
}
bool CActorPlayerTeam::AskUseHailMary(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_USE_HAIL_MARY, deferred, false, subject);
}
bool CActorPlayerTeam::AskUsePilingOn(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_USE_PILING_ON, deferred, false, subject);
}
bool CActorPlayerTeam::AskChooseOptionalSkills(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_CHOOSE_OPTIONAL_SKILLS, deferred, false, subject);
}
bool CActorPlayerTeam::AskChooseReRollSingle(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_CHOOSE_REROLL_SINGLE, deferred, false, subject);
}
bool CActorPlayerTeam::AskChooseReRollBlock(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_CHOOSE_REROLL_BLOCK, deferred, false, subject);
}
bool CActorPlayerTeam::AskChangeBlockToMove(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_CHANGE_BLOCK_TO_MOVE, deferred, false, subject);
}
bool CActorPlayerTeam::AskLaunchBall(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_LAUNCH_BALL, deferred, false, subject);
}
bool CActorPlayerTeam::AskRezavLust(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_REZAV_LUST, deferred, false, subject);
}
bool CActorPlayerTeam::AskAnimosity(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_ANIMOSITY, deferred, false, subject);
}
bool CActorPlayerTeam::AskInterception(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_INTERCEPTION, deferred, false, subject);
}
bool CActorPlayerTeam::AskPassBlock(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_PASS_BLOCK, deferred, false, subject);
}
bool CActorPlayerTeam::AskSelectMultiBlockVictim(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_SELECT_MULTI_BLOCK_VICTIM, deferred, false, subject);
}
bool CActorPlayerTeam::AskChooseApothecaryResult(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_CHOOSE_APOTHECARY_RESULT, deferred, false, subject);
}
bool CActorPlayerTeam::AskNeedHeal(bool deferred, CActorCharacter* subject) {
    return Ask(CHOICE_NEED_HEAL, deferred, false, subject);
}
bool CActorPlayerTeam::AskUseIgor(CActorCharacter* subject) {
    return Ask(CHOICE_USE_IGOR, false, true, subject);
}
bool CActorPlayerTeam::PushWaiting(bool deferred) {
    return Ask(CHOICE_WAITING, deferred, false, nullptr);
}

} // namespace KR
