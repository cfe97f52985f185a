#include "game/Net/NetCommandManager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/Game/Actors/AI/ActorAITeam.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/GameCenter/ActorGameCenter.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Gui/StateMsgGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/NetManager/ActorNetManager.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Actors/Wizard/ActorWizard.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Replay/ReplayManager.h"
#include "game/Net/NetEvent.h"
#include "game/Net/NetGameDescription.h"
#include "game/Net/NetVersion.h"
#include "game/Game/Actors/Character/StateCharacterBallChain.h"
#include "game/Game/Actors/Character/StateCharacterPass.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"
#include "game/Game/Actors/Character/StateCharacterPush.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CNetCommandManager, "CNetCommandManager", &KR::CNetManager::GetClassDesc())

CNetCommandManager::CNetCommandManager() = default;
CNetCommandManager::~CNetCommandManager() = default;

bool CNetCommandManager::Init(const Sdk::CDataTree* node, bool host, const Sdk::CNetAddress& address,
                              const std::string& name, int port, int maxConnections) {
    if (!CNetManager::Init(node, host, address, name, port, maxConnections)) return false;
    m_pGameDescription = std::make_unique<CNetGameDescription>();
    return true;
}

bool CNetCommandManager::InitLocal(const Sdk::CDataTree* node) {
    CNetManager::InitLocal(node);
    // The local set-up stands for a successful Init: a fresh description.
    m_pGameDescription = std::make_unique<CNetGameDescription>();
    return true;
}

bool CNetCommandManager::StartLockstep() { return ChangeSync(true, 3) || true; }
bool CNetCommandManager::StopLockstep() {
    ChangeSync(false, -1);
    return true;
}

CActorGame* CNetCommandManager::GetActorGame() const { return CActorGame::GetCurrent(); }

CReplayManager* CNetCommandManager::GetReplayManager() const {
    CActorGame* game = GetActorGame();
    return game != nullptr ? game->GetReplayManager() : nullptr;
}

bool CNetCommandManager::PostNetEvent(const CNetEvent& event) {
    CActorGame* game = GetActorGame();
    if (game == nullptr) return false;
    // During an online match a player leaving concerns the lobby alone.
    CActorGameCenter* lobby = game->GetGameCenterActor();
    if (lobby != nullptr && lobby->GetStatus() == CActorGameCenter::kStatusPlaying &&
        Sdk::DynamicCast<CStateGameCenterPlaying>(lobby->GetState(0)) != nullptr &&
        Sdk::DynamicCast<CNetEventDestroyPlayer>(&event) != nullptr)
        return lobby->HandleMessage(event, false);
    return game->HandleMessage(event, true);
}

bool CNetCommandManager::OnReceive(const void* data, uint32_t size, const Sdk::SNetPlayerId& sender) {
    if (CNetManager::OnReceive(data, size, sender)) return true;
    if (data == nullptr || size < 8) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (ReadWord(bytes) != kSkipTag) return false;
    return OnSkipReceived(sender, static_cast<int32_t>(ReadWord(bytes + 4)));
}

bool CNetCommandManager::OnSkipReceived(const Sdk::SNetPlayerId& sender, int32_t team) {
    // A request from the id (0, 0) is ignored; the others go to the camera
    // actor's skip vote.
    if (sender == Sdk::SNetPlayerId(0, 0)) return true;
    CActorGame* game = GetActorGame();
    if (CActorCamera* camera = game != nullptr ? game->GetCameraActor() : nullptr)
        camera->SkipCutSceneVote(static_cast<uint8_t>(team & 0xFF));
    return true;
}

// ------------------------------------------------------------ filter

void CNetCommandManager::FilterPendingCommands(CCommandList& list) {
    // One flag per (team, character); records whose team or character byte
    // lies outside the table are kept as they are.
    constexpr size_t kTeams = 2;
    constexpr size_t kCharacters = 32;
    bool seen[kTeams * kCharacters] = {};
    bool removed = false;
    for (size_t i = list.size(); i-- > 0;) {
        CNetCommand* record = list[i];
        if (record == nullptr || record->GetType() != NetCmdMoveTo) continue;
        const uint8_t team = record->GetByte(4);
        const uint8_t character = record->GetByte(5);
        if (team >= kTeams || character >= kCharacters) continue;
        bool& flag = seen[team * kCharacters + character];
        if (flag) {
            GiveRecord(record);
            list[i] = nullptr;
            removed = true;
        } else {
            flag = true;
        }
    }
    if (removed) std::erase(list, nullptr);
}

// ------------------------------------------------------------ delivery

bool CNetCommandManager::ToGame(const Sdk::CStateMsg& message) const {
    CActorGame* game = GetActorGame();
    return game != nullptr && game->HandleMessage(message, true);
}

bool CNetCommandManager::ToMatch(const Sdk::CStateMsg& message) const {
    CActorGame* game = GetActorGame();
    CActorMatch* match = game != nullptr ? game->GetMatchActor() : nullptr;
    return match != nullptr && match->HandleMessage(message, false);
}

bool CNetCommandManager::ToGui(const Sdk::CStateMsg& message, bool forward) const {
    CActorGame* game = GetActorGame();
    CActor* gui = game != nullptr ? game->GetGuiActor() : nullptr;
    return gui != nullptr && gui->HandleMessage(message, forward);
}

CActorTeam* CNetCommandManager::ResolveTeam(uint32_t team) const {
    CActorGame* game = GetActorGame();
    return game != nullptr && team < 2 ? game->GetTeam(team) : nullptr;
}

CActorCharacter* CNetCommandManager::ResolveCharacter(uint32_t team, uint32_t number) const {
    CActorGame* game = GetActorGame();
    return game != nullptr ? game->GetTeamCharacter(team, number) : nullptr;
}

CCell* CNetCommandManager::ResolveCell(uint8_t column, uint8_t row) const {
    CActorGame* game = GetActorGame();
    CActorMatch* match = game != nullptr ? game->GetMatchActor() : nullptr;
    return match != nullptr ? match->GetCell(column, row) : nullptr;
}

namespace {

// The current state of a machine when it is of class T.
template <class T>
T* NetCurrentStateAs(const Sdk::CStateMachine* machine) {
    return machine != nullptr ? Sdk::DynamicCast<T>(machine->GetState(0)) : nullptr;
}

CActorAITeam* NetAIOfTeam(const CActorTeam* team) {
    const CActorPlayerTeam* playerTeam = team != nullptr ? team->GetPlayerTeam() : nullptr;
    return playerTeam != nullptr ? playerTeam->GetAITeam() : nullptr;
}

CActorAITeamRT* NetRealTimeAIOfTeam(const CActorTeam* team) {
    return Sdk::DynamicCast<CActorAITeamRT>(NetAIOfTeam(team));
}

// The game's float parameter (replays set the playback speed with it).
void SetGameFloatParam(float value, int32_t index) {
    if (CGame* game = CGame::GetInstance()) game->SetFloatParam(value, index);
}

} // namespace

// ------------------------------------------------------------ execution

bool CNetCommandManager::ExecuteCommand(const CNetCommand* record, uint8_t deferred) {
    if (record == nullptr) return false;
    m_uDeferred = deferred;
    if (IsNetLogged(NET_DEBUG_DETAILED_CMDS)) {
        std::string arguments;
        for (const uint8_t byte : record->GetArguments()) arguments += std::to_string(byte) + " ";
        SDK_LOG(GetNetLog()).Printf("%sCmd.Recv(%04d)(%s)", TurnPrefix().c_str(), record->GetType(), arguments.c_str());
    } else if (m_iNetDebugLevel == NET_DEBUG_CMDS) {
        SDK_LOG(GetNetLog()).Printf("%sCmd.Recv(%04d)", TurnPrefix().c_str(), record->GetType());
    }
    const bool result = Execute(*record);
    m_uDeferred = 0;
    return result;
}

void CNetCommandManager::ApplyAICharacterDelay(uint8_t team, uint8_t slot, uint8_t seconds) {
    if (CActorAITeamRT* ai = NetRealTimeAIOfTeam(ResolveTeam(team))) ai->SetCharacterDelay(slot, seconds);
}

bool CNetCommandManager::Execute(const CNetCommand& r) {
    const auto type = static_cast<uint32_t>(r.GetType());
    if (type > static_cast<uint32_t>(kMaxCommandType) || type == NetCmdUnassigned83) return false;
    CActorGame* game = GetActorGame();
    CActorMatch* match = game != nullptr ? game->GetMatchActor() : nullptr;
    const uint8_t b4 = r.GetByte(4), b5 = r.GetByte(5), b6 = r.GetByte(6), b7 = r.GetByte(7);
    const uint8_t b8 = r.GetByte(8), b9 = r.GetByte(9);
    CActorCharacter* ch = ResolveCharacter(b4, b5);
    CActorCharacter* ch2 = ResolveCharacter(b6, b7);
    auto cell = [this](uint8_t column, uint8_t row) { return ResolveCell(column, row); };
    auto withCharacter = [&ch](auto&& message) -> auto&& {
        message.SetCharacter(ch);
        return message;
    };

    switch (type) {
    case NetCmdRacesList: {
        std::vector<int32_t> races;
        const uint32_t mask = r.GetUInt32(8);
        for (int32_t bit = 0; bit < 32; ++bit)
            if ((mask >> bit) & 1u) races.push_back(bit + 1);
        PostNetEvent(CNetEventRacesList(r.GetUInt32(4), 0, races));
        return true;
    }
    case NetCmdMatchLoadNextState: ToGame(CStateMsgMatchLoadNextState(r.GetInt32(4), 0)); return true;
    case NetCmdMatchLoadAsyncSoundsOk: ToGame(CStateMsgMatchLoadAsyncSoundsOk(r.GetInt32(4), 0)); return true;
    case NetCmdTeamOwner: {
        CActorTeam* team = ResolveTeam(b8);
        if (team == nullptr) return true;
        team->SetOwnerId(r.GetUInt32(4));
        const CActorTeam* home = ResolveTeam(0);
        const CActorTeam* away = ResolveTeam(1);
        CActorLeaderboards* leaderboards = game != nullptr ? game->GetLeaderboardsActor() : nullptr;
        if (home != nullptr && away != nullptr && home->GetOwnerId() != CActorTeam::kNoOwner && away->GetOwnerId() != CActorTeam::kNoOwner &&
            leaderboards != nullptr)
            leaderboards->ClearTeamTexts();
        return true;
    }
    case NetCmdRandomize:
        if (auto* toss = NetCurrentStateAs<CStateMatchTossCreateResults>(match)) toss->Randomize(r.GetUInt32(4));
        else if (auto* playing = NetCurrentStateAs<CStateGameCenterPlaying>(game != nullptr ? game->GetGameCenterActor()
                                                                                              : nullptr))
            playing->Randomize(r.GetUInt32(4));
        return true;
    case NetCmdStadiumChoice: ToGame(CStateMsgGuiGCStadiumChoice(b4)); return true;
    case NetCmdTossChoiceResult: ToGame(CStateMsgTossChoiceResult(b4)); return true;
    case NetCmdTossChoiceRole: ToGame(CStateMsgTossChoiceRole(b4)); return true;
    case NetCmdPlaceCharacter: {
        if (ch == nullptr || ch->GetTeam() == nullptr) return true;
        if (auto* state = NetCurrentStateAs<CStatePlayerTeamPlacement>(ch->GetTeam()->GetPlayerTeam()))
            state->PlaceCharacter(ch, cell(b6, b7));
        return true;
    }
    case NetCmdPlacementEnd: ToGame(CStateMsgMatchPlacementEnd()); return true;
    case NetCmdKickOffTarget: {
        CStateMsgMatchEngagementLaunchTheBall message;
        message.SetCell(cell(b4, b5));
        ToMatch(message);
        return true;
    }
    case NetCmdKickOffReturn:
        if (ch == nullptr) return true;
        if (auto* state = NetCurrentStateAs<CStateMatchEngagementKickoffreturn>(match))
            state->ChooseReturn(ch, cell(b6, b7));
        return true;
    case NetCmdInterceptor: {
        if (ch == nullptr || ch->GetTeam() == nullptr) return true;
        auto* state = NetCurrentStateAs<CStatePlayerTeamInterception>(ch->GetTeam()->GetPlayerTeam());
        if (state == nullptr) return true;
        if (auto* launch = NetCurrentStateAs<CStateCharacterLaunchBall>(state->GetThrower())) launch->SetInterceptor(ch);
        return true;
    }
    case NetCmdPassBlockEnd: {
        CActorTeam* team = ResolveTeam(b4);
        auto* state = team != nullptr ? NetCurrentStateAs<CStatePlayerTeamPassBlock>(team->GetPlayerTeam()) : nullptr;
        if (state == nullptr) return true;
        if (auto* launch = NetCurrentStateAs<CStateCharacterLaunchBall>(state->GetThrower())) launch->EndPassBlock();
        return true;
    }
    case NetCmdValidateExplain: ToMatch(CStateMsgValidateExplainMsg(r.GetInt32(4))); return true;
    case NetCmdReplaceCharacterUnderBall: ToGame(withCharacter(CStateMsgMatchReplaceCharacterUnderBall())); return true;
    case NetCmdTouchbackCharacter:
        if (auto* state = NetCurrentStateAs<CStateMatchEngagementTouchback>(match)) state->ChooseCharacter(ch);
        return true;
    case NetCmdEndTurn: ToGame(CStateMsgMatchTTGameplayEndTurn(b4, b5)); return true;
    case NetCmdPause: ToGame(CStateMsgMatchPause(b4)); return true;
    case NetCmdDiceChoice:
    case NetCmdTeamReRoll:
    case NetCmdSkillReRoll:
    case NetCmdNoReRoll: {
        if (ch == nullptr) return false;
        auto* dice = NetCurrentStateAs<CStateCharacterThrowDice>(ch);
        if (dice == nullptr) return true;
        if (type == NetCmdDiceChoice) dice->ChooseResult(b6);
        // 20 takes the team re-roll, 21 Pro.
        if (type == NetCmdTeamReRoll) dice->AcceptReroll(false);
        if (type == NetCmdSkillReRoll) dice->AcceptReroll(true);
        if (type == NetCmdNoReRoll) dice->DeclineReroll();
        return true;
    }
    case NetCmdApothecaryChoice:
        if (ch == nullptr) return false;
        ToGame(withCharacter(CStateMsgApothecaryChoice(b6, b7)));
        return true;
    case NetCmdMoveTo:
        if (IsExecutingDeferred() == 0) ApplyAICharacterDelay(b4, b5, 3);
        if (ch != nullptr && !(game != nullptr && game->IsScenarioHookActive(54))) ch->MoveToCell(cell(b6, b7));
        return true;
    case NetCmdPathCell:
        if (ch != nullptr) ch->AddPathCell(cell(r.GetByte(12), r.GetByte(13)), b6, r.GetInt32(8));
        return true;
    case NetCmdActionOnTarget: {
        if (IsExecutingDeferred() == 0) ApplyAICharacterDelay(b4, b5, 3);
        if (ch == nullptr || ch2 == nullptr) return true;
        CCell* target = b8 >= 128 || b9 >= 128 ? nullptr : cell(b8, b9);
        CActorTeam* team = ch->GetTeam();
        if (GetRulesVersion() > SelectVersion(Sdk::CVersion(1, 2, 0, 1), Sdk::CVersion(2, 0, 1, 0)) &&
            match != nullptr && match->IsTurnBased() && r.GetByte(12) != 0 && team != nullptr &&
            team->GetLeaderCharacter() == nullptr)
            team->SetActiveCharacter(ch, true);
        ch->RequestActionOnTarget(ch2, r.GetByte(10), target, r.GetByte(11));
        return true;
    }
    case NetCmdFloatParam:
        if (match != nullptr && match->IsTurnBased()) SetGameFloatParam(r.GetFloat(4), 3);
        return true;
    case NetCmdActionOnTeamMate:
        if (ch != nullptr && ch2 != nullptr) ch->ActOnTeamMate(ch2);
        return true;
    case NetCmdHeal: ToGame(withCharacter(CStateMsgCharacterHeal(b6, b7))); return true;
    case NetCmdActionOnCell:
        // A cell off the grid is no cell (the character refuses the order).
        if (ch != nullptr)
            ch->ActOnCell(b6 < GetFieldCellCountX() && b7 < GetFieldCellCountY() ? cell(b6, b7) : nullptr, b8, b9);
        return true;
    case NetCmdGoingForIt:
        if (ch != nullptr) ch->ToggleGoingForIt(!(game != nullptr && game->IsScenarioHookActive(78)));
        return true;
    case NetCmdReRollToggle:
        if (ch != nullptr) ch->SetReRollActive(!ch->IsReRollActive());
        return true;
    case NetCmdSetActiveCharacter:
        if (CActorTeam* team = ResolveTeam(b4)) team->SetActiveCharacter(ch, b6 != 0);
        return true;
    case NetCmdBlitz:
        if (CActorTeam* team = ResolveTeam(b4)) team->UseBlitz(ch);
        return true;
    case NetCmdTeamActionSlot3:
        if (CActorTeam* team = ResolveTeam(b4)) team->ClaimActionSlot3(ch);
        return true;
    case NetCmdTeamActionSlot4:
        if (CActorTeam* team = ResolveTeam(b4)) team->ClaimActionSlot4(ch);
        return true;
    case NetCmdTeamActionSlot1:
        if (CActorTeam* team = ResolveTeam(b4)) team->ClaimActionSlot1(ch);
        return true;
    case NetCmdBallCarrierMode:
        if (ch != nullptr) ch->ToggleBallCarrierMode();
        return true;
    case NetCmdPilingOn:
        if (auto* state = NetCurrentStateAs<CStateCharacterPilingOnTT>(ch)) state->TakeAnswer(b6);
        return true;
    case NetCmdHailMary:
        if (auto* state = NetCurrentStateAs<CStateCharacterLaunchBall>(ch)) state->AnswerHailMary(b6);
        return true;
    case NetCmdChainAction:
        if (CActorTeam* team = ResolveTeam(b4)) team->SetChainAction(b5);
        return true;
    case NetCmdSpell: {
        CCell* target = b7 == CNetCommand::kNone && b8 == CNetCommand::kNone ? nullptr : cell(b7, b8);
        if (b6 < 128)
            if (CActorCharacter* aimed = ResolveCharacter(b5, b6); aimed != nullptr && aimed->GetCell() != nullptr)
                target = aimed->GetCell();
        CActorTeam* team = ResolveTeam(b4);
        if (team != nullptr && team->GetWizard() != nullptr) team->GetWizard()->CastSpell(target, b9);
        return true;
    }
    case NetCmdBribery: ToGame(withCharacter(CStateMsgCharacterUseBribery(b6))); return true;
    case NetCmdTeamPause:
        if (auto* realTime = Sdk::DynamicCast<CActorMatchRT>(match))
            realTime->TeamPause(ResolveTeam(b4), ResolveTeam(b4 == 1 ? 0 : 1), b5);
        return true;
    case NetCmdFollowPushed: ToGame(CStateMsgCharacterFollowPushed(b4)); return true;
    case NetCmdPushDestination:
        if (auto* state = NetCurrentStateAs<CStateCharacterChoosePushDestination>(ch))
            state->ChooseDestination(b6 < 128 && b7 < 128 ? cell(b6, b7) : nullptr, b8, b9);
        return true;
    case NetCmdCellPair:
        if (ch != nullptr) ch->SetCellPair(cell(b6, b7), cell(b8, b9));
        return true;
    case NetCmdUseJumpUp: ToGame(CStateMsgCharacterUseJumpUp(b4)); return true;
    case NetCmdUseDumpOff: ToGame(CStateMsgCharacterUseDumpOff(b4)); return true;
    case NetCmdUseShadowing: {
        CStateMsgCharacterUseShadowing message(b4);
        message.SetCharacter(ResolveCharacter(b5, b6));
        ToGame(message);
        return true;
    }
    case NetCmdUseTentacles: ToGame(CStateMsgCharacterUseTentacles(b4)); return true;
    case NetCmdUseMultiBlock: {
        CActorCharacter* candidate = b4 != 0 ? ResolveCharacter(b5, b6) : nullptr;
        if (candidate != nullptr &&
            (candidate->GetCell() == nullptr || candidate->GetZone() != 0 ||
             candidate->GetStatus()->m_bStuntyLightCasualty || NetCurrentStateAs<CStateCharacterIdle>(candidate) == nullptr))
            candidate = nullptr;
        if (candidate != nullptr) EnterWaitAction(candidate);
        CStateMsgCharacterUseMultiBlock message;
        message.SetCharacter(candidate);
        ToGame(message);
        return true;
    }
    case NetCmdSecondMultiBlock:
        if (auto* state = NetCurrentStateAs<CStateCharacterChooseUseSecondMultiBlock>(ch)) state->Answer(b6);
        return true;
    case NetCmdDivingTackle:
        if (auto* state = NetCurrentStateAs<CStateCharacterChooseUseDivingTackle>(ch)) state->TakeAnswer(b6);
        return true;
    case NetCmdUseWrestle:
    case NetCmdUseStab: {
        CActorCharacter* wide = ResolveCharacter(r.GetUInt32(4), b8);
        if (type == NetCmdUseWrestle) {
            CStateMsgCharacterUseWrestle message(b9);
            message.SetCharacter(wide);
            ToGame(message);
        } else {
            CStateMsgCharacterUseStab message(b9);
            message.SetCharacter(wide);
            ToGame(message);
        }
        return true;
    }
    case NetCmdTeamTimerA:
    case NetCmdTeamTimerB: {
        CActorTeam* team = ResolveTeam(b4);
        if (ch == nullptr || team == nullptr) return true;
        if (type == NetCmdTeamTimerA) team->StartCarrierTimer(ch);
        else team->SetTimerCharacter(ch);
        return true;
    }
    case NetCmdPrematureEndOfMatch: ToGame(CStateMsgMatchPrematureEndOfMatch(r.GetInt32(4), b8)); return true;
    case NetCmdAICharacterDelay: ApplyAICharacterDelay(b4, b5, b6); return true;
    case NetCmdAITeamMode:
        if (CActorAITeam* ai = NetAIOfTeam(ResolveTeam(b4))) ai->SetMode(b5);
        return true;
    case NetCmdAIRoleValue:
    case NetCmdAICharacterValueA:
    case NetCmdAICharacterValueB: {
        CActorAITeamRT* ai = NetRealTimeAIOfTeam(ResolveTeam(b4));
        SAICharacterRecord* entry = ai != nullptr ? ai->GetRecord(b5) : nullptr;
        if (entry == nullptr) return true;
        if (type == NetCmdAIRoleValue) entry->aiValues[b6 != 0 ? 0 : 1] = b7;
        if (type == NetCmdAICharacterValueA) entry->aiValues[3] = r.GetInt32(8);
        if (type == NetCmdAICharacterValueB) entry->aiValues[2] = r.GetInt32(8);
        return true;
    }
    case NetCmdAIRole:
        if (CActorAITeamRT* ai = NetRealTimeAIOfTeam(ResolveTeam(b4))) ai->AssignRole(b5, b6, b7);
        // Role 12 is announced here, so that every machine and the replay
        // see it (the scenario conditions read it).
        if (b6 == 12 && ch != nullptr) ToGame(withCharacter(CStateMsgCharacterRoleChanged(12)));
        return true;
    case NetCmdAIRoleType:
        if (CActorAITeamRT* ai = NetRealTimeAIOfTeam(ResolveTeam(b4))) ai->SetRoleType(b5, r.GetInt32(8));
        return true;
    case NetCmdAITargetA:
    case NetCmdAITargetB: {
        CActorAITeamRT* ai = NetRealTimeAIOfTeam(ResolveTeam(b4 == 1 ? 0 : 1));
        if (ai != nullptr) {
            CActorTeam* team = ResolveTeam(b4);
            ai->SetTarget(type == NetCmdAITargetA ? 0 : 1, team != nullptr ? team->GetCharacter(b5) : nullptr);
        }
        return true;
    }
    case NetCmdNetSettings: SetTurnSettings(r.GetUInt32(4), r.GetUInt32(8), r.GetByte(12)); return true;
    case NetCmdPreMatchRaceChoice: ToGui(CStateMsgGuiPreMatchRaceChoice(r.GetInt32(4), r.GetInt32(8)), true); return true;
    case NetCmdPreMatchTeamChoice:
        ToGui(CStateMsgGuiPreMatchTeamChoice(r.GetUInt16(4), b6, r.GetInt32(8), r.GetInt32(12)), true);
        return true;
    case NetCmdPreMatchTeamChoiceNotFound: ToGui(CStateMsgGuiPreMatchTeamChoiceNotFound(b4), false); return true;
    case NetCmdPreMatchPlayerReady: ToGui(CStateMsgGuiPreMatchPlayerReady(b4, r.GetInt32(8)), true); return true;
    case NetCmdPreMatchLaunchMatch: ToGui(CStateMsgGuiPreMatchLaunchMatch(r.GetInt32(4)), false); return true;
    case NetCmdPreMatchSetTraining: {
        CStateMsgGuiPreMatchSetTraining message(b4, b5, b6, r.GetByte(12));
        message.SetFloat(r.GetFloat(8));
        ToGui(message, false);
        return true;
    }
    case NetCmdPreMatchAddRecruitedPlayer:
        ToGui(CStateMsgPreMatchAddRecruitedPlayer(b4, r.GetInt32(8), r.GetByte(12), r.GetUInt16(14)), false);
        return true;
    case NetCmdPreMatchRecruitmentsOver: ToGame(CStateMsgPreMatchRecruitmentsOver(b4)); return true;
    case NetCmdPreMatchAddPlayerInducement:
        ToGui(CStateMsgPreMatchAddPlayerInducement(b4, r.GetInt32(8), r.GetInt32(12)), false);
        return true;
    case NetCmdPreMatchAddTeamInducement: ToGui(CStateMsgPreMatchAddTeamInducement(b4, r.GetInt32(8)), false); return true;
    case NetCmdPreMatchInducementsOver: ToGame(CStateMsgPreMatchInducementsOver(b4)); return true;
    case NetCmdPreMatchInducementsResultsOver: ToGame(CStateMsgPreMatchInducementsResultsOver(b4)); return true;
    case NetCmdPreMatchPettyCashTeamChoice: {
        const CStateMsgPreMatchPettyCashTeamChoice message(b4, r.GetInt32(8));
        ToGui(message, false);
        CActorNetManager* netActor = game != nullptr ? game->GetNetManagerActor() : nullptr;
        if (netActor != nullptr && netActor->IsInNetworkMatch()) netActor->HandleMessage(message, false);
        return true;
    }
    case NetCmdValidateNoMorePlayer: ToMatch(CStateMsgValidateNoMorePlayerMsg(r.GetInt32(4))); return true;
    case NetCmdRequestSideStep: {
        if (ch == nullptr || ch2 == nullptr) return true;
        CStateMsgCharacterRequestSideStep message;
        message.SetCharacter(ch);
        message.SetOtherCharacter(ch2);
        ToGame(message);
        return true;
    }
    case NetCmdSideStepPush: {
        if (ch == nullptr || ch2 == nullptr || ch2->GetTeam() == nullptr) return true;
        auto* state = NetCurrentStateAs<CStatePlayerTeamPushSideStepCharacter>(ch2->GetTeam()->GetPlayerTeam());
        if (state != nullptr) state->ChoosePush(ch, ch2, r.GetByte(10), b8 >= 128 || b9 >= 128 ? nullptr : cell(b8, b9));
        return true;
    }
    case NetCmdUseIgor: {
        CActorCharacter* wide = ResolveCharacter(r.GetUInt32(4), b8);
        if (wide == nullptr) return false;
        CStateMsgCharacterUseIgor message(b9);
        message.SetCharacter(wide);
        ToGame(message);
        return true;
    }
    case NetCmdWeather: ToGame(CStateMsgMatchWeather(b4, b5, b6)); return true;
    case NetCmdRezavLust: {
        if (ch == nullptr) return false;
        if (b6 != CNetCommand::kNone && ch2 == nullptr) {
            // A victim that names no character is refused (not read as none).
            SDK_LOG(GetNetLog()).Printf("Command 89: unknown victim %u/%u refused", static_cast<unsigned>(b6),
                                        static_cast<unsigned>(b7));
            return false;
        }
        CActorCharacter* victim = b6 == CNetCommand::kNone ? nullptr : ch2;
        if (auto* state = NetCurrentStateAs<CStateCharacterRezavLust>(ch)) {
            state->TakeVictim(victim);
        } else if (auto* select = NetCurrentStateAs<CStateMatchSelectTT>(match)) {
            match->PopStateIfCurrent(select);
            ch->PushStateRezavLustForBite();
        } else if (NetCurrentStateAs<CStateMatchTurnoverTT>(match) != nullptr) {
            ch->PushStateRezavLustForBite();
        }
        return true;
    }
    case NetCmdChangeBlockToMove: {
        auto* state = NetCurrentStateAs<CStateCharacterChangeBlockToMove>(ch);
        if (state == nullptr) return false;
        state->Answer(b6);
        return true;
    }
    case NetCmdSkillOption:
        // The skill options live in the character's skills manager, which
        // the full character brings.
        return ch != nullptr;
    case NetCmdOptionalSkillsDone: {
        auto* dice = NetCurrentStateAs<CStateCharacterThrowDice>(ch);
        if (dice == nullptr) return false;
        dice->FinishOptionalSkills(b6);
        return true;
    }
    case NetCmdAITeamEnable: {
        CActorTeam* team = ResolveTeam(b4);
        if (team == nullptr) return false;
        if (CActorAITeam* ai = NetAIOfTeam(team)) ai->SetEnabled(b5);
        return true;
    }
    case NetCmdRandomReseed:
        if (IsLockstepRunning() && match != nullptr) {
            const uint32_t v = r.GetUInt32(4);
            match->QueueReseed(SMatchReseed{DecodeReseed(r.GetUInt32(8), v), 0, v, 0});
        }
        return true;
    case NetCmdAnimosityTarget: {
        CActorTeam* team = ResolveTeam(b4);
        CActorCharacter* actor = team != nullptr ? team->GetCharacter(b5) : nullptr;
        auto* state = NetCurrentStateAs<CStateCharacterWaitAnimosity>(actor);
        if (state == nullptr) return false;
        CActorCharacter* mate = nullptr;
        if (b6 != CNetCommand::kNone) {
            if (b6 != b4 || b7 == b5) return false;
            mate = team->GetCharacter(b7);
            if (mate == nullptr) return false;
        }
        state->ChooseTarget(mate);
        return true;
    }
    case NetCmdReserved96:
    case NetCmdReserved97:
    case NetCmdReserved98:
    case NetCmdReserved99: return true;
    case NetCmdCharacterCheck100:
    case NetCmdCharacterCheck101:
    case NetCmdCharacterCheck102: return ch != nullptr && ch->GetTeam() != nullptr;
    case NetCmdEndWizardTurn:
        if (auto* state = NetCurrentStateAs<CStateMatchOpponentTurnWizardTT>(match)) state->StopWaiting();
        return true;
    case NetCmdJuggernaut: {
        auto* state = NetCurrentStateAs<CStateCharacterChooseUseJuggernaut>(ch);
        if (state == nullptr) return false;
        state->TakeAnswer(b6);
        return true;
    }
    default: return false;
    }
}

} // namespace KR
