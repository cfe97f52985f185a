#pragma once
// KR::CActorPlayerTeam: the controller of a team (human, computer, network
// or replay; least form), with its computer-team actor (may be missing), its
// character selection, and the player-team states the command layer and the
// scenarios answer.
//
// KR::CActorPlayerTeamHuman is the human controller: it keeps the chosen
// cells of the order being planned, the numbers of the characters it may not
// select and its cursor cell. While the scenario hook "DisableManualSelection"
// is on, no selection change passes.

#include <cstdint>
#include <utility>
#include <vector>

#include "Sdk/App/StateMachine/State.h"
#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorAITeam;
class CActorCharacter;
class CCell;

// The characters a controller has selected, in selection order.
class CActorCharacterSelection {
public:
    const std::vector<CActorCharacter*>& GetCharacters() const { return m_characters; }
    size_t GetCount() const { return m_characters.size(); }
    // The first selected character, or null.
    CActorCharacter* GetFirst() const { return m_characters.empty() ? nullptr : m_characters.front(); }
    // Appends a character not selected yet (null is ignored).
    void Add(CActorCharacter* character);
    void Clear() { m_characters.clear(); }

private:
    std::vector<CActorCharacter*> m_characters;
};

class CActorPlayerTeam : public CActor {
    SDK_DECLARE_CLASS(CActorPlayerTeam)
public:
    CActorPlayerTeam();
    ~CActorPlayerTeam() override;

    CActorAITeam* GetAITeam() const { return m_pAITeam; }
    void SetAITeam(CActorAITeam* ai) { m_pAITeam = ai; }

    // ---- selection
    CActorCharacterSelection& GetSelection() { return m_selection; }
    const CActorCharacterSelection& GetSelection() const { return m_selection; }
    CActorCharacter* GetSelectedCharacter() const { return m_selection.GetFirst(); }
    // Selects the character alone, as a click of the player would; refused
    // (false) for null and while "DisableManualSelection" is on.
    virtual bool SelectCharacter(CActorCharacter* character);
    // Empties the selection; refused while "DisableManualSelection" is on.
    bool ClearSelection();

    // The animation trace watches only teams whose trace gate is 0.
    int32_t GetTraceGate() const { return m_iTraceGate; }
    void SetTraceGate(int32_t gate) { m_iTraceGate = gate; }

protected:
    // The scenario hook "DisableManualSelection" is on.
    static bool IsManualSelectionDisabled();

private:
    CActorAITeam* m_pAITeam = nullptr;
    CActorCharacterSelection m_selection;
    int32_t m_iTraceGate = 0;
};

class CActorPlayerTeamHuman : public CActorPlayerTeam {
    SDK_DECLARE_CLASS(CActorPlayerTeamHuman)
public:
    // Also refuses a character whose number is disabled.
    bool SelectCharacter(CActorCharacter* character) override;

    // The numbers of the characters this controller may not select.
    const std::vector<int32_t>& GetDisabledCharacters() const { return m_disabled; }
    void SetDisabledCharacters(std::vector<int32_t> numbers) { m_disabled = std::move(numbers); }
    bool IsCharacterDisabled(int32_t number) const;

    // The cells chosen for the order being planned.
    std::vector<CCell*>& GetChosenCells() { return m_chosenCells; }
    const std::vector<CCell*>& GetChosenCells() const { return m_chosenCells; }

    // Moves the cursor to that cell of the match grid (coordinates clamped
    // to the pitch); false without a match.
    bool SetCursorCell(uint8_t x, uint8_t y);
    CCell* GetCursorCell() const { return m_pCursor; }

private:
    std::vector<int32_t> m_disabled;
    std::vector<CCell*> m_chosenCells;
    CCell* m_pCursor = nullptr;
};

class CStatePlayerTeam : public Sdk::CState {
    SDK_DECLARE_CLASS(CStatePlayerTeam)
public:
    CStatePlayerTeam();
    ~CStatePlayerTeam() override;
};

// The selection states of the player teams.
class CStatePlayerTeamSelect : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamSelect)
};

// The human player's turn-based selection (least form): a plan is the
// character and the chosen cell; confirming gives the selected character
// the order for the last chosen cell (an action on another character
// standing there, else a move).
class CStatePlayerTeamSelectHumanTT : public CStatePlayerTeamSelect {
    SDK_DECLARE_CLASS(CStatePlayerTeamSelectHumanTT)
public:
    // The human player team that holds this state, or null.
    CActorPlayerTeamHuman* GetPlayerTeam() const;
    // Plans the character's move or action towards `to` as the player's
    // click would: the chosen cells become that cell.
    void PlanMove(CCell* from, CCell* to, CActorCharacter* character);
    // Confirms the selected character's planned order.
    void ConfirmOrder();
    int GetConfirmCount() const { return m_iConfirmed; }
    CCell* GetPlannedFrom() const { return m_pFrom; }

private:
    CCell* m_pFrom = nullptr;
    int m_iConfirmed = 0;
};

class CStatePlayerTeamPlacement : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamPlacement)
public:
    // Places the character (the least form keeps the last placement); true.
    bool PlaceCharacter(CActorCharacter* character, CCell* cell);
    CActorCharacter* GetPlacedCharacter() const { return m_pCharacter; }
    CCell* GetPlacedCell() const { return m_pCell; }

private:
    CActorCharacter* m_pCharacter = nullptr;
    CCell* m_pCell = nullptr;
};

// The states that watch a throwing character.
class CStatePlayerTeamWatchThrower : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamWatchThrower)
public:
    CActorCharacter* GetThrower() const { return m_pThrower; }
    void SetThrower(CActorCharacter* thrower) { m_pThrower = thrower; }

private:
    CActorCharacter* m_pThrower = nullptr;
};

class CStatePlayerTeamInterception : public CStatePlayerTeamWatchThrower {
    SDK_DECLARE_CLASS(CStatePlayerTeamInterception)
};

class CStatePlayerTeamPassBlock : public CStatePlayerTeamWatchThrower {
    SDK_DECLARE_CLASS(CStatePlayerTeamPassBlock)
};

class CStatePlayerTeamPushSideStepCharacter : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamPushSideStepCharacter)
public:
    // Hands the side-step choice on and pops this state.
    void ChoosePush(CActorCharacter* pusher, CActorCharacter* pushed, uint8_t value, CCell* cell);
    CCell* GetChosenCell() const { return m_pCell; }
    int32_t GetChosenValue() const { return m_iValue; }

private:
    CCell* m_pCell = nullptr;
    int32_t m_iValue = -1;
};

} // namespace KR
