#pragma once
// Match control, ball, referee and team actions. Hook writers write into the
// scenario that holds them; actions that find no match, team or ball skip
// their effect and finish as their kind says.

#include <cstdint>
#include <string>
#include <vector>

#include "game/Game/Scenario/Task.h"

namespace KR::Scenario {

// "ActionMatchForceNextBlockDiceResult": hooks 0-2 hold D1-D3 until the next
// block-dice message; Stop puts the saved values back.
class CActionMatchForceNextBlockDiceResult : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    void Stop() override;
    void OnMessage(const Sdk::CStateMsg& msg) override;
    bool IsDone() const override { return m_bDone; }

private:
    bool m_bDone = false;
    uint8_t m_auDice[3] = {0, 0, 0};
    uint8_t m_auSaved[3] = {0, 0, 0};
    bool m_bSaved = false;
};

// "ActionMatchForceKickToSquare": hook 3 on, hooks 4/5 the cell, until the
// match enters its kick-off-begin state; Stop puts the saved values back.
class CActionMatchForceKickToSquare : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    void Stop() override;
    bool IsDone() const override;

private:
    uint8_t m_uX = 0;
    uint8_t m_uY = 0;
    uint8_t m_uSavedX = 0;
    uint8_t m_uSavedY = 0;
    bool m_bSavedSwitch = false;
    bool m_bSaved = false;
};

// "ActionMatchForceKickoffEvent": hook 17 := "Event" (0 switches it off).
class CActionMatchForceKickoffEvent : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;

private:
    int32_t m_iEvent = 0;
};

// "ActionBallReboundDirection": hook 6 := "Direction" (1-8 fix the bounce).
class CActionBallReboundDirection : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;

private:
    int8_t m_iDirection = 0;
};

// "ActionMatchRestrictCellClick": clicks only on one cell (the referenced
// character's, or (X, Y) without a team) until the player has clicked it.
class CActionMatchRestrictCellClick : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    // While the restriction holds, shows the cell kind's decal on the cell.
    bool Step(uint32_t frameMs) override;
    bool IsDone() const override;

    int32_t GetCellKind() const { return m_iCellKind; }
    // The pitch decal kind of a name (exact case), or -1.
    static int32_t CellKindFromName(const std::string& name);

private:
    bool Accept(int32_t team, int8_t character, uint8_t x, uint8_t y, const std::string& kind);

    int32_t m_iTeam = -1;
    uint8_t m_uCharacter = 0;
    uint8_t m_uX = 0;
    uint8_t m_uY = 0;
    int32_t m_iCellKind = -1;
};

// "ActionMatchEndTurn": "Team" (32-bit, 0; -1 any). In a turn-based match it
// waits for the selection state of that team's turn, ends the turn through
// the command layer and finishes on the end-of-turn message; a real-time
// match finishes it at once.
class CActionMatchEndTurn : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    bool Update(int32_t frameTime) override;
    void OnMessage(const Sdk::CStateMsg& msg) override;
    bool IsDone() const override { return m_bDone; }

private:
    int32_t m_iTeam = 0;
    bool m_bDone = false;
    bool m_bSent = false;
};

// "ActionMatchForcePlacementEnd": once the match screen shows its placement
// panel, tells the actor tree to end the human placement.
class CActionMatchForcePlacementEnd : public CAction {
public:
    bool IsDone() const override;
};

// "ActionMatchDisablePlayers": "Players", a list "(2,4)" of character
// numbers that the human controllers may not select (empty: all enabled).
class CActionMatchDisablePlayers : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    const std::vector<int32_t>& GetPlayers() const { return m_players; }

private:
    std::vector<int32_t> m_players;
};

// The actions on one pitch cell, "X" and "Y" (unsigned 8-bit, 0).
class CActionOnMatchCell : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;

protected:
    uint8_t m_uX = 0;
    uint8_t m_uY = 0;
};

// "ActionMatchMoveCursor": the human controllers' cursor goes to the cell.
class CActionMatchMoveCursor : public CActionOnMatchCell {
public:
    void Start() override;
};

// "ActionMatchActiveCameraAuto": "Active"; hook 81 ("ForcingCameraAuto")
// follows it and the camera goes to its automatic or standard mode.
class CActionMatchActiveCameraAuto : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;

private:
    bool m_bActive = false;
};

// "ActionMatchCameraAutoOnCell": the automatic camera looks at the cell (a
// warning when the camera is in another mode).
class CActionMatchCameraAutoOnCell : public CActionOnMatchCell {
public:
    void Start() override;
};

// "ActionMatchHideReferee": "Hide"; the referee's node is culled or drawn.
class CActionMatchHideReferee : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    bool IsDone() const override;

private:
    bool m_bHide = false;
};

// "ActionMatchTeleportReferee": done once the referee stands on the cell.
class CActionMatchTeleportReferee : public CActionOnMatchCell {
public:
    void Start() override;
    bool IsDone() const override;
};

// "ActionMatchHideGrid": tells the actor tree to hide the pitch grid.
class CActionMatchHideGrid : public CAction {
public:
    void Start() override;
};

// "ActionMatchSetNbBriberies" / "ActionMatchSetNbReRolls": "Team" and "Nb"
// (unsigned 8-bit); done when the team holds that many.
class CActionMatchSetTeamCount : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;

protected:
    int32_t m_iTeam = 0;
    uint8_t m_uCount = 0;
};

class CActionMatchSetNbBriberies : public CActionMatchSetTeamCount {
public:
    void Start() override;
    bool IsDone() const override;
};

class CActionMatchSetNbReRolls : public CActionMatchSetTeamCount {
public:
    void Start() override;
    bool IsDone() const override;
};

// "ActionTeamAddBriberyOfReferee": adds "Number" bribes (stopping at 255).
class CActionTeamAddBriberyOfReferee : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    void Stop() override { m_bDone = false; }
    bool IsDone() const override { return m_bDone; }

private:
    int32_t m_iTeam = -1;
    uint8_t m_uNumber = 1;
    bool m_bDone = false;
};

// "ActionBallEnableCatching".
class CActionBallEnableCatching : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    bool IsDone() const override;

private:
    bool m_bEnable = false;
};

// "ActionBallVisible": one hide request of the scenarios' source (5) more
// (hide) or fewer (show), and the ball's node shown or hidden.
class CActionBallVisible : public CAction {
public:
    static constexpr int kScenarioHideSource = 5;

    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    bool IsDone() const override;

private:
    bool m_bVisible = false;
};

// "ActionBallTeleport": the ball leaves its carrier, ends any flight or bounce
// and is placed on the cell (or the first free neighbour when the cell must be
// empty and is not).
class CActionBallTeleport : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    bool Update(int32_t frameTime) override;
    bool IsDone() const override;

private:
    void Place();

    uint8_t m_uX = 0;
    uint8_t m_uY = 0;
    float m_afDestination[2] = {0.0f, 0.0f};
    bool m_bMustBeEmpty = false;
    bool m_bHasDestination = false;
};

} // namespace KR::Scenario
