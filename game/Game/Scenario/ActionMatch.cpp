#include "game/Game/Scenario/ActionMatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Sdk/Common/Output.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/StateMsgGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Scenario/CharacterReference.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Scenario/Scenario.h"

namespace KR::Scenario {

// ------------------------------------------------------------ block dice

bool CActionMatchForceNextBlockDiceResult::ReadParamsFrom(const SParamSource& source) {
    source.Read({"D1", "D2", "D3"}, {&m_auDice[0], &m_auDice[1], &m_auDice[2]});
    return true;
}

void CActionMatchForceNextBlockDiceResult::Start() {
    m_bDone = false;
    m_bSaved = false;
    CScenario* scenario = GetScenario();
    if (scenario == nullptr) return;
    for (int i = 0; i < 3; ++i) {
        m_auSaved[i] = static_cast<uint8_t>(scenario->GetHook(HOOK_FORCING_BLOCK_DICE1_VALUE + i));
        scenario->SetHook(HOOK_FORCING_BLOCK_DICE1_VALUE + i, m_auDice[i]);
    }
    m_bSaved = true;
}

void CActionMatchForceNextBlockDiceResult::Stop() {
    CScenario* scenario = GetScenario();
    if (scenario == nullptr || !m_bSaved) return;
    for (int i = 0; i < 3; ++i) scenario->SetHook(HOOK_FORCING_BLOCK_DICE1_VALUE + i, m_auSaved[i]);
    m_bSaved = false;
}

void CActionMatchForceNextBlockDiceResult::OnMessage(const Sdk::CStateMsg& msg) {
    if (Sdk::IsKindOf<CStateMsgMatchDiceBlock>(&msg)) m_bDone = true;
}

// ------------------------------------------------------------ kick to square

bool CActionMatchForceKickToSquare::ReadParamsFrom(const SParamSource& source) {
    source.Read({"X", "Y"}, {&m_uX, &m_uY});
    m_bSavedSwitch = false;
    return true;
}

void CActionMatchForceKickToSquare::Start() {
    m_bSaved = false;
    CScenario* scenario = GetScenario();
    if (scenario == nullptr) return;
    m_uSavedX = static_cast<uint8_t>(scenario->GetHook(HOOK_FORCING_BALL_ENGAGEMENT_TARGET_X));
    m_uSavedY = static_cast<uint8_t>(scenario->GetHook(HOOK_FORCING_BALL_ENGAGEMENT_TARGET_Y));
    m_bSavedSwitch = scenario->IsHookOn(HOOK_FORCING_BALL_ENGAGEMENT_TARGET);
    scenario->SetHook(HOOK_FORCING_BALL_ENGAGEMENT_TARGET, 1);
    scenario->SetHook(HOOK_FORCING_BALL_ENGAGEMENT_TARGET_X, m_uX);
    scenario->SetHook(HOOK_FORCING_BALL_ENGAGEMENT_TARGET_Y, m_uY);
    m_bSaved = true;
}

void CActionMatchForceKickToSquare::Stop() {
    CScenario* scenario = GetScenario();
    if (scenario == nullptr || !m_bSaved) return;
    scenario->SetHook(HOOK_FORCING_BALL_ENGAGEMENT_TARGET, m_bSavedSwitch ? 1 : 0);
    scenario->SetHook(HOOK_FORCING_BALL_ENGAGEMENT_TARGET_X, m_uSavedX);
    scenario->SetHook(HOOK_FORCING_BALL_ENGAGEMENT_TARGET_Y, m_uSavedY);
    m_bSaved = false;
}

bool CActionMatchForceKickToSquare::IsDone() const {
    const CActorMatch* match = GetScenarioMatchActor();
    return match != nullptr && Sdk::IsKindOf<CStateMatchEngagementKickoffBegin>(match->GetCurrentState());
}

// ------------------------------------------------------------ kick-off event, rebound

bool CActionMatchForceKickoffEvent::ReadParamsFrom(const SParamSource& source) {
    int8_t event = 0;
    source.Read({"Event"}, {&event});
    m_iEvent = event;
    return true;
}

void CActionMatchForceKickoffEvent::Start() {
    if (CScenario* scenario = GetScenario()) scenario->SetHook(HOOK_FORCING_KICKOFF_EVENT, m_iEvent);
}

bool CActionBallReboundDirection::ReadParamsFrom(const SParamSource& source) {
    // The positional form defaults to 255 (read as -1: random).
    int8_t direction = source.IsText() ? -1 : 0;
    source.Read({"Direction"}, {&direction});
    m_iDirection = direction;
    return true;
}

void CActionBallReboundDirection::Start() {
    if (CScenario* scenario = GetScenario()) scenario->SetHook(HOOK_FORCING_BALL_REBOUND_DIRECTION, m_iDirection);
}

// ------------------------------------------------------------ restricted click

int32_t CActionMatchRestrictCellClick::CellKindFromName(const std::string& name) {
    static const char* const kKinds[] = {
        "CharacterBallCarrier", "CharacterCatchedByReferre", "CharacterDead", "CharacterKO",
        "CharacterPlacementDestInvalid", "CharacterPlacementDestValid", "CharacterPushChoices",
        "CharacterPushChoicesHint", "CharacterStunned", "CharacterTargetOk", "CloserToEngageBallCharacter", "Cursor",
        "Empty", "EngagementBallDestination", "Grid", "Kickoff", "MouseOverBall", "MouseOverChar",
        "MouseOverCharSel", "SelectedCharacter", "TTAllowedMove", "TTCharacterAlreadyUsed", "TTCharacterAssist",
        "TTCharacterNotUsed", "TTGoingForIt", "TTLastWaypoint", "TTOpponent", "TTOpponentAllowedMove",
        "TTOpponentAssist", "TTOpponentGoingForIt", "TTTeamMember", "TTWaypoint", "TTWaypointGoingForIt",
        "TTWaypointLeap", "TTWaypointTackle", "TackleZone"};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kKinds)); ++i)
        if (name == kKinds[i]) return i;
    return -1;
}

bool CActionMatchRestrictCellClick::Accept(int32_t team, int8_t character, uint8_t x, uint8_t y,
                                           const std::string& kind) {
    if (!CheckTeamParam(team, "ActionMatchRestrictCellClick")) return false;
    m_iTeam = team;
    m_uCharacter = ClampActionCharacter(character, "ActionMatchRestrictCellClick");
    m_uX = x;
    m_uY = y;
    m_iCellKind = CellKindFromName(kind);
    return true;
}

bool CActionMatchRestrictCellClick::ReadParamsFrom(const SParamSource& source) {
    // The positional form defaults to team 0.
    int32_t team = source.IsText() ? 0 : -1;
    int8_t character = 0;
    uint8_t x = 0, y = 0;
    std::string kind;
    source.Read({"Team", "Character", "X", "Y", "CellType"}, {&team, &character, &x, &y, &kind});
    return Accept(team, character, x, y, kind);
}

void CActionMatchRestrictCellClick::Start() {
    uint8_t x = m_uX;
    uint8_t y = m_uY;
    if (m_iTeam != -1) {
        ValidateCharacterReference(&m_iTeam, &m_uCharacter);
        const CActorCharacter* character = GetScenarioCharacter(m_iTeam, m_uCharacter);
        const CCell* cell = character != nullptr ? character->GetCell() : nullptr;
        if (cell == nullptr) return;
        x = cell->GetX();
        y = cell->GetY();
    }
    CScenario* scenario = GetScenario();
    if (scenario == nullptr) return;
    scenario->SetHook(HOOK_RESTRICT_CELL_CLICK, 1);
    scenario->SetHook(HOOK_RESTRICT_CELL_CLICK_X, x);
    scenario->SetHook(HOOK_RESTRICT_CELL_CLICK_Y, y);
}

bool CActionMatchRestrictCellClick::IsDone() const {
    const CScenario* scenario = GetScenario();
    return scenario == nullptr || !scenario->IsHookOn(HOOK_RESTRICT_CELL_CLICK);
}

void CActionMatchHideGrid::Start() {
    if (CActorGame* game = GetScenarioGameActor()) {
        CStateMsgGuiHideGrid hide;
        game->HandleMessage(hide, true);
    }
}

// ------------------------------------------------------------ team counts

bool CActionMatchSetTeamCount::ReadParamsFrom(const SParamSource& source) {
    uint8_t team = 0;
    source.Read({"Team", "Nb"}, {&team, &m_uCount});
    if (!CheckTeamParam(team, "ActionMatchSetNb")) return false;
    m_iTeam = team;
    return true;
}

void CActionMatchSetNbBriberies::Start() {
    if (CActorTeam* team = GetScenarioTeam(m_iTeam)) team->SetBriberies(m_uCount);
}

bool CActionMatchSetNbBriberies::IsDone() const {
    const CActorTeam* team = GetScenarioTeam(m_iTeam);
    return team != nullptr && team->GetBriberies() == m_uCount;
}

void CActionMatchSetNbReRolls::Start() {
    if (CActorTeam* team = GetScenarioTeam(m_iTeam)) team->SetReRolls(m_uCount);
}

bool CActionMatchSetNbReRolls::IsDone() const {
    const CActorTeam* team = GetScenarioTeam(m_iTeam);
    return team != nullptr && team->GetReRolls() == m_uCount;
}

bool CActionTeamAddBriberyOfReferee::ReadParamsFrom(const SParamSource& source) {
    // The positional form defaults to team 0.
    int32_t team = source.IsText() ? 0 : -1;
    uint8_t number = 1;
    source.Read({"Team", "Number"}, {&team, &number});
    m_bDone = false;
    if (!CheckTeamParam(team, "ActionTeamAddBriberyOfReferee")) return false;
    m_iTeam = team;
    m_uNumber = number;
    return true;
}

void CActionTeamAddBriberyOfReferee::Start() {
    CActorTeam* team = m_iTeam != -1 ? GetScenarioTeam(m_iTeam) : nullptr;
    if (team == nullptr) {
        SDK_WARNING("No team selected to give bribery of referee");
        return;
    }
    team->SetBriberies(static_cast<uint8_t>(std::min(255, team->GetBriberies() + m_uNumber)));
    m_bDone = true;
}

// ------------------------------------------------------------ ball

namespace {

CActorBall* ScenarioBall() {
    const CActorMatch* match = GetScenarioMatchActor();
    return match != nullptr ? match->GetBall(false) : nullptr;
}

} // namespace

bool CActionBallEnableCatching::ReadParamsFrom(const SParamSource& source) {
    source.Read({"Enable"}, {&m_bEnable});
    return true;
}

void CActionBallEnableCatching::Start() {
    if (CActorBall* ball = ScenarioBall()) ball->SetCatchingEnabled(m_bEnable);
}

bool CActionBallEnableCatching::IsDone() const {
    const CActorBall* ball = ScenarioBall();
    return ball != nullptr && ball->IsCatchingEnabled() == m_bEnable;
}

bool CActionBallVisible::ReadParamsFrom(const SParamSource& source) {
    source.Read({"Visible"}, {&m_bVisible});
    return true;
}

void CActionBallVisible::Start() {
    CActorBall* ball = ScenarioBall();
    if (ball == nullptr) return;
    ball->AddHideRequest(kScenarioHideSource, !m_bVisible);
    ball->SetVisible(m_bVisible);
}

bool CActionBallVisible::IsDone() const {
    const CActorBall* ball = ScenarioBall();
    return ball != nullptr && ball->IsHidden() == !m_bVisible && ball->IsVisible() == m_bVisible;
}

bool CActionBallTeleport::ReadParamsFrom(const SParamSource& source) {
    if (source.IsText()) {
        source.Read({}, {&m_uX, &m_uY, &m_bMustBeEmpty});
        return true;
    }
    SCellParam pos;
    source.Read({"X", "Y", "Pos", "DestCellMustBeEmpty"}, {&m_uX, &m_uY, &pos, &m_bMustBeEmpty});
    if (pos.x != 0 || pos.y != 0) {
        m_uX = pos.x;
        m_uY = pos.y;
    }
    return true;
}

void CActionBallTeleport::Start() {
    m_bHasDestination = false;
    CActorMatch* match = GetScenarioMatchActor();
    if (match == nullptr || ScenarioBall() == nullptr) return;
    CCell* cell = match->GetCell(m_uX, m_uY);
    if (cell == nullptr) return;
    if (m_bMustBeEmpty && cell->GetOccupant() != nullptr) {
        if (CCell* free = cell->GetFirstFreeNeighbour()) cell = free;
    }
    m_afDestination[0] = cell->GetCentre().x;
    m_afDestination[1] = cell->GetCentre().y;
    m_bHasDestination = true;
    if (CActorBall* ball = ScenarioBall()) ball->SetCell(cell);
    Place();
}

void CActionBallTeleport::Place() {
    CActorBall* ball = ScenarioBall();
    if (ball == nullptr || !m_bHasDestination) return;
    ball->SetCarrier(nullptr);
    ball->SetPosition2D(m_afDestination[0], m_afDestination[1]);
}

bool CActionBallTeleport::Update(int32_t /*frameTime*/) {
    if (!IsDone()) Place();
    return true;
}

bool CActionBallTeleport::IsDone() const {
    const CActorBall* ball = ScenarioBall();
    if (ball == nullptr || !m_bHasDestination) return true;
    float x = 0.0f, y = 0.0f;
    ball->GetPosition2D(x, y);
    constexpr float kEpsilon = 1e-4f;
    return std::fabs(x - m_afDestination[0]) <= kEpsilon && std::fabs(y - m_afDestination[1]) <= kEpsilon;
}

} // namespace KR::Scenario
