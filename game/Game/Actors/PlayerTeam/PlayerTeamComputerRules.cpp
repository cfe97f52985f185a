// The computer's decision rules of the turn-based flow and what the choice
// states read of the match.
#include "game/Game/Actors/PlayerTeam/PlayerTeamComputerRules.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterBallChain.h"
#include "game/Game/Actors/Character/StateCharacterPush.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Skills.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

namespace {

constexpr int kHookForcingFouledInjured = 49;
constexpr int32_t kComputerRulesController = 1;

bool RulesCarriesBall(const CActorCharacter* character) {
    return character != nullptr && CActorBall::IsCarrier(character);
}

// The character carries the ball or acts on the ball carrier.
bool RulesBallInvolved(const CActorCharacter* character) {
    return RulesCarriesBall(character) || RulesCarriesBall(character->GetTargetCharacter());
}

bool RulesHasSkill(const CActorCharacter* character, int32_t skill) {
    const CSkillsManager* skills = character != nullptr ? character->GetSkills() : nullptr;
    return skills != nullptr && skills->HasSkill(skill);
}

// Characters of the team that can still act, and of the team in all.
void RulesCountActors(const CActorTeam& team, int& able, int& total) {
    able = 0;
    total = 0;
    for (const CActorCharacter* character : team.GetCharacters()) {
        if (character == nullptr) continue;
        ++total;
        if (ChoiceCanStillAct(character)) ++able;
    }
}

CStateCharacterThrowDice* RulesDiceStateOf(const CActorCharacter* character) {
    return character != nullptr ? Sdk::DynamicCast<CStateCharacterThrowDice>(character->GetState(0)) : nullptr;
}

// ---- what the rules read of the match, the team and the dice state
int32_t RulesTurnsLeft(const CActorMatch& match) { return match.GetTurnCount() - match.GetTurnNumber(); }
bool RulesCanUseApothecary(const CActorTeam& team, const CActorCharacter* character) {
    return team.CanUseApothecary(character);
}
bool RulesIsShadowingThrow(CStateCharacterThrowDice& dice) { return dice.GetKind() == DICE_SHADOWING; }
bool RulesIsBallThrow(CStateCharacterThrowDice& dice) {
    return dice.GetKind() == DICE_LAUNCHBALL || dice.GetKind() == DICE_CATCHBALL;
}
bool RulesCanUseTeamReroll(CStateCharacterThrowDice& dice) { return dice.CanUseTeamReroll(); }
bool RulesCanUsePro(CStateCharacterThrowDice& dice) { return dice.CanUsePro(); }
// The die the deciding side keeps: the block throw's automatic choice for
// the side that chooses (the best for the attacker, the worst for the
// defender).
uint8_t RulesBestBlockDie(CStateCharacterThrowDice& dice) { return dice.GetResultDieIndex(); }
// The blocker's rating of the throw's best die for it: 0 attacker down,
// 1 both down, 2 any other face.
int RulesRateBlockDie(CStateCharacterThrowDice& dice, uint8_t /*die*/) {
    auto* block = Sdk::DynamicCast<CStateCharacterThrowDiceBlock>(&dice);
    const int face = block != nullptr ? block->GetFace(block->GetBestDieIndex()) : -1;
    return face == 0 ? 0 : face == 1 ? 1 : 2;
}
// The team index of the side that chooses the block die.
int RulesBlockDieChooser(const CActorCharacter& blocker) {
    const auto* block = Sdk::DynamicCast<CStateCharacterThrowDiceBlock>(blocker.GetState(0));
    const CActorCharacter* chooser = block != nullptr ? block->GetChooser() : &blocker;
    return chooser != nullptr && chooser->GetTeam() != nullptr ? chooser->GetTeam()->GetIndex() : -1;
}

} // namespace

// The match's decision time of the team; -1 (no timer) while the match's
// set-up gave none: a human decision then waits for its box.
int32_t ChoiceDecisionTime(const CActorMatch& match, const CActorTeam* team) { return match.GetDecisionTime(team); }

bool ChoiceTurnoverRecorded(const CActorMatch& match) { return match.GetTurnoverTeam() >= 0; }

const Sdk::CClassDesc* ChoiceHealWaitClass() { return &CStateCharacterWaitHeal::GetClassDesc(); }
const Sdk::CClassDesc* ChoiceIgorWaitClass() { return &CStateCharacterWaitIgor::GetClassDesc(); }

void ChoiceSendReRollAnswer(CNetCommandManager& commands, CActorCharacter* character, EChoiceReRollAnswer answer,
                            uint8_t keep) {
    switch (answer) {
    case CHOICE_REROLL_TEAM: commands.MakeTeamReRoll(character); break;
    case CHOICE_REROLL_SKILL: commands.MakeSkillReRoll(character); break;
    case CHOICE_REROLL_DECLINE: commands.MakeNoReRoll(character); break;
    case CHOICE_REROLL_ACCEPT:
    default: commands.MakeDiceChoice(character, keep); break;
    }
}

bool ChoiceCanStillAct(const CActorCharacter* character) {
    if (character == nullptr || character->GetZone() != 0 || character->GetCell() == nullptr) return false;
    const int32_t status = character->GetStatus()->GetStatus();
    if (status != STATUS_OK && status != STATUS_KNOCKED_DOWN) return false;
    return character->GetHasMoved() == 0;
}

bool ChoiceComputerApprovesTeamReRoll(const CActorCharacter* character, bool block) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    const CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    if (match == nullptr || !match->IsTurnBased() || team == nullptr) return false;
    if (team->GetPlayerKind() != kComputerRulesController) return false;
    if (RulesBallInvolved(character)) return true;
    if (!block && RulesHasSkill(character, SKILL_LONER)) return false;
    const int32_t turnsLeft = RulesTurnsLeft(*match);
    if (block && team->GetReRolls() < turnsLeft) return RulesCarriesBall(character->GetTargetCharacter());
    int able = 0, total = 0;
    RulesCountActors(*team, able, total);
    return 2 * able >= total || team->GetReRolls() >= turnsLeft;
}

EChoiceReRollAnswer ChoiceComputerReRollSingle(const CActorCharacter* character) {
    CStateCharacterThrowDice* dice = RulesDiceStateOf(character);
    if (dice == nullptr || RulesIsShadowingThrow(*dice)) return CHOICE_REROLL_ACCEPT;
    const bool team = RulesCanUseTeamReroll(*dice);
    const bool skill = RulesCanUsePro(*dice);
    if (team && !skill) return ChoiceComputerApprovesTeamReRoll(character, false) ? CHOICE_REROLL_TEAM
                                                                                  : CHOICE_REROLL_ACCEPT;
    if (!team && skill) return CHOICE_REROLL_SKILL;
    if (!team && !skill) return CHOICE_REROLL_ACCEPT;
    int able = 0, total = 0;
    if (const CActorTeam* own = character->GetTeam()) RulesCountActors(*own, able, total);
    const bool ballThrow = RulesIsBallThrow(*dice);
    if (ChoiceComputerApprovesTeamReRoll(character, false) && (ballThrow || 3 * able >= total))
        return CHOICE_REROLL_TEAM;
    return CHOICE_REROLL_SKILL;
}

EChoiceReRollAnswer ChoiceComputerReRollBlock(const CActorCharacter* character, const CActorTeam* deciding,
                                              uint8_t& keep) {
    CStateCharacterThrowDice* dice = RulesDiceStateOf(character);
    keep = 0;
    if (dice == nullptr || deciding == nullptr) return CHOICE_REROLL_ACCEPT;
    keep = RulesBestBlockDie(*dice);
    const int rating = RulesRateBlockDie(*dice, keep);
    const bool bad = rating == 0 || (rating == 1 && !RulesHasSkill(character, 30));
    const bool blockerSide = character->GetTeam() == deciding;
    const bool team = RulesCanUseTeamReroll(*dice);
    const bool skill = RulesCanUsePro(*dice);
    if (blockerSide && bad && (team || skill)) {
        const bool approves = ChoiceComputerApprovesTeamReRoll(character, true);
        if (team && skill) {
            int able = 0, total = 0;
            RulesCountActors(*deciding, able, total);
            const bool targetCarries = RulesCarriesBall(character->GetTargetCharacter());
            return approves && (targetCarries || 3 * able >= total) ? CHOICE_REROLL_TEAM : CHOICE_REROLL_SKILL;
        }
        if (team && approves) return CHOICE_REROLL_TEAM;
        if (skill) return CHOICE_REROLL_SKILL;
    }
    if (RulesBlockDieChooser(*character) == deciding->GetIndex()) return CHOICE_REROLL_ACCEPT;
    return CHOICE_REROLL_DECLINE;
}

bool ChoiceComputerPilesOn(const CActorCharacter* piler) {
    // The piling-on judgement against the piler's victim (its action target).
    return piler != nullptr && AIDecidePilingOn(piler, piler->GetActionTarget());
}

CActorCharacter* ChoiceComputerRezavLustVictim(const std::vector<CActorCharacter*>& candidates) {
    for (CActorCharacter* candidate : candidates)
        if (!RulesCarriesBall(candidate)) return candidate;
    return candidates.empty() ? nullptr : candidates.back();
}

bool ChoiceComputerHeals(const CActorCharacter* character, const CActorTeam* team) {
    if (character == nullptr || team == nullptr || !RulesCanUseApothecary(*team, character)) return false;
    if (character->GetStatus()->GetStatus() == STATUS_DEAD) {
        const CActorGame* game = CActorGame::GetCurrent();
        return !(game != nullptr && game->IsScenarioHookActive(kHookForcingFouledInjured));
    }
    return true;
}

void ChoiceReadApothecaryResults(const CActorCharacter* character, CStatePlayerTeamChooseApothecaryResult& state) {
    const auto* wait = character != nullptr ? Sdk::DynamicCast<CStateCharacterWaitHeal>(character->GetState(0)) : nullptr;
    if (wait == nullptr) return;
    const uint8_t first[2] = {wait->GetFirstResult().uEntry, wait->GetFirstResult().uSubEntry};
    const uint8_t second[2] = {wait->GetApothecaryResult().uEntry, wait->GetApothecaryResult().uSubEntry};
    state.SetResults(first, second);
}

} // namespace KR
