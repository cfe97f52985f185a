#pragma once
// The character, ball and match conditions.
//
// Event conditions latch a met flag from a state message of their class
// (kinds derived from it count too); the character-filter conditions set it
// to whether the message's character is the referenced one; polled
// conditions answer from the match actor in every IsDone. Without a match
// actor (or the team they name) polled conditions answer false.

#include <cstdint>
#include <memory>
#include <string>

#include "Sdk/App/StateMachine/StateMsg.h"
#include "game/Game/Scenario/Task.h"

namespace KR {
class CActorCharacter;
class CStateMsgBallCaught;
class CStateMsgCharacterAggressivityChanged;
class CStateMsgCharacterBlitzLaunched;
class CStateMsgCharacterDodge;
class CStateMsgCharacterGoingForIt;
class CStateMsgCharacterMarkCharacter;
class CStateMsgCharacterObjectPicked;
class CStateMsgCharacterPickBall;
class CStateMsgCharacterRoleChanged;
class CStateMsgCharacterRoleTypeChanged;
class CStateMsgCharacterUseBribery;
class CStateMsgFouledCharacter;
class CStateMsgGuiToggleCamera;
class CStateMsgMatchAskApothecary;
class CStateMsgMatchAskApothecaryResult;
class CStateMsgMatchMissPass;
class CStateMsgMatchReroll;
class CStateMsgMatchTurnOver;
class CStateMsgMovedCharacter;
class CStateMsgSpellCast;
} // namespace KR

namespace Sdk {
class CInputCommandContext;
struct InputCommandEvent;
} // namespace Sdk

namespace KR::Scenario {

// ------------------------------------------------------------ pure events

// Met by any message of class Msg. ClearOnRead: the readers clear the flag
// (and ignore the element's children); ClearOnStart: Start clears it.
template <class Msg, bool ClearOnRead = true, bool ClearOnStart = false>
class TEventCondition : public CCondition {
public:
    bool ReadParamsFrom(const SParamSource& /*source*/) override {
        if (ClearOnRead) m_bMet = false;
        return true;
    }
    void Start() override {
        if (ClearOnStart) m_bMet = false;
    }
    void OnMessage(const Sdk::CStateMsg& msg) override {
        if (Sdk::IsKindOf<Msg>(&msg)) m_bMet = true;
    }
    bool IsDone() const override { return m_bMet; }

private:
    bool m_bMet = false;
};

// ------------------------------------------------------------ character filter

// "Team" (signed 8-bit, -1) and "Character" (signed 8-bit, 255); a message of
// class Msg sets the met flag to whether its character is the referenced one
// (any character of the team for 255).
class CCharacterFilterCondition : public CCondition {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    bool IsDone() const override { return m_bMet; }

    int32_t GetTeam() const { return m_iTeam; }
    uint8_t GetCharacter() const { return m_uCharacter; }

protected:
    // The filter rule on the message's character.
    void Filter(const CActorCharacter* character);

private:
    bool Accept(int8_t team, int8_t character);

    int32_t m_iTeam = -1;
    uint8_t m_uCharacter = 255;
    bool m_bMet = false;
};

// "ConditionCharacterHasAI" (same keys): polled; the team's computer
// controller has a character record for the referenced character (any for
// 255) whose role is not "no role" (14). No team or controller: false.
class CConditionCharacterHasAI : public CCharacterFilterCondition {
public:
    bool IsDone() const override;
};

template <class Msg>
class TCharacterFilterCondition : public CCharacterFilterCondition {
public:
    void OnMessage(const Sdk::CStateMsg& msg) override;
};

class CConditionCharacterApothecary : public CCharacterFilterCondition {
public:
    void OnMessage(const Sdk::CStateMsg& msg) override;
};

// "ConditionCharacterState": "Team" (32-bit, 0), "Character" (8-bit, 0),
// "State" (a status name in any case, else a number; -1 any status).
class CConditionCharacterState : public CCondition {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void OnMessage(const Sdk::CStateMsg& msg) override;
    bool IsDone() const override { return m_bMet; }

    int32_t GetState() const { return m_iState; }
    // The status number of a name ("OK" 0 ... "SwelteringHeat" 8, any case);
    // other text is a decimal number.
    static int32_t StatusFromText(const std::string& text);

private:
    int32_t m_iTeam = 0;
    uint8_t m_uCharacter = 0;
    int32_t m_iState = 0;
    bool m_bMet = false;
};

// "ConditionBallCaught" / "ConditionBallNotCaught": "Team" and "Character"
// (32-bit, -1 any); Start forgets an earlier event.
template <class Msg>
class TBallCondition : public CCondition {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override { m_bMet = false; }
    void OnMessage(const Sdk::CStateMsg& msg) override;
    bool IsDone() const override { return m_bMet; }

private:
    int32_t m_iTeam = -1;
    int32_t m_iCharacter = -1;
    bool m_bMet = false;
};

// ------------------------------------------------------------ polled

// "ConditionCharacterOnCell": met (and latched) once the character stands on
// (X, Y); X or Y above 127 and character 255 never meet it.
class CConditionCharacterOnCell : public CCondition {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    bool Update(int32_t frameTime) override;
    bool IsDone() const override { return m_bMet; }

private:
    bool Accept(int8_t team, int8_t character, int8_t x, int8_t y);

    int32_t m_iTeam = -1;
    int8_t m_iX = -1;
    int8_t m_iY = -1;
    uint8_t m_uCharacter = 255;
    bool m_bMet = false;
};

// "ConditionCharacterPosition": the referenced character (any of the team for
// 255) stands on the cell ("Pos", or X and Y when "Pos" is (0,0)).
class CConditionCharacterPosition : public CCondition {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    bool IsDone() const override;

private:
    bool Accept(int8_t team, int8_t character, uint8_t x, uint8_t y, const SCellParam& pos);

    int32_t m_iTeam = -1;
    uint8_t m_uCharacter = 255;
    uint8_t m_uX = 0;
    uint8_t m_uY = 0;
};

// "ConditionMatchNbCharactersOnField": the team has exactly "Nb" characters
// in the field zone.
class CConditionMatchNbCharactersOnField : public CCondition {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    bool IsDone() const override;

private:
    int32_t m_iTeam = 0;
    uint8_t m_uCount = 0;
};

// "ConditionMatchTouchDown": the ball in play is carried by a character of
// the team and a touchdown is scored with it.
class CConditionMatchTouchDown : public CCondition {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    bool IsDone() const override;

private:
    int32_t m_iTeam = 0;
};

class CConditionMatchActivePause : public CCondition {
public:
    bool IsDone() const override;
};

// The match actor's current state is a kind of one of the tested states.
class CConditionMatchPlaying : public CCondition {
public:
    bool IsDone() const override;
};

class CConditionMatchPlacement : public CCondition {
public:
    bool IsDone() const override;
};

// False outside a match.
class CConditionMatchEnterSelect : public CCondition {
public:
    bool IsDone() const override;
};

// "ConditionTackleZonesShown": "ShouldBeShown" (bool, true when absent)
// against the display state the last toggle message reported (hidden
// until one does).
class CConditionTackleZonesShown : public CCondition {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void OnMessage(const Sdk::CStateMsg& msg) override;
    bool IsDone() const override { return m_bShouldBeShown == m_bShown; }

private:
    bool m_bShouldBeShown = true;
    bool m_bShown = false;
};

// "ConditionCharacterIsSelected": "Team" (signed 8-bit, -1), "Character"
// (signed 8-bit, 255), "AllowInMultiSelection" (bool, false): polled; the
// human player team's selection holds the referenced character (with more
// than one selected only when the multi-selection is allowed). Without a
// human player team it logs "No human player, can't get selection".
class CConditionCharacterIsSelected : public CCondition {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    bool IsDone() const override;

private:
    int32_t m_iTeam = -1;
    uint8_t m_uCharacter = 255;
    bool m_bAllowMultiSelection = false;
};

// "ConditionMatchCannotBlitzTT": polled; true unless a turn-based match's
// active team may still blitz and has a field character that may blitz and
// has not moved.
class CConditionMatchCannotBlitzTT : public CCondition {
public:
    bool IsDone() const override;
};

// "ConditionCameraMoved": met once each of the input commands
// "TranslateLeft", "TranslateRight", "TranslateUp" and "TranslateDown" has
// fired since Start. The readers set up its input context on the game's
// command set and refuse the task (no log line) without one.
class CConditionCameraMoved : public CCondition {
public:
    static constexpr const char* kCommands[4] = {"TranslateLeft", "TranslateRight", "TranslateUp", "TranslateDown"};

    CConditionCameraMoved();
    ~CConditionCameraMoved() override;

    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    void Stop() override;
    bool IsDone() const override;

private:
    std::unique_ptr<Sdk::CInputCommandContext> m_pContext;
    bool m_abMoved[4] = {false, false, false, false};
};

// ------------------------------------------------------------ registered names

using CConditionCharacterBlitzLaunched = TEventCondition<CStateMsgCharacterBlitzLaunched>;
using CConditionCharacterRoleChanged = TEventCondition<CStateMsgCharacterRoleChanged>;
using CConditionCharacterRoleTypeChanged = TEventCondition<CStateMsgCharacterRoleTypeChanged>;
using CConditionCharacterAggressivityChanged = TEventCondition<CStateMsgCharacterAggressivityChanged>;
using CConditionCharacterGoingForIt = TEventCondition<CStateMsgCharacterGoingForIt>;
using CConditionMatchMarkOpponent = TEventCondition<CStateMsgCharacterMarkCharacter>;
using CConditionMatchSpellCast = TEventCondition<CStateMsgSpellCast>;
using CConditionMatchReroll = TEventCondition<CStateMsgMatchReroll>;
using CConditionMatchAskApothecary = TEventCondition<CStateMsgMatchAskApothecary>;
using CConditionMatchAskApothecaryResult = TEventCondition<CStateMsgMatchAskApothecaryResult>;
// Base readers: the met flag is false at creation and no reader clears it.
using CConditionMatchTurnover = TEventCondition<CStateMsgMatchTurnOver, false>;
// Base readers; Start clears the flag.
using CConditionCameraAngleChanged = TEventCondition<CStateMsgGuiToggleCamera, false, true>;

using CConditionCharacterBribery = TCharacterFilterCondition<CStateMsgCharacterUseBribery>;
using CConditionCharacterFouled = TCharacterFilterCondition<CStateMsgFouledCharacter>;
using CConditionCharacterMoved = TCharacterFilterCondition<CStateMsgMovedCharacter>;
using CConditionCharacterDodge = TCharacterFilterCondition<CStateMsgCharacterDodge>;
using CConditionCharacterPickBall = TCharacterFilterCondition<CStateMsgCharacterPickBall>;
using CConditionCharacterPickObject = TCharacterFilterCondition<CStateMsgCharacterObjectPicked>;

using CConditionBallCaught = TBallCondition<CStateMsgBallCaught>;
using CConditionBallNotCaught = TBallCondition<CStateMsgMatchMissPass>;

} // namespace KR::Scenario
