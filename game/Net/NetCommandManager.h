#pragma once
// KR::CNetCommandManager: the network manager instance the game keeps, with
// the lockstep command layer on top of KR::CNetManager.
//
// The "Net" game system creates it and calls InitPlain (local session) or,
// when the command line asks to host or join, InitHostOrJoin and Connect;
// Update and Step run every frame; Release ends it.
//
// Makers: one per command type. Each asks the pipeline for a record of the
// turn being made (none during replay playback, type 59 excepted) and packs
// its arguments; a character travels as (team index, number), a cell as
// (column, row), 255 meaning none. A maker whose character, team or team
// index must be given refuses a null one (false, no record, no side effect).
// Otherwise a maker reports true whether or not a record was made, except
// MakeEndWizardTurn and MakeJuggernaut, which report whether one was made.
//
// Execution: ExecuteCommand turns a record into its effect (a message to the
// actor tree, the match actor or the GUI actor, or a call on a character, a
// team, the match actor, a computer team or a waiting state). Missing actors
// and states are skipped.
//
// The manager owns the LAN game description, a new one after every
// successful Init (none before the first).

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Net/NetCommand.h"
#include "game/Net/NetManager.h"

namespace Sdk {
class CActor;
class CStateMsg;
} // namespace Sdk

namespace KR {

class CActorCharacter;
class CActorGame;
class CActorTeam;
class CCell;
class CNetGameDescription;
class CRandomMersenneTwister;

// The command types (NetCmd...), by value.
enum ENetCommandType : int32_t {
    NetCmdRacesList = 0,
    NetCmdMatchLoadNextState = 1,
    NetCmdMatchLoadAsyncSoundsOk = 2,
    NetCmdTeamOwner = 3,
    NetCmdRandomize = 4,
    NetCmdStadiumChoice = 5,
    NetCmdTossChoiceResult = 6,
    NetCmdTossChoiceRole = 7,
    NetCmdPlaceCharacter = 8,
    NetCmdPlacementEnd = 9,
    NetCmdKickOffTarget = 10,
    NetCmdKickOffReturn = 11,
    NetCmdInterceptor = 12,
    NetCmdPassBlockEnd = 13,
    NetCmdValidateExplain = 14,
    NetCmdReplaceCharacterUnderBall = 15,
    NetCmdTouchbackCharacter = 16,
    NetCmdEndTurn = 17,
    NetCmdPause = 18,
    NetCmdDiceChoice = 19,
    NetCmdTeamReRoll = 20,
    NetCmdSkillReRoll = 21,
    NetCmdNoReRoll = 22,
    NetCmdApothecaryChoice = 23,
    NetCmdMoveTo = 24,
    NetCmdPathCell = 25,
    NetCmdActionOnTarget = 26,
    NetCmdFloatParam = 27,
    NetCmdActionOnTeamMate = 28,
    NetCmdHeal = 29,
    NetCmdActionOnCell = 30,
    NetCmdGoingForIt = 31,
    NetCmdReRollToggle = 32,
    NetCmdSetActiveCharacter = 33,
    NetCmdBlitz = 34,
    NetCmdTeamActionSlot3 = 35,
    NetCmdTeamActionSlot4 = 36,
    NetCmdTeamActionSlot1 = 37,
    NetCmdBallCarrierMode = 38,
    NetCmdPilingOn = 39,
    NetCmdHailMary = 40,
    NetCmdChainAction = 41,
    NetCmdSpell = 42,
    NetCmdBribery = 43,
    NetCmdTeamPause = 44,
    NetCmdFollowPushed = 45,
    NetCmdPushDestination = 46,
    NetCmdCellPair = 47,
    NetCmdUseJumpUp = 48,
    NetCmdUseDumpOff = 49,
    NetCmdUseShadowing = 50,
    NetCmdUseTentacles = 51,
    NetCmdUseMultiBlock = 52,
    NetCmdSecondMultiBlock = 53,
    NetCmdDivingTackle = 54,
    NetCmdUseWrestle = 55,
    NetCmdUseStab = 56,
    NetCmdTeamTimerA = 57,
    NetCmdTeamTimerB = 58,
    NetCmdPrematureEndOfMatch = 59,
    NetCmdAICharacterDelay = 60,
    NetCmdAITeamMode = 61,
    NetCmdAIRoleValue = 62,
    NetCmdAIRole = 63,
    NetCmdAIRoleType = 64,
    NetCmdAICharacterValueA = 65,
    NetCmdAICharacterValueB = 66,
    NetCmdAITargetA = 67,
    NetCmdAITargetB = 68,
    NetCmdNetSettings = 69,
    NetCmdPreMatchRaceChoice = 70,
    NetCmdPreMatchTeamChoice = 71,
    NetCmdPreMatchTeamChoiceNotFound = 72,
    NetCmdPreMatchPlayerReady = 73,
    NetCmdPreMatchLaunchMatch = 74,
    NetCmdPreMatchSetTraining = 75,
    NetCmdPreMatchAddRecruitedPlayer = 76,
    NetCmdPreMatchRecruitmentsOver = 77,
    NetCmdPreMatchAddPlayerInducement = 78,
    NetCmdPreMatchAddTeamInducement = 79,
    NetCmdPreMatchInducementsOver = 80,
    NetCmdPreMatchInducementsResultsOver = 81,
    NetCmdPreMatchPettyCashTeamChoice = 82,
    NetCmdUnassigned83 = 83,
    NetCmdValidateNoMorePlayer = 84,
    NetCmdRequestSideStep = 85,
    NetCmdSideStepPush = 86,
    NetCmdUseIgor = 87,
    NetCmdWeather = 88,
    NetCmdRezavLust = 89,
    NetCmdChangeBlockToMove = 90,
    NetCmdSkillOption = 91,
    NetCmdOptionalSkillsDone = 92,
    NetCmdAITeamEnable = 93,
    NetCmdRandomReseed = 94,
    NetCmdAnimosityTarget = 95,
    NetCmdReserved96 = 96,
    NetCmdReserved97 = 97,
    NetCmdReserved98 = 98,
    NetCmdReserved99 = 99,
    NetCmdCharacterCheck100 = 100,
    NetCmdCharacterCheck101 = 101,
    NetCmdCharacterCheck102 = 102,
    NetCmdEndWizardTurn = 103,
    NetCmdJuggernaut = 104,
};

class CNetCommandManager : public CNetManager {
    SDK_DECLARE_CLASS(CNetCommandManager)
public:
    CNetCommandManager();
    ~CNetCommandManager() override;

    // Init with the connection settings (port -1: from the node).
    bool InitHostOrJoin(const Sdk::CDataTree* node, bool host, const Sdk::CNetAddress& address,
                        const std::string& name, int port, int maxConnections) {
        return Init(node, host, address, name, port, maxConnections);
    }
    // InitLocal; true.
    bool InitPlain(const Sdk::CDataTree* node) { return InitLocal(node); }
    // The net manager's Init; on success a new, reset game description.
    bool Init(const Sdk::CDataTree* node, bool host, const Sdk::CNetAddress& address, const std::string& name,
              int port, int maxConnections) override;
    bool InitLocal(const Sdk::CDataTree* node) override;

    // ChangeSync(true, 3) / ChangeSync(false, -1).
    bool StartLockstep() override;
    bool StopLockstep() override;

    // The game description of a LAN session (null before the first Init).
    CNetGameDescription* GetGameDescription() const { return m_pGameDescription.get(); }

    // ---- services (the game hands its own; null: none)
    void SetSyncRandom(CRandomMersenneTwister* random) { m_pSyncRandom = random; }
    CRandomMersenneTwister* GetSyncRandom() const { return m_pSyncRandom; }
    void SetAsyncRandom(Sdk::CRandomGenerator* random) { m_pAsyncRandom = random; }
    Sdk::CRandomGenerator* GetAsyncRandom() const override { return m_pAsyncRandom; }
    // The game actor (the current one).
    CActorGame* GetActorGame() const;
    CReplayManager* GetReplayManager() const override;

    // The game's messages, then SKIP (a skip request for a cut-scene).
    bool OnReceive(const void* data, uint32_t size, const Sdk::SNetPlayerId& sender) override;
    // A sender id of (0, 0) is ignored; otherwise the team's low byte goes to
    // the camera actor's cut-scene skip vote (none without a camera). True.
    bool OnSkipReceived(const Sdk::SNetPlayerId& sender, int32_t team);

    // ---- command layer
    bool PostNetEvent(const CNetEvent& event) override;
    CNetSyncChecksums ComputeSyncChecksums() override;
    void ReportSyncFailure(uint32_t turn, const CNetSyncChecksums& local, const CNetSyncChecksums& distant) override;
    bool ExecuteCommand(const CNetCommand* record, uint8_t deferred) override;
    void FilterPendingCommands(CCommandList& list) override;
    // The deferred byte of the record being executed, 0 outside execution.
    uint8_t IsExecutingDeferred() const { return m_uDeferred; }

    // The RandomReseed encoding: V in 0..15, the seed's halves swapped and
    // each XORed with V; decoding the word with the same V gives S back.
    static uint32_t EncodeReseed(uint32_t seed, uint32_t v);
    static uint32_t DecodeReseed(uint32_t word, uint32_t v) { return EncodeReseed(word, v); }

    // ---- makers
    bool MakeRacesList(int32_t value, int32_t ignored, const std::vector<int32_t>& races);
    bool MakeMatchLoadNextState(int32_t value);
    bool MakeTeamOwner(uint64_t identifier, int32_t ignored, uint8_t team);
    bool MakeRandomize(uint32_t value);
    bool MakeStadiumChoice(uint8_t value);
    bool MakeTossChoiceResult(uint8_t value);
    bool MakeTossChoiceRole(uint8_t value);
    bool MakePlaceCharacter(const CActorCharacter* character, const CCell* cell);
    bool MakePlacementEnd();
    bool MakeKickOffTarget(const CCell* cell);
    bool MakeKickOffReturn(const CActorCharacter* character, const CCell* cell);
    bool MakeInterceptor(const CActorCharacter* character);
    bool MakePassBlockEnd(const CActorTeam* team);
    bool MakeValidateExplain(int32_t value);
    bool MakeReplaceCharacterUnderBall(const CActorCharacter* character);
    bool MakeTouchbackCharacter(const CActorCharacter* character);
    bool MakeEndTurn(int32_t teamIndex, uint8_t value);
    bool MakeEndTurnForTeam(const CActorTeam* team, uint8_t value);
    bool MakePause(uint8_t value);
    bool MakeDiceChoice(const CActorCharacter* character, uint8_t choice);
    bool MakeTeamReRoll(const CActorCharacter* character);
    bool MakeSkillReRoll(const CActorCharacter* character);
    bool MakeNoReRoll(const CActorCharacter* character);
    bool MakeApothecaryChoice(const CActorCharacter* character, uint8_t a, uint8_t b);
    bool MakeMoveTo(const CActorCharacter* character, const CCell* cell);
    bool MakePathCell(const CActorCharacter* character, const CCell* cell, uint8_t index, int32_t followUp);
    bool MakeActionOnTarget(const CActorCharacter* character, const CActorCharacter* target, uint8_t action,
                            const CCell* cell, uint8_t value);
    bool MakeActionOnTeamMate(const CActorCharacter* character, const CActorCharacter* mate);
    bool MakeHeal(const CActorCharacter* character, uint8_t a, uint8_t b);
    bool MakeActionOnCell(const CActorCharacter* character, const CCell* cell, uint8_t a, uint8_t b);
    bool MakeGoingForIt(const CActorCharacter* character);
    bool MakeReRollToggle(const CActorCharacter* character);
    bool MakeSetActiveCharacter(const CActorCharacter* character, uint8_t flag);
    bool MakeBlitz(const CActorCharacter* character);
    bool MakePilingOn(const CActorCharacter* character, uint8_t use);
    bool MakeHailMary(const CActorCharacter* character, uint8_t use);
    bool MakeChainAction(uint8_t teamIndex, uint8_t value);
    bool MakeSpell(uint8_t teamIndex, const CActorCharacter* target, const CCell* cell, uint8_t value);
    bool MakeBribery(const CActorCharacter* character, uint8_t value);
    bool MakeTeamPause(uint8_t teamIndex, uint8_t flag);
    bool MakeFollowPushed(uint8_t value);
    bool MakePushDestination(const CActorCharacter* character, const CCell* cell, uint8_t a, uint8_t b);
    bool MakeCellPair(const CActorCharacter* character, const CCell* first, const CCell* second);
    bool MakeUseJumpUp(uint8_t value);
    bool MakeUseDumpOff(uint8_t value);
    bool MakeUseShadowing(uint8_t value, const CActorCharacter* character);
    bool MakeUseTentacles(uint8_t value);
    bool MakeUseMultiBlock(const CActorCharacter* character);
    bool MakeSecondMultiBlock(const CActorCharacter* character, uint8_t value);
    bool MakeDivingTackle(const CActorCharacter* character, uint8_t value);
    bool MakeUseWrestle(const CActorCharacter* character, uint8_t value);
    bool MakeUseStab(const CActorCharacter* character, uint8_t value);
    bool MakePrematureEndOfMatch(int32_t value, uint8_t other);
    bool MakeAITeamMode(uint8_t teamIndex, uint8_t value);
    bool MakeAIRoleValue(const CActorCharacter* character, uint8_t selector, uint8_t value);
    bool MakeAIRole(const CActorCharacter* character, uint8_t role, uint8_t value);
    bool MakeAIRoleType(const CActorCharacter* character, int32_t kind);
    bool MakeNetSettings(uint32_t duration, uint32_t resend, uint32_t percentage);
    bool MakeNetSettingsOrCurrent(int32_t duration, int32_t resend, int32_t percentage);
    bool MakePreMatchRaceChoice(int32_t a, int32_t b);
    bool MakePreMatchTeamChoice(uint16_t a, uint8_t b, int32_t c, int32_t d);
    bool MakePreMatchTeamChoiceNotFound(uint8_t value);
    bool MakePreMatchPlayerReady(uint8_t a, int32_t b);
    bool MakePreMatchLaunchMatch(int32_t value);
    bool MakePreMatchSetTraining(uint8_t a, uint8_t b, uint8_t c, float d, uint8_t e);
    bool MakePreMatchAddRecruitedPlayer(uint8_t a, int32_t b, uint8_t c, uint16_t d);
    bool MakePreMatchRecruitmentsOver(uint8_t value);
    bool MakePreMatchAddPlayerInducement(uint8_t a, int32_t b, int32_t c);
    bool MakePreMatchAddTeamInducement(uint8_t a, int32_t b);
    bool MakePreMatchInducementsOver(uint8_t value);
    bool MakePreMatchInducementsResultsOver(uint8_t value);
    bool MakePreMatchPettyCashTeamChoice(uint8_t a, int32_t b);
    bool MakeValidateNoMorePlayer(int32_t value);
    bool MakeRequestSideStep(const CActorCharacter* character, const CActorCharacter* other);
    bool MakeSideStepPush(const CActorCharacter* pusher, const CActorCharacter* pushed, uint8_t value,
                          const CCell* cell);
    bool MakeUseIgor(const CActorCharacter* character, uint8_t value);
    bool MakeWeather(uint8_t a, uint8_t b, uint8_t c);
    bool MakeRezavLust(const CActorCharacter* character, const CActorCharacter* victim, uint8_t value);
    bool MakeChangeBlockToMove(const CActorCharacter* character, uint8_t value);
    bool MakeSkillOption(const CActorCharacter* character, int32_t skill, uint16_t bit, uint8_t on);
    bool MakeOptionalSkillsDone(uint8_t side, const CActorCharacter* character);
    bool MakeAITeamEnable(uint8_t teamIndex, uint8_t value);
    bool MakeRandomReseed();
    bool MakeAnimosityTarget(const CActorCharacter* character, const CActorCharacter* mate);
    bool MakeEndWizardTurn();
    bool MakeJuggernaut(const CActorCharacter* character, uint8_t value);

private:
    // Delivery of an executed command's message: to the whole tree, to the
    // match actor alone, or to the GUI actor (with or without its children).
    bool ToGame(const Sdk::CStateMsg& message) const;
    bool ToMatch(const Sdk::CStateMsg& message) const;
    bool ToGui(const Sdk::CStateMsg& message, bool forward) const;
    CActorCharacter* ResolveCharacter(uint32_t team, uint32_t number) const;
    CActorTeam* ResolveTeam(uint32_t team) const;
    CCell* ResolveCell(uint8_t column, uint8_t row) const;
    bool Execute(const CNetCommand& record);
    void ApplyAICharacterDelay(uint8_t team, uint8_t slot, uint8_t seconds);

    std::unique_ptr<CNetGameDescription> m_pGameDescription;
    CRandomMersenneTwister* m_pSyncRandom = nullptr;
    Sdk::CRandomGenerator* m_pAsyncRandom = nullptr;
    uint8_t m_uDeferred = 0;
};

} // namespace KR
