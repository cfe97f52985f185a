#pragma once
// A player's status and a team's public bar.

#include <cstdint>
#include <string>

namespace KR {

class CPublicPointsParameters;
class IMatchCharacter;

enum ECharacterStatus : int32_t {
    STATUS_OK = 0,
    STATUS_KNOCKED_OUT = 1,
    STATUS_KNOCKED_DOWN = 2,
    STATUS_STUNNED = 3,
    STATUS_OUT_BY_REFEREE = 4,
    STATUS_INJURED = 5,
    STATUS_DEAD = 6,
    STATUS_VAMPIRE_DIDNT_FEED = 7,
    STATUS_SWELTERING_HEAT = 8,
    STATUS_COUNT = 9,
};

// "OK", "KnockedOut", "KnockedDown", "Stunned", "OutByReferee", "Injured",
// "Dead", "VampireDidntFeed", "SwelteringHeat"; empty for other values.
const char* GetStatusName(int32_t status);
// The status of a name (case-insensitive), or -1.
int32_t GetStatusFromName(const std::string& name);

// The status record of one player. Only the status belongs to the rules; the
// other fields are the character actor's and the action states'.
class CCharacterStatus {
public:
    int8_t m_iValueA = -1;
    int8_t m_iValueB = -1;
    uint8_t m_auFlagsA[12] = {};
    int32_t m_iWordA = -1;
    uint8_t m_auFlagsB[6] = {};
    int32_t m_iWordB = -1;
    uint8_t m_uFlagC = 0;

    // Posts CStateMsgCharacterStatusChange {this, status} to the game actor
    // (not forwarded) while the record still holds the old status, then
    // changes it. The same status again still posts.
    void SetStatus(int32_t status);
    int32_t GetStatus() const { return m_iStatus; }
    int32_t GetPreviousStatus() const { return m_iPreviousStatus; }

    // The apothecary may treat the player: never while the scenario hook
    // DisableApothecary (26) is set; Dead and Injured always; KnockedOut too
    // when the rules version is greater than 1.1.3.3.
    bool CanReceiveApothecary() const;

private:
    int32_t m_iStatus = STATUS_OK;
    int32_t m_iPreviousStatus = STATUS_OK;
};

// The player of a status record: home team first, then away, in team order.
IMatchCharacter* FindCharacterByStatus(const CCharacterStatus* status);

// A team's crowd meter: spectacular events fill it; a full bar is announced
// (CStateMsgPublicBarIsFull) and may be spent (CStateMsgPublicBarIsUsed).
class CPublicBar {
public:
    CPublicBar() = default;

    // Empty, bound to the match's public-points parameters, enabled.
    void Init(int32_t teamId);
    // Binds other parameters (the match's by default).
    void SetParameters(const CPublicPointsParameters* parameters) { m_pParameters = parameters; }

    float GetInitialPoints() const;
    float GetTotal() const;
    float GetPoints() const { return m_fPoints; }
    int32_t GetTeamId() const { return m_iTeamId; }

    // Negative gives 0; at or above the total the bar is full and announced.
    void SetPoints(float points);
    // Adds an event (0..8) worth v + boost% x BoostMultiplier x v; nothing
    // while disabled or for other numbers. A full bar is announced again at
    // every event.
    void AddEvent(int event);
    // Spends a full bar: empties it, announces it and returns true; false and
    // nothing else otherwise.
    bool Use();

    void SetDisabled(bool disabled) { m_bDisabled = disabled; }
    bool IsDisabled() const { return m_bDisabled; }

private:
    void AnnounceFull();

    float m_fPoints = 0.0f;
    const CPublicPointsParameters* m_pParameters = nullptr;
    int32_t m_iTeamId = -1;
    bool m_bDisabled = false;
};

} // namespace KR
