#include "game/Game/Scenario/ActionMatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Output.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Camera/CameraSwitch.h"
#include "game/Game/Actors/Camera/StateCamera.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Gui/StateMsgGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Referee/ActorReferee.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Net/NetCommandManager.h"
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

bool CActionMatchRestrictCellClick::Step(uint32_t /*frameMs*/) {
    const CScenario* scenario = GetScenario();
    CActorMatch* match = GetScenarioMatchActor();
    if (scenario == nullptr || match == nullptr || m_iCellKind == -1) return true;
    if (!scenario->IsHookOn(HOOK_RESTRICT_CELL_CLICK)) return true;
    match->GetPitchGrid().ShowCellDecal(static_cast<uint8_t>(scenario->GetHook(HOOK_RESTRICT_CELL_CLICK_X)),
                                        static_cast<uint8_t>(scenario->GetHook(HOOK_RESTRICT_CELL_CLICK_Y)),
                                        m_iCellKind);
    return true;
}

bool CActionMatchRestrictCellClick::IsDone() const {
    const CScenario* scenario = GetScenario();
    return scenario == nullptr || !scenario->IsHookOn(HOOK_RESTRICT_CELL_CLICK);
}

// ------------------------------------------------------------ end turn, placement end

bool CActionMatchEndTurn::ReadParamsFrom(const SParamSource& source) {
    int32_t team = 0;
    source.Read({"Team"}, {&team});
    m_bDone = false;
    m_bSent = false;
    if (!CheckTeamParam(team, "ActionMatchEndTurn")) return false;
    m_iTeam = team;
    return true;
}

void CActionMatchEndTurn::Start() {
    ValidateCharacterReference(&m_iTeam, nullptr);
    m_bDone = false;
    m_bSent = false;
    const CActorMatch* match = GetScenarioMatchActor();
    if (match != nullptr && match->IsRealTime()) m_bDone = true;
}

bool CActionMatchEndTurn::Update(int32_t /*frameTime*/) {
    if (m_bSent) return true;
    const CActorMatch* match = GetScenarioMatchActor();
    if (match == nullptr || !Sdk::IsKindOf<CStateMatchSelectTT>(match->GetCurrentState())) return true;
    const int32_t active = match->GetActiveTeamIndex();
    if (m_iTeam != -1 && m_iTeam != active) return true;
    auto* commands = Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance());
    if (commands != nullptr && commands->MakeEndTurn(active, match->GetTurnEndCode())) m_bSent = true;
    return true;
}

void CActionMatchEndTurn::OnMessage(const Sdk::CStateMsg& msg) {
    if (Sdk::IsKindOf<CStateMsgMatchTTGameplayEndTurn>(&msg)) m_bDone = true;
}

bool CActionMatchForcePlacementEnd::IsDone() const {
    CActorGame* game = GetScenarioGameActor();
    const CActorGui* gui = game != nullptr ? game->GetGuiActor() : nullptr;
    const auto* screen = gui != nullptr ? Sdk::DynamicCast<CStateGuiMatchPlayBase>(gui->GetCurrentState()) : nullptr;
    if (screen == nullptr || !screen->IsPlacementPanelOpen()) return false;
    CStateMsgMatchForceHumanPlacementEnd end;
    game->HandleMessage(end, true);
    return true;
}

// ------------------------------------------------------------ human controllers

namespace {

// The human controllers of teams 0 and 1.
std::vector<CActorPlayerTeamHuman*> ScenarioHumanControllers() {
    std::vector<CActorPlayerTeamHuman*> humans;
    for (int32_t index = 0; index < 2; ++index) {
        const CActorTeam* team = GetScenarioTeam(index);
        auto* human = team != nullptr ? Sdk::DynamicCast<CActorPlayerTeamHuman>(team->GetPlayerTeam()) : nullptr;
        if (human != nullptr) humans.push_back(human);
    }
    return humans;
}

} // namespace

bool CActionMatchDisablePlayers::ReadParamsFrom(const SParamSource& source) {
    std::string players;
    source.Read({"Players"}, {&players});
    m_players.clear();
    std::vector<std::string> items;
    if (Sdk::ParseNestedList(players, items)) {
        for (const std::string& item : items) m_players.push_back(ParseScenarioInt(item));
    }
    return true;
}

void CActionMatchDisablePlayers::Start() {
    for (CActorPlayerTeamHuman* human : ScenarioHumanControllers()) human->SetDisabledCharacters(m_players);
}

bool CActionOnMatchCell::ReadParamsFrom(const SParamSource& source) {
    source.Read({"X", "Y"}, {&m_uX, &m_uY});
    return true;
}

void CActionMatchMoveCursor::Start() {
    for (CActorPlayerTeamHuman* human : ScenarioHumanControllers()) human->SetCursorCell(m_uX, m_uY);
}

// ------------------------------------------------------------ camera

bool CActionMatchActiveCameraAuto::ReadParamsFrom(const SParamSource& source) {
    source.Read({"Active"}, {&m_bActive});
    return true;
}

void CActionMatchActiveCameraAuto::Start() {
    const CActorGame* game = GetScenarioGameActor();
    const CActorCamera* camera = game != nullptr ? game->GetCameraActor() : nullptr;
    if (camera == nullptr) return;
    if (CScenario* scenario = GetScenario()) scenario->SetHook(HOOK_FORCING_CAMERA_AUTO, m_bActive ? 1 : 0);
    if (!m_bActive) {
        SwitchCameraToDefault(false, true);
    } else if (!Sdk::IsKindOf<CStateCameraMatchAuto>(camera->GetCurrentState())) {
        SwitchCameraToAutomatic(true);
    }
}

void CActionMatchCameraAutoOnCell::Start() {
    const CActorGame* game = GetScenarioGameActor();
    const CActorCamera* camera = game != nullptr ? game->GetCameraActor() : nullptr;
    const CActorMatch* match = GetScenarioMatchActor();
    if (camera == nullptr || match == nullptr) return;
    CCell* cell = match->GetCell(m_uX, m_uY);
    if (auto* automatic = Sdk::DynamicCast<CStateCameraMatchAuto>(camera->GetCurrentState())) {
        automatic->LookAtCell(cell);
        return;
    }
    SDK_WARNING("Camera is not in CameraAuto state. Unable to set target");
}

// ------------------------------------------------------------ referee

namespace {

CActorReferee* ScenarioReferee() {
    const CActorMatch* match = GetScenarioMatchActor();
    return match != nullptr ? match->GetReferee() : nullptr;
}

} // namespace

bool CActionMatchHideReferee::ReadParamsFrom(const SParamSource& source) {
    source.Read({"Hide"}, {&m_bHide});
    return true;
}

void CActionMatchHideReferee::Start() {
    CActorReferee* referee = ScenarioReferee();
    if (referee == nullptr || !referee->Has3DObject()) return;
    const uint32_t flags = referee->GetNodeFlags();
    referee->SetNodeFlags(m_bHide ? (flags | CActorReferee::kNodeCulled) : (flags & ~CActorReferee::kNodeCulled));
}

bool CActionMatchHideReferee::IsDone() const {
    const CActorReferee* referee = ScenarioReferee();
    if (referee == nullptr || !referee->Has3DObject()) return true;
    return referee->IsNodeCulled() == m_bHide;
}

void CActionMatchTeleportReferee::Start() {
    const CActorMatch* match = GetScenarioMatchActor();
    if (CActorReferee* referee = ScenarioReferee()) referee->TeleportToCell(match->GetCell(m_uX, m_uY));
}

bool CActionMatchTeleportReferee::IsDone() const {
    const CActorReferee* referee = ScenarioReferee();
    if (referee == nullptr) return true;
    return referee->GetCell() == GetScenarioMatchActor()->GetCell(m_uX, m_uY);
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
    ball->AddHold(!m_bVisible, kScenarioHideSource);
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
    Place();
}

// The ball leaves its carrier and comes to rest at the destination: no
// flight target, landed, Idle, the cell under it its cell.
void CActionBallTeleport::Place() {
    CActorBall* ball = ScenarioBall();
    if (ball == nullptr || !m_bHasDestination) return;
    ball->SetCarrier(nullptr);
    ball->PlaceAt2D(m_afDestination[0], m_afDestination[1]);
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
