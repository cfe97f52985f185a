#include "game/Game/Scenario/Conditions.h"

#include <algorithm>
#include <vector>

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputCommand.h"
#include "game/App/Game.h"
#include "game/Game/Actors/AI/ActorAITeam.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/StateMsgGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/MatchRulesMessages.h"
#include "game/Game/Scenario/CharacterReference.h"

namespace KR::Scenario {

namespace {

// The team index of a message's character (-1 without one or without a team).
int32_t CharacterTeamIndex(const CActorCharacter* character) {
    if (character == nullptr || character->GetTeam() == nullptr) return -1;
    return character->GetTeamIndex();
}

const Sdk::CState* MatchState() {
    const CActorMatch* match = GetScenarioMatchActor();
    return match != nullptr ? match->GetCurrentState() : nullptr;
}

} // namespace

// ------------------------------------------------------------ character filter

bool CCharacterFilterCondition::Accept(int8_t team, int8_t character) {
    m_bMet = false;
    if (!CheckTeamParam(team, "Condition")) return false;
    m_iTeam = team;
    m_uCharacter = static_cast<uint8_t>(character);
    return true;
}

bool CCharacterFilterCondition::ReadParamsFrom(const SParamSource& source) {
    int8_t team = -1;
    int8_t character = -1;
    source.Read({"Team", "Character"}, {&team, &character});
    return Accept(team, character);
}

void CCharacterFilterCondition::Filter(const CActorCharacter* character) {
    ValidateCharacterReference(&m_iTeam, &m_uCharacter);
    if (character == nullptr) {
        m_bMet = false;
    } else if (m_uCharacter == 255) {
        m_bMet = CharacterTeamIndex(character) == m_iTeam;
    } else {
        m_bMet = character == GetScenarioCharacter(m_iTeam, m_uCharacter);
    }
}

template <class Msg>
void TCharacterFilterCondition<Msg>::OnMessage(const Sdk::CStateMsg& msg) {
    if (const Msg* event = Sdk::DynamicCast<Msg>(&msg)) Filter(event->GetCharacter());
}

template class TCharacterFilterCondition<CStateMsgCharacterUseBribery>;
template class TCharacterFilterCondition<CStateMsgFouledCharacter>;
template class TCharacterFilterCondition<CStateMsgMovedCharacter>;
template class TCharacterFilterCondition<CStateMsgCharacterDodge>;
template class TCharacterFilterCondition<CStateMsgCharacterPickBall>;
template class TCharacterFilterCondition<CStateMsgCharacterObjectPicked>;

bool CConditionCharacterHasAI::IsDone() const {
    int32_t teamIndex = GetTeam();
    uint8_t number = GetCharacter();
    ValidateCharacterReference(&teamIndex, &number);
    const CActorTeam* team = GetScenarioTeam(teamIndex);
    const CActorPlayerTeam* player = team != nullptr ? team->GetPlayerTeam() : nullptr;
    const auto* computer = player != nullptr ? Sdk::DynamicCast<CActorAITeamRT>(player->GetAITeam()) : nullptr;
    if (computer == nullptr) return false;
    const CActorCharacter* wanted = number == 255 ? nullptr : team->GetCharacter(number);
    for (const SAICharacterRecord& record : computer->GetRecords()) {
        if (record.pCharacter == nullptr || record.iRole == CActorAITeamRT::kRoleStop) continue;
        if (number == 255 || record.pCharacter == wanted) return true;
    }
    return false;
}

void CConditionCharacterApothecary::OnMessage(const Sdk::CStateMsg& msg) {
    const CStateMsgCharacterHeal* heal = Sdk::DynamicCast<CStateMsgCharacterHeal>(&msg);
    if (heal != nullptr && heal->GetValue(0) == 1) Filter(heal->GetCharacter());
}

// ------------------------------------------------------------ character state

int32_t CConditionCharacterState::StatusFromText(const std::string& text) {
    const int32_t named = GetStatusFromName(text);
    return named >= 0 ? named : ParseScenarioInt(text);
}

bool CConditionCharacterState::ReadParamsFrom(const SParamSource& source) {
    int32_t team = 0;
    int8_t character = 0;
    std::string state;
    int32_t number = 0;
    if (source.IsText()) source.Read({}, {&team, &character, &number});
    else source.Read({"Team", "Character", "State"}, {&team, &character, &state});
    m_bMet = false;
    if (!CheckTeamParam(team, "ConditionCharacterState")) return false;
    m_iTeam = team;
    m_uCharacter = static_cast<uint8_t>(character);
    m_iState = source.IsText() ? number : StatusFromText(state);
    return true;
}

void CConditionCharacterState::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* change = Sdk::DynamicCast<CStateMsgCharacterStatusChange>(&msg);
    if (change == nullptr || change->GetStatusRecord() == nullptr) return;
    if (m_iState != -1 && m_iState != change->GetNewStatus()) return;
    ValidateCharacterReference(&m_iTeam, &m_uCharacter);
    const auto* character = dynamic_cast<const CActorCharacter*>(FindCharacterByStatus(change->GetStatusRecord()));
    if (m_iTeam != -1 && (character == nullptr || CharacterTeamIndex(character) != m_iTeam)) return;
    if (m_uCharacter != 255 && (character == nullptr || character->GetNumber() != m_uCharacter)) return;
    m_bMet = true;
}

// ------------------------------------------------------------ ball

template <class Msg>
bool TBallCondition<Msg>::ReadParamsFrom(const SParamSource& source) {
    int32_t team = -1;
    int32_t character = -1;
    source.Read({"Team", "Character"}, {&team, &character});
    m_bMet = false;
    if (!CheckTeamParam(team, "ConditionBall")) return false;
    m_iTeam = team;
    m_iCharacter = character;
    return true;
}

template <class Msg>
void TBallCondition<Msg>::OnMessage(const Sdk::CStateMsg& msg) {
    const Msg* event = Sdk::DynamicCast<Msg>(&msg);
    if (event == nullptr) return;
    const CActorCharacter* character = event->GetCharacter();
    if (m_iTeam != -1 && (character == nullptr || CharacterTeamIndex(character) != m_iTeam)) return;
    if (m_iCharacter != -1 && (character == nullptr || character->GetNumber() != m_iCharacter)) return;
    m_bMet = true;
}

template class TBallCondition<CStateMsgBallCaught>;
template class TBallCondition<CStateMsgMatchMissPass>;

// ------------------------------------------------------------ on cell, position

bool CConditionCharacterOnCell::Accept(int8_t team, int8_t character, int8_t x, int8_t y) {
    m_bMet = false;
    if (!CheckTeamParam(team, "ConditionCharacterOnCell")) return false;
    m_iTeam = team;
    m_uCharacter = static_cast<uint8_t>(character);
    m_iX = x;
    m_iY = y;
    return true;
}

bool CConditionCharacterOnCell::ReadParamsFrom(const SParamSource& source) {
    int8_t team = -1, character = -1, x = -1, y = -1;
    source.Read({"Team", "Character", "X", "Y"}, {&team, &character, &x, &y});
    return Accept(team, character, x, y);
}

bool CConditionCharacterOnCell::Update(int32_t /*frameTime*/) {
    if (m_uCharacter == 255) return true;
    const CActorCharacter* character = GetScenarioCharacter(m_iTeam, m_uCharacter);
    const CCell* cell = character != nullptr ? character->GetCell() : nullptr;
    if (cell != nullptr && static_cast<int32_t>(cell->GetX()) == m_iX && static_cast<int32_t>(cell->GetY()) == m_iY)
        m_bMet = true;
    return true;
}

bool CConditionCharacterPosition::Accept(int8_t team, int8_t character, uint8_t x, uint8_t y, const SCellParam& pos) {
    if (!CheckTeamParam(team, "ConditionCharacterPosition")) return false;
    m_iTeam = team;
    m_uCharacter = static_cast<uint8_t>(character);
    m_uX = (pos.x != 0 || pos.y != 0) ? pos.x : x;
    m_uY = (pos.x != 0 || pos.y != 0) ? pos.y : y;
    return true;
}

bool CConditionCharacterPosition::ReadParamsFrom(const SParamSource& source) {
    int8_t team = -1, character = -1;
    uint8_t x = 0, y = 0;
    SCellParam pos;
    if (source.IsText()) source.Read({}, {&team, &character, &x, &y});
    else source.Read({"Team", "Character", "X", "Y", "Pos"}, {&team, &character, &x, &y, &pos});
    return Accept(team, character, x, y, pos);
}

bool CConditionCharacterPosition::IsDone() const {
    const CActorMatch* match = GetScenarioMatchActor();
    const CCell* cell = match != nullptr ? match->GetCell(m_uX, m_uY) : nullptr;
    if (cell == nullptr) return false;
    int32_t team = m_iTeam;
    uint8_t number = m_uCharacter;
    ValidateCharacterReference(&team, &number);
    const CActorCharacter* occupant = CActorCharacter::OnCell(cell);
    if (occupant == nullptr) return false;
    if (number == 255) return CharacterTeamIndex(occupant) == team;
    return occupant == GetScenarioCharacter(team, number);
}

// ------------------------------------------------------------ selection

bool CConditionCharacterIsSelected::ReadParamsFrom(const SParamSource& source) {
    int8_t team = -1, character = -1;
    bool multi = false;
    source.Read({"Team", "Character", "AllowInMultiSelection"}, {&team, &character, &multi});
    if (!CheckTeamParam(team, "ConditionCharacterIsSelected")) return false;
    m_iTeam = team;
    m_uCharacter = static_cast<uint8_t>(character);
    m_bAllowMultiSelection = multi;
    return true;
}

bool CConditionCharacterIsSelected::IsDone() const {
    const CActorPlayerTeamHuman* human = FindHumanPlayerTeam();
    if (human == nullptr) {
        SDK_WARNING("No human player, can't get selection");
        return false;
    }
    // The selected character and the characters of the selection, each once.
    std::vector<CActorCharacter*> selected = human->GetSelection().GetCharacters();
    CActorCharacter* current = human->GetSelectedCharacter();
    if (current != nullptr && std::find(selected.begin(), selected.end(), current) == selected.end())
        selected.insert(selected.begin(), current);
    if (!m_bAllowMultiSelection && selected.size() > 1) return false;
    int32_t team = m_iTeam;
    uint8_t number = m_uCharacter;
    ValidateCharacterReference(&team, &number);
    for (const CActorCharacter* character : selected) {
        if (character == nullptr) continue;
        if ((team == -1 || CharacterTeamIndex(character) == team) &&
            (number == 255 || character->GetNumber() == number))
            return true;
    }
    return false;
}

// ------------------------------------------------------------ match

bool CConditionMatchCannotBlitzTT::IsDone() const {
    const CActorMatch* match = GetScenarioMatchActor();
    if (match == nullptr || match->IsRealTime()) return true;
    const CActorTeam* team = match->GetActiveTeam();
    if (team == nullptr || !team->CanBlitz()) return true;
    for (const CActorCharacter* character : team->GetCharacters()) {
        if (character == nullptr || character->GetZone() != 0) continue;
        if (character->IsBlitzPossible() && character->GetHasMoved() == 0) return false;
    }
    return true;
}

CConditionCameraMoved::CConditionCameraMoved() = default;
CConditionCameraMoved::~CConditionCameraMoved() = default;

bool CConditionCameraMoved::ReadParamsFrom(const SParamSource& /*source*/) {
    const CGame* game = CGame::GetInstance();
    Sdk::CInputManager* inputs = game != nullptr ? game->GetInputManager() : nullptr;
    if (inputs == nullptr) return false;
    auto context = std::make_unique<Sdk::CInputCommandContext>();
    if (!context->Init(inputs)) {
        context->Release();
        return false;
    }
    m_pContext = std::move(context);
    return true;
}

void CConditionCameraMoved::Start() {
    for (bool& moved : m_abMoved) moved = false;
    if (!m_pContext) return;
    for (size_t i = 0; i < 4; ++i) {
        if (m_pContext->IsBound(kCommands[i])) continue;
        m_pContext->Bind(kCommands[i], [this, i](const Sdk::InputCommandEvent&) { m_abMoved[i] = true; });
    }
}

void CConditionCameraMoved::Stop() {
    if (m_pContext) m_pContext->UnbindAll();
}

bool CConditionCameraMoved::IsDone() const {
    return m_abMoved[0] && m_abMoved[1] && m_abMoved[2] && m_abMoved[3];
}

// ------------------------------------------------------------ match

bool CConditionMatchNbCharactersOnField::ReadParamsFrom(const SParamSource& source) {
    uint8_t team = 0, count = 0;
    source.Read({"Team", "Nb"}, {&team, &count});
    if (!CheckTeamParam(team, "ConditionMatchNbCharactersOnField")) return false;
    m_iTeam = team;
    m_uCount = count;
    return true;
}

bool CConditionMatchNbCharactersOnField::IsDone() const {
    const CActorTeam* team = GetScenarioTeam(m_iTeam);
    if (team == nullptr) return false;
    uint32_t onField = 0;
    for (const CActorCharacter* character : team->GetCharacters())
        if (character != nullptr && character->GetZone() == 0) ++onField;
    return onField == m_uCount;
}

bool CConditionMatchTouchDown::ReadParamsFrom(const SParamSource& source) {
    int8_t team = 0;
    source.Read({"Team"}, {&team});
    if (!CheckTeamParam(team, "ConditionMatchTouchDown")) return false;
    m_iTeam = team;
    return true;
}

bool CConditionMatchTouchDown::IsDone() const {
    const CActorMatch* match = GetScenarioMatchActor();
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    const CActorCharacter* carrier = ball != nullptr ? ball->GetCarrier() : nullptr;
    if (carrier == nullptr) return false;
    const CActorTeam* team = GetScenarioTeam(m_iTeam);
    return team != nullptr && carrier->GetTeam() == team && ball->IsTouchdownScored();
}

bool CConditionMatchActivePause::IsDone() const {
    const auto* match = Sdk::DynamicCast<CActorMatchRT>(GetScenarioMatchActor());
    return match != nullptr && match->IsPaused();
}

bool CConditionMatchPlaying::IsDone() const {
    const Sdk::CState* state = MatchState();
    return Sdk::IsKindOf<CStateMatchActionTT>(state) || Sdk::IsKindOf<CStateMatchGameplayRT>(state) ||
           Sdk::IsKindOf<CStateMatchSelectTT>(state);
}

bool CConditionMatchPlacement::IsDone() const {
    return Sdk::IsKindOf<CStateMatchPlacement>(MatchState());
}

bool CConditionMatchEnterSelect::IsDone() const {
    return Sdk::IsKindOf<CStateMatchSelectTT>(MatchState());
}

bool CConditionTackleZonesShown::ReadParamsFrom(const SParamSource& source) {
    bool shown = true;
    source.Read({"ShouldBeShown"}, {&shown});
    m_bShouldBeShown = shown;
    m_bShown = false;
    return true;
}

void CConditionTackleZonesShown::OnMessage(const Sdk::CStateMsg& msg) {
    if (const auto* toggle = Sdk::DynamicCast<CStateMsgGuiToggleTackleZones>(&msg))
        m_bShown = static_cast<uint8_t>(toggle->GetValue(0)) != 0;
}

} // namespace KR::Scenario
