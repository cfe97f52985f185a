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

// The status record of one player: its status value and the flags and marks
// the character states share. Every flag and mark is false at creation.
class CCharacterStatus {
public:
    // No casualty recorded.
    static constexpr uint8_t kNoCasualty = 255;

    // The casualty result in the match's casualty table (entry, sub-entry).
    uint8_t m_uCasualtyEntry = kNoCasualty;
    uint8_t m_uCasualtySubEntry = kNoCasualty;
    // An action, move, catch, pick-up, heal wait or teleport is under way; a
    // busy character takes no new order. Entering Idle clears it.
    bool m_bBusy = false;
    // A real-time disengagement was tried, and it failed.
    bool m_bDisengageTried = false;
    bool m_bDisengageFailed = false;
    // The next armour roll against the character takes the Chainsaw bonus.
    bool m_bChainsawArmour = false;
    // A stab broke the character's armour (its injury roll then takes no
    // injury modifier under newer rules).
    bool m_bStabbed = false;
    // The ball carrier is choosing where to throw (only a launch-ball action).
    bool m_bThrowMode = false;
    // Following a moving opponent with Shadowing: occupied cells are no
    // obstacles for the path.
    bool m_bFollowing = false;
    // Chosen for a diving tackle by the dodge roll; the tackle reads it.
    bool m_bDivingTackle = false;
    // Under a wizard's spell: takes no order from its team.
    bool m_bBewitched = false;
    // Both fighters of a real-time block.
    bool m_bInFight = false;
    // Went into the crowd; Idle sends it to the crowd teleport.
    bool m_bCrowd = false;
    // A regeneration roll succeeded; Idle sends it to the regeneration teleport.
    bool m_bRegenerated = false;
    // The block or foul the character is engaged in (-1 none); an engaged
    // character neither assists nor tackles.
    int32_t m_iEngagementId = -1;
    // A thrown character landed without breaking its armour.
    bool m_bLanded = false;
    // Tackle zones suspended (hypnotic gaze victim) until the character acts.
    bool m_bTackleZoneSuspended = false;
    // Raised by skill 82 from a dead victim.
    bool m_bRaised = false;
    // Blood lust: must feed; has fed or passed its roll.
    bool m_bPendingFeed = false;
    bool m_bFed = false;
    // A thrall bitten by a vampire (low casualty face).
    bool m_bBitten = false;
    // The wizard's spell that knocked the character down: 1 fireball,
    // 2 lightning bolt, -1 none.
    int32_t m_iSpellMark = -1;
    // Stunty turned a knock-out into a casualty (low casualty face once).
    bool m_bStuntyLightCasualty = false;

    // ---- marks the states share that the record keeps besides
    // Set on a character idle next to a dodge or a move that engages it
    // (PrehensiveTail and Titchy count such characters).
    bool m_bEngaged = false;
    // The character moves while engaged (PrehensiveTail team-mates in a move
    // state count with it under newer rules).
    bool m_bMovingEngagement = false;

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
