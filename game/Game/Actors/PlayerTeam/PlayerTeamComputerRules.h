#pragma once
// What the choice states of the player teams read of the match, and the
// computer's decision rules of the turn-based flow.

#include <cstdint>
#include <vector>

namespace Sdk {
class CClassDesc;
}

namespace KR {

class CActorCharacter;
class CActorMatch;
class CActorTeam;
class CNetCommandManager;
class CStatePlayerTeamChooseApothecaryResult;

// Scenario hooks that stop the decision timers, and the one that asks a
// human no optional-skills question.
constexpr int kHookDisableTimeBlock = 27;
constexpr int kHookDisableTimeReroll = 28;
constexpr int kHookDisableTimeWaitHeal = 51;
constexpr int kHookDisableOptionalSkills = 24;

// The decision time of a human side (ms) and whether a turnover has already
// been recorded for the turn.
int32_t ChoiceDecisionTime(const CActorMatch& match, const CActorTeam* team);
bool ChoiceTurnoverRecorded(const CActorMatch& match);

// The character states that ask the heal and Igor questions.
const Sdk::CClassDesc* ChoiceHealWaitClass();
const Sdk::CClassDesc* ChoiceIgorWaitClass();

// The answers to a re-roll question.
enum EChoiceReRollAnswer : int {
    CHOICE_REROLL_ACCEPT,  // 19: keep the result (value 0, or the kept die)
    CHOICE_REROLL_TEAM,    // 20: a team re-roll
    CHOICE_REROLL_SKILL,   // 21: the re-roll skill (Pro)
    CHOICE_REROLL_DECLINE, // 22: leave the block die to the other side
};
void ChoiceSendReRollAnswer(CNetCommandManager& commands, CActorCharacter* character, EChoiceReRollAnswer answer,
                            uint8_t keep);

// The character is on the pitch and may still act this turn.
bool ChoiceCanStillAct(const CActorCharacter* character);
// The computer's team re-roll judgement (block: the block variant). Refuses
// outside the turn-based match and for a side the computer does not play.
bool ChoiceComputerApprovesTeamReRoll(const CActorCharacter* character, bool block);
// The computer's answer to a single re-roll question.
EChoiceReRollAnswer ChoiceComputerReRollSingle(const CActorCharacter* character);
// The computer's answer to a block re-roll question for the deciding team;
// keep receives the die to keep.
EChoiceReRollAnswer ChoiceComputerReRollBlock(const CActorCharacter* character, const CActorTeam* deciding,
                                              uint8_t& keep);
// The computer's piling-on judgement.
bool ChoiceComputerPilesOn(const CActorCharacter* piler);
// The first candidate that does not carry the ball, else the last; null
// without candidates.
CActorCharacter* ChoiceComputerRezavLustVictim(const std::vector<CActorCharacter*>& candidates);
// The computer heals the character with the apothecary.
bool ChoiceComputerHeals(const CActorCharacter* character, const CActorTeam* team);
// Copies the first and the apothecary's results of the character's heal
// wait into the choice state.
void ChoiceReadApothecaryResults(const CActorCharacter* character, CStatePlayerTeamChooseApothecaryResult& state);

} // namespace KR
