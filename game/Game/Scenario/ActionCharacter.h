#pragma once
// Character actions: teleport, knock down, move, act on a target, select
// and clear the selection.
//
// "Team" (32-bit, 0) and "Character" (8-bit, 0; 128..255 read as 0) name
// the character; a team index of -1 or a character that cannot be found
// does nothing (teleport and knock-down are then done at once). Moves and
// actions on a target go through the human player team's turn-based
// selection state when the character's side is in it (selecting the
// character first, as the player's clicks would), else to the character
// itself. Scripted selections pass the hook "DisableManualSelection".

#include <cstdint>
#include <string>

#include "game/Game/Scenario/Task.h"

namespace KR {
class CActorCharacter;
class CCell;
} // namespace KR

namespace KR::Scenario {

// Shared reader of "Team" and "Character" and the look-up at Start.
class CCharacterAction : public CAction {
protected:
    bool ReadReference(int32_t team, int8_t character, const std::string& task);
    // Corrects the reference and finds the character (null: nothing to do).
    CActorCharacter* FindCharacter();

    int32_t m_iTeam = 0;
    uint8_t m_uCharacter = 0;
};

// "ActionCharacterTeleport": "Team", "Character", "X", "Y", "Pos" (a "Pos"
// other than (0,0) replaces X and Y). Puts the character on the cell (or the
// first free neighbour of an occupied one) once it is idle or off the pitch;
// retried every Update until it stands there.
class CActionCharacterTeleport : public CCharacterAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    bool Update(int32_t frameTime) override;
    bool IsDone() const override;

private:
    void TryTeleport();

    uint8_t m_uX = 0;
    uint8_t m_uY = 0;
    CActorCharacter* m_pCharacter = nullptr;
    CCell* m_pDestination = nullptr;
};

// "ActionCharacterKnockedDown": brings an off-pitch character back, then
// knocks the idle character down (status 2, then the knocked-down state).
class CActionCharacterKnockedDown : public CCharacterAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    bool Update(int32_t frameTime) override;
    bool IsDone() const override;

private:
    void TryKnockDown();

    CActorCharacter* m_pCharacter = nullptr;
};

// "ActionCharacterMove": "Team", "Character", "X", "Y", "Pos".
class CActionCharacterMove : public CCharacterAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;

private:
    uint8_t m_uX = 0;
    uint8_t m_uY = 0;
};

// "ActionCharacterActionOnTarget": "Team", "Character", "TargetTeam",
// "TargetCharacter", "Action".
class CActionCharacterActionOnTarget : public CCharacterAction {
public:
    // The action kind that adds the target's cell to the chosen cells
    // instead of planning a path.
    static constexpr int32_t kActionChosenCell = 5;

    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;

private:
    int32_t m_iTargetTeam = 0;
    uint8_t m_uTargetCharacter = 0;
    int32_t m_iAction = 0;
};

// "ActionCharacterSelect": "Team", "Character"; the human player team
// selects the character.
class CActionCharacterSelect : public CCharacterAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
};

// "ActionCharacterClearSelection": the human player team (the active one of
// a turn-based match first) empties its selection.
class CActionCharacterClearSelection : public CAction {
public:
    void Start() override;
};

// Brings an off-pitch character back: field zone, status "OK", idle state.
void BringCharacterBackOnPitch(CActorCharacter& character);

} // namespace KR::Scenario
