// The command makers of KR::CNetCommandManager: one per command type, each
// packing its arguments into a record of the turn being made.
#include <algorithm>

#include "Sdk/Utility/Time.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Replay/ReplayManager.h"
#include "game/Net/NetCommandManager.h"
#include "platform/Cursor.h"

namespace KR {

namespace {

constexpr uint8_t kNone = CNetCommand::kNone;

uint8_t TeamByteOf(const CActorCharacter* character) {
    const int team = character->GetTeamIndex();
    return team < 0 ? kNone : static_cast<uint8_t>(team);
}

void PutCharacter(CNetCommand& record, size_t at, const CActorCharacter* character) {
    if (character == nullptr) {
        record.SetByte(at, kNone);
        record.SetByte(at + 1, kNone);
        return;
    }
    record.SetByte(at, TeamByteOf(character));
    record.SetByte(at + 1, character->GetNumber());
}

void PutCell(CNetCommand& record, size_t at, const CCell* cell) {
    record.SetByte(at, cell != nullptr ? cell->GetX() : kNone);
    record.SetByte(at + 1, cell != nullptr ? cell->GetY() : kNone);
}

} // namespace

// A record of one character argument at +4/+5, refusing a null character.
#define KR_MAKE_CHARACTER_ONLY(Name, Type)                                  \
    bool CNetCommandManager::Name(const CActorCharacter* character) {       \
        if (character == nullptr) return false;                             \
        if (CNetCommand* record = MakeCommand(Type)) PutCharacter(*record, 4, character); \
        return true;                                                        \
    }

// A record of a character at +4/+5 and a byte at +6, refusing a null character.
#define KR_MAKE_CHARACTER_BYTE(Name, Type)                                        \
    bool CNetCommandManager::Name(const CActorCharacter* character, uint8_t value) { \
        if (character == nullptr) return false;                                   \
        if (CNetCommand* record = MakeCommand(Type)) {                            \
            PutCharacter(*record, 4, character);                                  \
            record->SetByte(6, value);                                            \
        }                                                                         \
        return true;                                                              \
    }

// A record of one byte at +4.
#define KR_MAKE_BYTE(Name, Type)                                     \
    bool CNetCommandManager::Name(uint8_t value) {                   \
        if (CNetCommand* record = MakeCommand(Type)) record->SetByte(4, value); \
        return true;                                                 \
    }

// A record of one 32-bit value at +4.
#define KR_MAKE_WORD(Name, Type)                                      \
    bool CNetCommandManager::Name(int32_t value) {                    \
        if (CNetCommand* record = MakeCommand(Type)) record->SetInt32(4, value); \
        return true;                                                  \
    }

bool CNetCommandManager::MakeRacesList(int32_t value, int32_t /*ignored*/, const std::vector<int32_t>& races) {
    if (CNetCommand* record = MakeCommand(NetCmdRacesList)) {
        uint32_t mask = 0;
        for (const int32_t race : races)
            if (race >= 1 && race <= 31) mask |= 1u << (race - 1);
        record->SetInt32(4, value);
        record->SetUInt32(8, mask);
    }
    return true;
}

KR_MAKE_WORD(MakeMatchLoadNextState, NetCmdMatchLoadNextState)

bool CNetCommandManager::MakeTeamOwner(uint64_t identifier, int32_t /*ignored*/, uint8_t team) {
    if (CNetCommand* record = MakeCommand(NetCmdTeamOwner)) {
        record->SetUInt32(4, static_cast<uint32_t>(identifier));
        record->SetByte(8, team);
    }
    return true;
}

bool CNetCommandManager::MakeRandomize(uint32_t value) {
    if (CNetCommand* record = MakeCommand(NetCmdRandomize)) record->SetUInt32(4, value);
    return true;
}

KR_MAKE_BYTE(MakeStadiumChoice, NetCmdStadiumChoice)
KR_MAKE_BYTE(MakeTossChoiceResult, NetCmdTossChoiceResult)
KR_MAKE_BYTE(MakeTossChoiceRole, NetCmdTossChoiceRole)

bool CNetCommandManager::MakePlaceCharacter(const CActorCharacter* character, const CCell* cell) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdPlaceCharacter)) {
        PutCharacter(*record, 4, character);
        PutCell(*record, 6, cell);
    }
    return true;
}

bool CNetCommandManager::MakePlacementEnd() {
    MakeCommand(NetCmdPlacementEnd);
    return true;
}

bool CNetCommandManager::MakeKickOffTarget(const CCell* cell) {
    if (CNetCommand* record = MakeCommand(NetCmdKickOffTarget)) PutCell(*record, 4, cell);
    return true;
}

bool CNetCommandManager::MakeKickOffReturn(const CActorCharacter* character, const CCell* cell) {
    if (character == nullptr || cell == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdKickOffReturn)) {
        PutCharacter(*record, 4, character);
        PutCell(*record, 6, cell);
    }
    return true;
}

KR_MAKE_CHARACTER_ONLY(MakeInterceptor, NetCmdInterceptor)

bool CNetCommandManager::MakePassBlockEnd(const CActorTeam* team) {
    if (team == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdPassBlockEnd)) record->SetByte(4, static_cast<uint8_t>(team->GetIndex()));
    return true;
}

KR_MAKE_WORD(MakeValidateExplain, NetCmdValidateExplain)
KR_MAKE_CHARACTER_ONLY(MakeReplaceCharacterUnderBall, NetCmdReplaceCharacterUnderBall)
KR_MAKE_CHARACTER_ONLY(MakeTouchbackCharacter, NetCmdTouchbackCharacter)

bool CNetCommandManager::MakeEndTurn(int32_t teamIndex, uint8_t value) {
    if (teamIndex == -1) return false;
    if (CNetCommand* record = MakeCommand(NetCmdEndTurn)) {
        record->SetByte(4, static_cast<uint8_t>(teamIndex));
        record->SetByte(5, value);
    }
    return true;
}

bool CNetCommandManager::MakeEndTurnForTeam(const CActorTeam* team, uint8_t value) {
    if (team == nullptr || team->GetIndex() == -1) return false;
    return MakeEndTurn(team->GetIndex(), value);
}

KR_MAKE_BYTE(MakePause, NetCmdPause)
KR_MAKE_CHARACTER_BYTE(MakeDiceChoice, NetCmdDiceChoice)
KR_MAKE_CHARACTER_ONLY(MakeTeamReRoll, NetCmdTeamReRoll)
KR_MAKE_CHARACTER_ONLY(MakeSkillReRoll, NetCmdSkillReRoll)
KR_MAKE_CHARACTER_ONLY(MakeNoReRoll, NetCmdNoReRoll)

bool CNetCommandManager::MakeApothecaryChoice(const CActorCharacter* character, uint8_t a, uint8_t b) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdApothecaryChoice)) {
        PutCharacter(*record, 4, character);
        record->SetByte(6, a);
        record->SetByte(7, b);
    }
    return true;
}

bool CNetCommandManager::MakeMoveTo(const CActorCharacter* character, const CCell* cell) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdMoveTo)) {
        PutCharacter(*record, 4, character);
        PutCell(*record, 6, cell);
    }
    return true;
}

bool CNetCommandManager::MakePathCell(const CActorCharacter* character, const CCell* cell, uint8_t index,
                                      int32_t followUp) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdPathCell)) {
        PutCharacter(*record, 4, character);
        record->SetByte(6, index);
        record->SetInt32(8, followUp);
        PutCell(*record, 12, cell);
    }
    return true;
}

bool CNetCommandManager::MakeActionOnTarget(const CActorCharacter* character, const CActorCharacter* target,
                                            uint8_t action, const CCell* cell, uint8_t value) {
    if (character == nullptr || target == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdActionOnTarget)) {
        PutCharacter(*record, 4, character);
        PutCharacter(*record, 6, target);
        PutCell(*record, 8, cell);
        record->SetByte(10, action);
        record->SetByte(11, value);
        const CActorTeam* team = character->GetTeam();
        record->SetByte(12, team != nullptr && team->GetLeaderCharacter() == character ? 1 : 0);
    }
    return true;
}

bool CNetCommandManager::MakeActionOnTeamMate(const CActorCharacter* character, const CActorCharacter* mate) {
    if (character == nullptr || mate == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdActionOnTeamMate)) {
        PutCharacter(*record, 4, character);
        PutCharacter(*record, 6, mate);
    }
    return true;
}

bool CNetCommandManager::MakeHeal(const CActorCharacter* character, uint8_t a, uint8_t b) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdHeal)) {
        PutCharacter(*record, 4, character);
        record->SetByte(6, a);
        record->SetByte(7, b);
    }
    return true;
}

bool CNetCommandManager::MakeActionOnCell(const CActorCharacter* character, const CCell* cell, uint8_t a, uint8_t b) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdActionOnCell)) {
        PutCharacter(*record, 4, character);
        PutCell(*record, 6, cell);
        record->SetByte(8, a);
        record->SetByte(9, b);
    }
    return true;
}

bool CNetCommandManager::MakeGoingForIt(const CActorCharacter* character) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdGoingForIt)) PutCharacter(*record, 4, character);
    CStateMsgCharacterGoingForIt message;
    message.SetCharacter(const_cast<CActorCharacter*>(character));
    ToGame(message);
    return true;
}

KR_MAKE_CHARACTER_ONLY(MakeReRollToggle, NetCmdReRollToggle)
KR_MAKE_CHARACTER_BYTE(MakeSetActiveCharacter, NetCmdSetActiveCharacter)

bool CNetCommandManager::MakeBlitz(const CActorCharacter* character) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdBlitz)) PutCharacter(*record, 4, character);
    CStateMsgCharacterBlitzLaunched message;
    message.SetCharacter(const_cast<CActorCharacter*>(character));
    ToGame(message);
    return true;
}

KR_MAKE_CHARACTER_BYTE(MakePilingOn, NetCmdPilingOn)
KR_MAKE_CHARACTER_BYTE(MakeHailMary, NetCmdHailMary)

bool CNetCommandManager::MakeChainAction(uint8_t teamIndex, uint8_t value) {
    if (CNetCommand* record = MakeCommand(NetCmdChainAction)) {
        record->SetByte(4, teamIndex);
        record->SetByte(5, value);
    }
    return true;
}

bool CNetCommandManager::MakeSpell(uint8_t teamIndex, const CActorCharacter* target, const CCell* cell,
                                   uint8_t value) {
    CNetCommand* record = MakeCommand(NetCmdSpell);
    if (record == nullptr) return true;
    record->SetByte(4, teamIndex);
    if (target != nullptr) {
        PutCharacter(*record, 5, target);
        if (target->GetCell() != nullptr) cell = target->GetCell();
    } else {
        record->SetByte(5, 0);
        record->SetByte(6, kNone);
    }
    PutCell(*record, 7, cell);
    record->SetByte(9, value);
    CStateMsgSpellCast message(teamIndex);
    ToGame(message);
    return true;
}

KR_MAKE_CHARACTER_BYTE(MakeBribery, NetCmdBribery)

bool CNetCommandManager::MakeTeamPause(uint8_t teamIndex, uint8_t flag) {
    if (CNetCommand* record = MakeCommand(NetCmdTeamPause)) {
        record->SetByte(4, teamIndex);
        record->SetByte(5, flag);
    }
    return true;
}

KR_MAKE_BYTE(MakeFollowPushed, NetCmdFollowPushed)

bool CNetCommandManager::MakePushDestination(const CActorCharacter* character, const CCell* cell, uint8_t a,
                                             uint8_t b) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdPushDestination)) {
        PutCharacter(*record, 4, character);
        PutCell(*record, 6, cell);
        record->SetByte(8, a);
        record->SetByte(9, b);
    }
    return true;
}

bool CNetCommandManager::MakeCellPair(const CActorCharacter* character, const CCell* first, const CCell* second) {
    // Nothing to send for no character, and nothing made: the caller learns it.
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdCellPair)) {
        PutCharacter(*record, 4, character);
        PutCell(*record, 6, first);
        PutCell(*record, 8, second);
    }
    return true;
}

KR_MAKE_BYTE(MakeUseJumpUp, NetCmdUseJumpUp)
KR_MAKE_BYTE(MakeUseDumpOff, NetCmdUseDumpOff)

bool CNetCommandManager::MakeUseShadowing(uint8_t value, const CActorCharacter* character) {
    if (CNetCommand* record = MakeCommand(NetCmdUseShadowing)) {
        record->SetByte(4, value);
        PutCharacter(*record, 5, character); // none: 255/255
    }
    return true;
}

KR_MAKE_BYTE(MakeUseTentacles, NetCmdUseTentacles)

bool CNetCommandManager::MakeUseMultiBlock(const CActorCharacter* character) {
    if (CNetCommand* record = MakeCommand(NetCmdUseMultiBlock)) {
        if (character != nullptr) {
            record->SetByte(4, 1);
            PutCharacter(*record, 5, character);
        }
    }
    return true;
}

KR_MAKE_CHARACTER_BYTE(MakeSecondMultiBlock, NetCmdSecondMultiBlock)
KR_MAKE_CHARACTER_BYTE(MakeDivingTackle, NetCmdDivingTackle)

// Team as a 32-bit word at +4, number at +8, value at +9.
static bool MakeWideCharacterCommand(CNetCommandManager& manager, int32_t type, const CActorCharacter* character,
                                     uint8_t value) {
    if (character == nullptr) return false;
    if (CNetCommand* record = manager.MakeCommand(type)) {
        record->SetInt32(4, character->GetTeamIndex() < 0 ? kNone : character->GetTeamIndex());
        record->SetByte(8, character->GetNumber());
        record->SetByte(9, value);
    }
    return true;
}

bool CNetCommandManager::MakeUseWrestle(const CActorCharacter* character, uint8_t value) {
    return MakeWideCharacterCommand(*this, NetCmdUseWrestle, character, value);
}

bool CNetCommandManager::MakeUseStab(const CActorCharacter* character, uint8_t value) {
    return MakeWideCharacterCommand(*this, NetCmdUseStab, character, value);
}

bool CNetCommandManager::MakePrematureEndOfMatch(int32_t value, uint8_t other) {
    CNetCommand* record = MakeCommand(NetCmdPrematureEndOfMatch);
    if (record != nullptr) {
        record->SetInt32(4, value);
        record->SetByte(8, other);
        // A live stream carries no turn of this machine: end at once.
        if (const CReplayManager* replay = GetReplayManager(); replay != nullptr && replay->IsLive())
            ExecuteCommand(record, 0);
    }
    return true;
}

bool CNetCommandManager::MakeAITeamMode(uint8_t teamIndex, uint8_t value) {
    if (CNetCommand* record = MakeCommand(NetCmdAITeamMode)) {
        record->SetByte(4, teamIndex);
        record->SetByte(5, value);
    }
    return true;
}

bool CNetCommandManager::MakeAIRoleValue(const CActorCharacter* character, uint8_t selector, uint8_t value) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdAIRoleValue)) {
        PutCharacter(*record, 4, character);
        record->SetByte(6, selector);
        record->SetByte(7, value);
    }
    CStateMsgCharacterRoleChanged message(value);
    message.SetCharacter(const_cast<CActorCharacter*>(character));
    ToGame(message);
    return true;
}

bool CNetCommandManager::MakeAIRole(const CActorCharacter* character, uint8_t role, uint8_t value) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdAIRole)) {
        PutCharacter(*record, 4, character);
        record->SetByte(6, role);
        record->SetByte(7, value);
    }
    // Role 12 is announced when the command executes, on every machine.
    return true;
}

bool CNetCommandManager::MakeAIRoleType(const CActorCharacter* character, int32_t kind) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdAIRoleType)) {
        PutCharacter(*record, 4, character);
        record->SetInt32(8, kind);
    }
    CStateMsgCharacterRoleTypeChanged message(kind);
    message.SetCharacter(const_cast<CActorCharacter*>(character));
    ToGame(message);
    return true;
}

bool CNetCommandManager::MakeNetSettings(uint32_t duration, uint32_t resend, uint32_t percentage) {
    if (CNetCommand* record = MakeCommand(NetCmdNetSettings)) {
        record->SetUInt32(4, duration);
        record->SetUInt32(8, resend);
        record->SetByte(12, static_cast<uint8_t>(std::min<uint32_t>(percentage, 100)));
    }
    return true;
}

bool CNetCommandManager::MakeNetSettingsOrCurrent(int32_t duration, int32_t resend, int32_t percentage) {
    if (duration < 0) duration = static_cast<int32_t>(GetTurnDuration());
    if (resend < 0) resend = static_cast<int32_t>(GetResendDuration());
    if (percentage < 0) percentage = static_cast<int32_t>(GetLossFraction() * 100.0f);
    return MakeNetSettings(static_cast<uint32_t>(duration), static_cast<uint32_t>(resend),
                           static_cast<uint32_t>(percentage));
}

bool CNetCommandManager::MakePreMatchRaceChoice(int32_t a, int32_t b) {
    if (CNetCommand* record = MakeCommand(NetCmdPreMatchRaceChoice)) {
        record->SetInt32(4, a);
        record->SetInt32(8, b);
    }
    return true;
}

bool CNetCommandManager::MakePreMatchTeamChoice(uint16_t a, uint8_t b, int32_t c, int32_t d) {
    if (CNetCommand* record = MakeCommand(NetCmdPreMatchTeamChoice)) {
        record->SetUInt16(4, a);
        record->SetByte(6, b);
        record->SetInt32(8, c);
        record->SetInt32(12, d);
    }
    return true;
}

KR_MAKE_BYTE(MakePreMatchTeamChoiceNotFound, NetCmdPreMatchTeamChoiceNotFound)

bool CNetCommandManager::MakePreMatchPlayerReady(uint8_t a, int32_t b) {
    if (CNetCommand* record = MakeCommand(NetCmdPreMatchPlayerReady)) {
        record->SetByte(4, a);
        record->SetInt32(8, b);
    }
    return true;
}

KR_MAKE_WORD(MakePreMatchLaunchMatch, NetCmdPreMatchLaunchMatch)

bool CNetCommandManager::MakePreMatchSetTraining(uint8_t a, uint8_t b, uint8_t c, float d, uint8_t e) {
    if (CNetCommand* record = MakeCommand(NetCmdPreMatchSetTraining)) {
        record->SetByte(4, a);
        record->SetByte(5, b);
        record->SetByte(6, c);
        record->SetFloat(8, d);
        record->SetByte(12, e);
    }
    return true;
}

bool CNetCommandManager::MakePreMatchAddRecruitedPlayer(uint8_t a, int32_t b, uint8_t c, uint16_t d) {
    if (CNetCommand* record = MakeCommand(NetCmdPreMatchAddRecruitedPlayer)) {
        record->SetByte(4, a);
        record->SetInt32(8, b);
        record->SetByte(12, c);
        record->SetUInt16(14, d);
    }
    return true;
}

KR_MAKE_BYTE(MakePreMatchRecruitmentsOver, NetCmdPreMatchRecruitmentsOver)

bool CNetCommandManager::MakePreMatchAddPlayerInducement(uint8_t a, int32_t b, int32_t c) {
    if (CNetCommand* record = MakeCommand(NetCmdPreMatchAddPlayerInducement)) {
        record->SetByte(4, a);
        record->SetInt32(8, b);
        record->SetInt32(12, c);
    }
    return true;
}

bool CNetCommandManager::MakePreMatchAddTeamInducement(uint8_t a, int32_t b) {
    if (CNetCommand* record = MakeCommand(NetCmdPreMatchAddTeamInducement)) {
        record->SetByte(4, a);
        record->SetInt32(8, b);
    }
    return true;
}

KR_MAKE_BYTE(MakePreMatchInducementsOver, NetCmdPreMatchInducementsOver)
KR_MAKE_BYTE(MakePreMatchInducementsResultsOver, NetCmdPreMatchInducementsResultsOver)

bool CNetCommandManager::MakePreMatchPettyCashTeamChoice(uint8_t a, int32_t b) {
    if (CNetCommand* record = MakeCommand(NetCmdPreMatchPettyCashTeamChoice)) {
        record->SetByte(4, a);
        record->SetInt32(8, b);
    }
    return true;
}

KR_MAKE_WORD(MakeValidateNoMorePlayer, NetCmdValidateNoMorePlayer)

bool CNetCommandManager::MakeRequestSideStep(const CActorCharacter* character, const CActorCharacter* other) {
    if (character == nullptr || other == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdRequestSideStep)) {
        PutCharacter(*record, 4, character);
        PutCharacter(*record, 6, other);
    }
    return true;
}

bool CNetCommandManager::MakeSideStepPush(const CActorCharacter* pusher, const CActorCharacter* pushed,
                                          uint8_t value, const CCell* cell) {
    if (pusher == nullptr || pushed == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdSideStepPush)) {
        PutCharacter(*record, 4, pusher);
        PutCharacter(*record, 6, pushed);
        PutCell(*record, 8, cell); // none: 255/255
        record->SetByte(10, value);
    }
    return true;
}

bool CNetCommandManager::MakeUseIgor(const CActorCharacter* character, uint8_t value) {
    return MakeWideCharacterCommand(*this, NetCmdUseIgor, character, value);
}

bool CNetCommandManager::MakeWeather(uint8_t a, uint8_t b, uint8_t c) {
    if (CNetCommand* record = MakeCommand(NetCmdWeather)) {
        record->SetByte(4, a);
        record->SetByte(5, b);
        record->SetByte(6, c);
    }
    return true;
}

bool CNetCommandManager::MakeRezavLust(const CActorCharacter* character, const CActorCharacter* victim,
                                       uint8_t value) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdRezavLust)) {
        PutCharacter(*record, 4, character);
        if (victim != nullptr) {
            PutCharacter(*record, 6, victim);
        } else {
            record->SetByte(6, kNone);
            record->SetByte(7, 0);
        }
        record->SetByte(8, value);
    }
    return true;
}

KR_MAKE_CHARACTER_BYTE(MakeChangeBlockToMove, NetCmdChangeBlockToMove)

bool CNetCommandManager::MakeSkillOption(const CActorCharacter* character, int32_t skill, uint16_t bit, uint8_t on) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdSkillOption)) {
        PutCharacter(*record, 4, character);
        record->SetInt32(8, skill);
        record->SetUInt16(12, bit);
        record->SetByte(14, on);
    }
    return true;
}

bool CNetCommandManager::MakeOptionalSkillsDone(uint8_t side, const CActorCharacter* character) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdOptionalSkillsDone)) {
        PutCharacter(*record, 4, character);
        record->SetByte(6, side);
    }
    return true;
}

bool CNetCommandManager::MakeAITeamEnable(uint8_t teamIndex, uint8_t value) {
    if (CNetCommand* record = MakeCommand(NetCmdAITeamEnable)) {
        record->SetByte(4, teamIndex);
        record->SetByte(5, value);
    }
    return true;
}

uint32_t CNetCommandManager::EncodeReseed(uint32_t seed, uint32_t v) {
    return ((seed ^ v) << 16) + ((seed >> 16) ^ v);
}

bool CNetCommandManager::MakeRandomReseed() {
    CNetCommand* record = MakeCommand(NetCmdRandomReseed);
    if (record == nullptr) return true;
    int x = 0;
    int y = 0;
    if (!Platform::GetCursorPosition(x, y)) x = y = 0;
    const auto t1 = static_cast<uint32_t>(Sdk::GetHighResolutionTime(1000));
    const uint32_t seed = t1 + static_cast<uint32_t>(y) * 16000u + static_cast<uint32_t>(x);
    const auto t2 = static_cast<int32_t>(Sdk::GetHighResolutionTime(100));
    int32_t v = static_cast<int32_t>(static_cast<uint32_t>(t2) + static_cast<uint32_t>(x) * 12000u +
                                     static_cast<uint32_t>(y)) % 16;
    if (v < 0) v = -v;
    record->SetUInt32(4, static_cast<uint32_t>(v));
    record->SetUInt32(8, EncodeReseed(seed, static_cast<uint32_t>(v)));
    return true;
}

bool CNetCommandManager::MakeAnimosityTarget(const CActorCharacter* character, const CActorCharacter* mate) {
    if (character == nullptr) return false;
    if (CNetCommand* record = MakeCommand(NetCmdAnimosityTarget)) {
        PutCharacter(*record, 4, character);
        if (mate != nullptr) {
            PutCharacter(*record, 6, mate);
        } else {
            record->SetByte(6, kNone);
            record->SetByte(7, 0);
        }
    }
    return true;
}

bool CNetCommandManager::MakeEndWizardTurn() {
    return MakeCommand(NetCmdEndWizardTurn) != nullptr;
}

bool CNetCommandManager::MakeJuggernaut(const CActorCharacter* character, uint8_t value) {
    if (character == nullptr) return false;
    CNetCommand* record = MakeCommand(NetCmdJuggernaut);
    if (record == nullptr) return false;
    PutCharacter(*record, 4, character);
    record->SetByte(6, value);
    return true;
}

#undef KR_MAKE_CHARACTER_ONLY
#undef KR_MAKE_CHARACTER_BYTE
#undef KR_MAKE_BYTE
#undef KR_MAKE_WORD

} // namespace KR
