#pragma once
// State messages announced by the match rules. Each is built on the sender's
// stack and delivered synchronously (see IMatchRulesHost::PostToGameActor and
// PostToGuiActor).

#include <cstdint>

#include "Sdk/App/StateMachine/StateMsg.h"

namespace KR {

class CCharacterStatus;
class IMatchCharacter;

// Base of the messages about one player.
class CStateMsgCharacter : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgCharacter)
public:
    CStateMsgCharacter() = default;
};

// A player's shown characteristics changed (posted to the GUI actor, forwarded).
class CStateMsgCharacterAttributesChanges : public CStateMsgCharacter {
    SDK_DECLARE_CLASS(CStateMsgCharacterAttributesChanges)
public:
    explicit CStateMsgCharacterAttributesChanges(IMatchCharacter* character) : m_pCharacter(character) {}
    IMatchCharacter* GetCharacter() const { return m_pCharacter; }

private:
    IMatchCharacter* m_pCharacter;
};

// A player's status is about to change (posted to the game actor, not forwarded).
// The record still holds the old status when the message is delivered.
class CStateMsgCharacterStatusChange : public CStateMsgCharacter {
    SDK_DECLARE_CLASS(CStateMsgCharacterStatusChange)
public:
    CStateMsgCharacterStatusChange(CCharacterStatus* status, int32_t newStatus)
        : m_pStatus(status), m_iNewStatus(newStatus) {}
    CCharacterStatus* GetStatusRecord() const { return m_pStatus; }
    int32_t GetNewStatus() const { return m_iNewStatus; }

private:
    CCharacterStatus* m_pStatus;
    int32_t m_iNewStatus;
};

// A team's public bar is full (posted to the game actor, forwarded).
class CStateMsgPublicBarIsFull : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgPublicBarIsFull)
public:
    explicit CStateMsgPublicBarIsFull(int32_t teamId) : m_iTeamId(teamId) {}
    int32_t GetTeamId() const { return m_iTeamId; }

private:
    int32_t m_iTeamId;
};

// A team spent its full public bar (posted to the game actor, forwarded).
class CStateMsgPublicBarIsUsed : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgPublicBarIsUsed)
public:
    explicit CStateMsgPublicBarIsUsed(int32_t teamId) : m_iTeamId(teamId) {}
    int32_t GetTeamId() const { return m_iTeamId; }

private:
    int32_t m_iTeamId;
};

// The match screen's re-roll panel must be refreshed.
class CStateMsgGuiMatchUpdateRerollsPanel : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgGuiMatchUpdateRerollsPanel)
public:
    CStateMsgGuiMatchUpdateRerollsPanel() = default;
};

} // namespace KR
