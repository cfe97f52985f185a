#pragma once
// KR::CActorTeam: one of the two teams of a match (least form).
//
// Holds the team's index (0 home, 1 away), pitch side, character list, its
// player-team actor and wizard, its owner (a 64-bit player identifier; all
// ones = no owner), re-rolls, reference character, chain-action value,
// timers and per-turn action slots. Its operations record what they are
// asked; the rules of each belong to the full team actor.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Game/Actors/Game/Actor.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/Zone.h"

namespace KR {

class CActorCharacter;
class CActorTeam;
class CActorPlayerTeam;
class CActorMatch;
class CActorWizard;
class CCell;
struct CMatchPlayer;
struct CMatchTeam;

// The record a team is created from: the "Actors/Game/Team" configuration
// node (the init's config), the match manager's record of the side, the kit
// colour and an object of the match loader handed on to every character.
class CActorTeamInit : public CActorInit {
    SDK_DECLARE_CLASS(CActorTeamInit)
public:
    explicit CActorTeamInit(Sdk::CDataTree* config = nullptr, const CMatchTeam* matchTeam = nullptr,
                            const float* kitColour = nullptr, void* loaderObject = nullptr);
    ~CActorTeamInit() override;
    CActorTeamInit(const CActorTeamInit&) = default;
    CActorTeamInit& operator=(const CActorTeamInit&) = default;

    const CMatchTeam* m_pMatchTeam = nullptr;
    float m_afKitColour[3] = {0.0f, 0.0f, 0.0f};
    void* m_pLoaderObject = nullptr;
};

// The words of a team name, longest first (punctuation ' . - _ [ ] { } ( )
// < > removed, spaces collapsed and trimmed).
std::string StripTeamNamePunctuation(const std::string& text);
std::vector<std::string> SplitTeamNameWords(const std::string& rawName);
bool CompareLongerName(const std::string& a, const std::string& b);

// A team's play, possession and half-of-pitch time (ms), counted while the
// match is not in placement.
class CPossessionTimer {
public:
    explicit CPossessionTimer(const CActorTeam* team = nullptr) : m_pTeam(team) {}
    void Step(int32_t dt);
    void Reset() { m_uPlayTime = m_uPossessionTime = m_uOwnHalfTime = m_uOtherHalfTime = 0; }
    uint32_t GetPlayTime() const { return m_uPlayTime; }
    uint32_t GetPossessionTime() const { return m_uPossessionTime; }
    uint32_t GetOwnHalfTime() const { return m_uOwnHalfTime; }
    uint32_t GetOtherHalfTime() const { return m_uOtherHalfTime; }

private:
    const CActorTeam* m_pTeam = nullptr;
    uint32_t m_uPlayTime = 0;
    uint32_t m_uPossessionTime = 0;
    uint32_t m_uOwnHalfTime = 0;
    uint32_t m_uOtherHalfTime = 0;
};

class CActorTeam : public CActor {
    SDK_DECLARE_CLASS(CActorTeam)
public:
    static constexpr uint64_t kNoOwner = ~0ull;
    static constexpr size_t kDesignationSlots = 5;

    CActorTeam();
    ~CActorTeam() override;

    int GetIndex() const { return m_iIndex; }
    void SetIndex(int index) { m_iIndex = index; }
    // The side index: which half of the pitch the team owns (side 1 the rows
    // below the halfway line).
    int GetSide() const { return m_iSide; }
    void SetSide(int side);
    int32_t GetRaceId() const { return m_iRaceId; }
    void SetRaceId(int32_t race) { m_iRaceId = race; }
    // The team's name as read from the database, and the three-letter
    // abbreviation the match screens show.
    const std::string& GetTeamName() const { return m_strTeamName; }
    void SetTeamName(const std::string& name) { m_strTeamName = name; }
    const std::string& GetAbbreviation() const { return m_strAbbreviation; }
    void SetAbbreviation(const std::string& abbreviation) { m_strAbbreviation = abbreviation; }

    // ---- characters (by number, the place in the list)
    const std::vector<CActorCharacter*>& GetCharacters() const { return m_characters; }
    // Appends a character and tells it its team and number.
    void AddCharacter(CActorCharacter* character) { AddCharacter(character, false); }
    // Null for an empty slot or a number past the list.
    CActorCharacter* GetCharacter(size_t number) const;

    // The kind of player of the side, as the match load gives it: 0 human,
    // 1 computer, 2 network, 3 replay.
    int32_t GetPlayerKind() const { return m_iPlayerKind; }
    void SetPlayerKind(int32_t kind) { m_iPlayerKind = kind; }
    // The side's player team; none once it has been destroyed (an unload may
    // destroy it before this team's characters leave their states).
    CActorPlayerTeam* GetPlayerTeam() const;
    void SetPlayerTeam(CActorPlayerTeam* playerTeam);
    CActorWizard* GetWizard() const { return m_pWizard; }
    void SetWizard(CActorWizard* wizard) { m_pWizard = wizard; }

    uint64_t GetOwnerId() const { return m_uOwnerId; }
    void SetOwnerId(uint64_t id) { m_uOwnerId = id; }

    int32_t GetReRolls() const { return m_iReRolls; }
    void SetReRolls(int32_t count) { m_iReRolls = count; }
    // The bribes of the referee the team holds (8-bit count).
    uint8_t GetBriberies() const { return m_uBriberies; }
    void SetBriberies(uint8_t count) { m_uBriberies = count; }

    // ---- orders
    // The designated blitzer: slot 2 in a real-time match, slot 0 otherwise.
    CActorCharacter* GetLeaderCharacter() const;
    // Sets (flag) or clears the turn-based blitzer (slot 0) as it stands,
    // without the rule checks of SetBlitzerTT; true.
    bool SetActiveCharacter(CActorCharacter* character, bool flag);
    uint8_t GetChainAction() const { return m_uChainAction; }
    void SetChainAction(uint8_t value) { m_uChainAction = value; }
    void StartCarrierTimer(CActorCharacter* character);
    void SetTimerCharacter(CActorCharacter* character);
    CActorCharacter* GetTimerCharacter() const { return m_pTimerCharacter; }
    int32_t GetTimer() const { return m_iArcadeInterceptTimer; }
    // The character starts the team's blitz of the turn: the blitz is declared.
    void UseBlitz(CActorCharacter* character);
    // The team has not blitzed this turn (always under the scenario hook
    // "DisableBlitzLimit").
    bool CanBlitz() const;
    void ClaimActionSlot1(CActorCharacter* character) { m_apSlots[1] = character; }
    void ClaimActionSlot3(CActorCharacter* character) { m_apSlots[3] = character; }
    void ClaimActionSlot4(CActorCharacter* character) { m_apSlots[4] = character; }
    // Slot 0: the character that declared the blitz of the turn; 1 to 4 the
    // designation slots.
    CActorCharacter* GetActionSlot(size_t slot) const {
        return slot == 0 ? m_pBlitzDeclarer : (slot < kDesignationSlots ? m_apSlots[slot] : nullptr);
    }
    // The arcade windows' lengths (ms): the dodge and the intercept window
    // take the first, a ball carrier's dodge the second.
    void SetTimerDelays(int32_t normal, int32_t carrier) {
        m_iArcadeDodgeDuration = normal;
        m_iArcadeInterceptDuration = normal;
        m_iArcadeDodgeDurationCarrier = carrier;
    }

    // ======================================================================
    // The team as its characters' rules see it: zones, re-rolls, dice,
    // turnovers, controller and the healing means.
    // ======================================================================
    // The team's id (the "Teams" row) and the name shown in texts.
    int32_t GetTeamId() const { return m_iTeamId; }
    void SetTeamId(int32_t id) { m_iTeamId = id; }
    // The display name: the team name (its abbreviation when unnamed).
    // The short name (the team name while there is none).
    std::string GetDisplayName() const { return m_strAbbreviation.empty() ? m_strTeamName : m_strAbbreviation; }

    // Team zones of a character: 0 the pitch, 1 the casualty box, 2 the
    // reserves, 3 the knocked-out box, -1 none.
    enum EZone : int32_t { ZONE_NONE = -1, ZONE_PITCH = 0, ZONE_CASUALTY = 1, ZONE_RESERVES = 2, ZONE_KNOCKED_OUT = 3 };
    // Moves the character to the zone: leaving the pitch frees its cell.
    void SetCharacterZone(CActorCharacter* character, int32_t zone);
    // The spot of a zone for a character (2D point beside the pitch, one
    // per character number); false for the pitch or an unknown zone.
    bool GetZoneSpot(const CActorCharacter* character, int32_t zone, float& x, float& y) const;
    // Characters of the team in a zone.
    size_t CountCharactersInZone(int32_t zone) const;

    // ---- re-rolls
    // Spends a team re-roll: one fewer, the GUI's re-roll panel refreshed;
    // false (nothing spent) when none is left.
    bool UseReRoll();
    // The Leader re-roll of the turn is still there (the team has a Leader
    // on the pitch and has not spent it).
    bool HasLeaderReRoll() const { return m_bLeaderReRoll; }
    void SetLeaderReRoll(bool available) { m_bLeaderReRoll = available; }

    // ---- dice
    // The team's dice: kind 6 the six-sided die, 8 the eight-sided, 100 the
    // test die of the percentage scale ({1, 100}); others the six-sided.
    SDie GetDieRange(int kind) const;

    // ---- turnovers
    // Reasons: 0 knocked down, 1 failed action, 2 lost ball, 5 sent off,
    // 7 pass or hand-off failed, 8 forced. The first one of a turn is
    // recorded on the match (its turnover marker); every call is kept.
    struct STurnover {
        CActorCharacter* pCharacter = nullptr;
        int32_t iReason = 0;
    };
    void CauseTurnOver(CActorCharacter* character, int32_t reason);
    const std::vector<STurnover>& GetTurnovers() const { return m_turnovers; }
    void ClearTurnovers() { m_turnovers.clear(); }

    // ---- controller (0 human here, 1 computer, 2 network peer, 3 replay)
    int32_t GetControllerKind() const { return m_iPlayerKind; }

    // ---- healing
    uint8_t GetApothecaries() const { return m_uApothecaries; }
    void SetApothecaries(uint8_t count) { m_uApothecaries = count; }
    // An apothecary is left and the character's status allows it.
    bool CanUseApothecary(const CActorCharacter* character) const;
    // Spends one apothecary; false when none is left.
    bool UseApothecary();
    uint8_t GetBalms() const { return m_uBalms; }
    void SetBalms(uint8_t count) { m_uBalms = count; }
    // Takes a price off the balms; false (nothing taken) when short.
    bool SpendBalms(uint8_t price);
    // The team's Igor (one per match).
    bool HasIgor() const { return m_bIgor; }
    void SetIgor(bool has) { m_bIgor = has; }

    // ---- crowd gauge
    CPublicBar& GetPublicBar() { return m_publicBar; }
    const CPublicBar& GetPublicBar() const { return m_publicBar; }

    // ---- marks the orders on a target read (per turn, real-time flow first)
    // The side queues its real-time orders behind the running one (instead
    // of replacing it) and never breaks a running move.
    bool QueuesOrders() const { return m_bQueuesOrders; }
    void SetQueuesOrders(bool on) { m_bQueuesOrders = on; }
    // The side has passed / fouled (real-time marks).
    bool IsPassUsed() const { return m_bPassUsed; }
    void SetPassUsed(bool used) { m_bPassUsed = used; }
    bool IsFoulUsed() const { return m_bFoulUsed; }
    void SetFoulUsed(bool used) { m_bFoulUsed = used; }
    // The side's blitzing character lost its action (a failed FoulAppearance
    // or a TakeRoot rooting it).
    bool HasBlitzerLostAction() const { return m_bBlitzerLostAction; }
    void SetBlitzerLostAction(bool lost) { m_bBlitzerLostAction = lost; }

    // ---- the pass's marks: its real-time cool-down and the arcade interceptor
    // The pass cool-down's length (ms; the "CoolDown/Pass" seconds x 1000)
    // and its running timer, which a pass restarts and the real-time match
    // counts down.
    int32_t GetPassCoolDown() const { return m_aiCoolDowns[kCoolDownPass]; }
    void SetPassCoolDown(int32_t ms) { m_aiCoolDowns[kCoolDownPass] = ms; }
    int32_t GetPassCoolDownTimer() const { return m_aiCoolDownTimers[kCoolDownPass]; }
    void RestartPassCoolDown() { m_aiCoolDownTimers[kCoolDownPass] = m_aiCoolDowns[kCoolDownPass]; }
    // The arcade interceptor is the timer character; the share of its
    // intercept window still running (the timer over the intercept delay,
    // 0 when that delay is 0 or less).
    float GetArcadeInterceptRatio() const {
        return m_iArcadeInterceptDuration > 0
                   ? static_cast<float>(m_iArcadeInterceptTimer) / static_cast<float>(m_iArcadeInterceptDuration)
                   : 0.0f;
    }
    bool Process(int32_t dt) override;

    // ======================================================================
    // The whole team: lifecycle, codes, zones, rosters, re-rolls,
    // designations, inducements, gauge and the turnover rule.
    // ======================================================================
    bool OnInit(const Sdk::CActorInit* init) override;
    bool Update(int32_t dt) override;
    bool Release() override;

    // ---- codes
    // Team number: 0 home, 1 away (the same as GetIndex).
    int GetTeamNumber() const { return m_iIndex; }
    void SetTeamNumber(int number) { m_iIndex = number; }
    // Kick-off role: 0 kicking, 1 receiving, -1 not decided yet.
    enum EKickoffRole : int32_t { KICKOFF_ROLE_NONE = -1, KICKOFF_ROLE_KICKING = 0, KICKOFF_ROLE_RECEIVING = 1 };
    int32_t GetKickoffRole() const { return m_iKickoffRole; }
    void SetKickoffRole(int32_t role) { m_iKickoffRole = role; }
    // The kick-off role of the second half (the toss sets the opposite of
    // the opening role; half time makes it the kick-off role).
    int32_t GetSecondHalfRole() const { return m_iSecondHalfRole; }
    void SetSecondHalfRole(int32_t role) { m_iSecondHalfRole = role; }
    enum EControllerKind : int32_t { CONTROLLER_HUMAN = 0, CONTROLLER_AI = 1, CONTROLLER_NET = 2, CONTROLLER_REPLAY = 3 };
    void SetControllerKind(int32_t kind) { m_iPlayerKind = kind; }
    // Touchdowns scored in this match (8-bit count).
    uint8_t GetScore() const { return m_uScore; }
    void SetScore(uint8_t score) { m_uScore = score; }
    // One more touchdown (wraps as an 8-bit count).
    void AddScore() { m_uScore = static_cast<uint8_t>(m_uScore + 1); }

    // ---- names
    // The name of the team row; the three-letter short name used in texts.
    const std::string& GetRawName() const { return m_strTeamName; }
    void SetDisplayName(const std::string& name) { m_strAbbreviation = name; }
    // Three upper-case letters from the longest word of a team name.
    static std::string MakeShortName(const std::string& rawName);

    // ---- zones (see EZoneIndex: 0 field, 1 dead, 2 reserve, 3 knocked out,
    // 4 wizard, 5 cheerleader)
    static constexpr int kZoneCount = ZONE_COUNT;
    // The zone object of this team's side; null for -1, an unknown index or
    // before the side is set.
    CZone* GetZone(int32_t zone) const;
    // Points the team at the six zones of its side (null: none).
    void SetZoneTable(CZone* const* zones) { m_ppZones = zones; }
    // Refiles characters whose zone was changed without the team.
    void SyncZoneLists() const;
    // The characters filed in a zone (empty list for an unknown index).
    const std::vector<CActorCharacter*>& GetZoneList(int32_t zone) const;
    // The zone's next / current spot; null (and an error line) for zone -1.
    const SZonePlace* GetNextZoneSpot(int32_t zone);
    const SZonePlace* GetCurrentZoneSpot(int32_t zone);
    // Moves a character between zone lists; leaving the field frees its
    // cell, and leaving it with notify posts CStateMsgCharacterOutOfField.
    void RemoveCharacterFromZone(CActorCharacter* character, int32_t newZone, bool notify);

    // ---- rosters
    const std::vector<CActorCharacter*>& GetRoster() const { return m_characters; }
    const std::vector<CActorCharacter*>& GetExtraRoster() const { return m_extraRoster; }
    void ClearRosters();
    // Appends to the roster (or the extra roster), links the character to
    // the team and gives it its roster index.
    void AddCharacter(CActorCharacter* character, bool extra);
    // Creates one character as a child of the team and appends it.
    bool CreateCharacter(Sdk::CDataTree* characterNode, const CMatchPlayer& entry, const float* colour, bool extra);
    CActor* CreateWizard(const CActorInit& init);
    CActor* CreateCheerleaders(const CActorInit& init);
    CActor* GetCheerleadersActor() const { return m_pCheerleaders; }
    // Places the characters for the intro scene.
    void LineUpForIntro();
    // Loads every character's sound set from the init record.
    virtual bool LoadCharacterSounds(const CActorInit* init);
    // The kit colour for this platform (RGB, 0..1).
    void GetKitColour(float colour[3]) const;

    // ---- re-rolls (every change refreshes the GUI's re-roll panel)
    uint8_t GetRerollsLeft() const { return static_cast<uint8_t>(m_iReRolls); }
    uint8_t GetTeamRerolls() const { return m_uTeamRerolls; }
    void SetTeamRerolls(uint8_t count) { m_uTeamRerolls = count; }
    void ResetRerolls();
    void AddRerolls(int32_t n);
    void UseReroll();
    void SetRerolls(int32_t n);
    int32_t CountRerollMarkedCharacters() const;

    // ---- blitz and designations (slot 0 turn-based blitzer, 2 real-time
    // blitzer, 1, 3, 4 real-time designations)
    bool IsBlitzDeclared() const { return m_bBlitzDeclared; }
    void SetBlitzDeclared(bool on) { m_bBlitzDeclared = on; }
    // False under the scenario hook DisableBlitzLimit.
    bool HasBlitzerBlocked() const;
    void SetBlitzerBlocked(bool on) { m_bBlitzerBlocked = on; }
    CActorCharacter* GetDesignation(size_t slot) const { return slot < kDesignationSlots ? m_apSlots[slot] : nullptr; }
    bool DesignateCharacter(CActorCharacter* character, size_t slot, size_t timer);
    bool ToggleDesignation(CActorCharacter* character, size_t slot, size_t timer);
    bool SetBlitzerTT(CActorCharacter* character, bool set);
    bool ToggleBlitzerTT(CActorCharacter* character);
    bool ToggleBlitzer(CActorCharacter* character);
    bool ToggleDesignationSlot1(CActorCharacter* character);
    bool ToggleDesignationSlot3(CActorCharacter* character);
    bool ToggleDesignationSlot4(CActorCharacter* character);
    // Empties the five slots and clears both blitz flags.
    void ClearDesignations();
    // The arcade windows (real time).
    CActorCharacter* GetInterceptor() const { return m_pTimerCharacter; }
    void StartArcadeIntercept(CActorCharacter* character);
    void StartArcadeDodge(CActorCharacter* character);
    int32_t GetArcadeDodgeTimer() const { return m_iArcadeDodgeTimer; }
    static constexpr size_t kCoolDownCount = 7;
    static constexpr size_t kCoolDownPass = 5;
    // Cool-down lengths and running timers (ms): 0 to 3 "Blitz", 4 "Foul",
    // 5 "Pass", 6 "ActivePause".
    int32_t GetCoolDown(size_t index) const { return index < kCoolDownCount ? m_aiCoolDowns[index] : 0; }
    void SetCoolDown(size_t index, int32_t ms) { if (index < kCoolDownCount) m_aiCoolDowns[index] = ms; }
    int32_t GetCoolDownTimer(size_t index) const { return index < kCoolDownCount ? m_aiCoolDownTimers[index] : 0; }
    void SetCoolDownTimer(size_t index, int32_t ms) { if (index < kCoolDownCount) m_aiCoolDownTimers[index] = ms; }
    // One of the team's characters has started an action this turn.
    bool HasActedThisTurn() const { return m_bActedThisTurn; }
    void SetActedThisTurn(bool acted) { m_bActedThisTurn = acted; }

    // ---- inducements, fans
    uint8_t GetBribes() const { return m_uBriberies; }
    // Spends a referee bribe; true when it works.
    bool UseBribe(CActorCharacter* character);
    uint8_t GetApothecaryCount() const { return m_uApothecaryCount; }
    void UseBalms(int32_t n) { m_uBalms = static_cast<uint8_t>(m_uBalms - n); }
    uint8_t GetSponsorCheerleaders() const { return m_uSponsorCheerleaders; }
    void SetSponsorCheerleaders(uint8_t count) { m_uSponsorCheerleaders = count; }
    bool HasMasterChef() const { return m_bMasterChef; }
    void SetMasterChef(bool has) { m_bMasterChef = has; }
    uint8_t GetCheerleaders() const { return m_uCheerleaders; }
    void SetCheerleaders(uint8_t count) { m_uCheerleaders = count; }
    uint8_t GetAssistantCoaches() const { return m_uAssistantCoaches; }
    void SetAssistantCoaches(uint8_t count) { m_uAssistantCoaches = count; }
    uint8_t GetPopularity() const { return m_uPopularity; }
    void SetPopularity(uint8_t value) { m_uPopularity = value; }
    int32_t GetFans() const { return m_iFans; }
    void SetFans(int32_t fans) { m_iFans = fans; }
    uint8_t GetMaxCharactersOnField() const { return m_uMaxCharactersOnField; }
    uint8_t GetActivePauses() const { return m_uActivePauses; }
    uint8_t GetActivePausesUsed() const { return m_uActivePausesUsed; }
    void SetActivePausesUsed(uint8_t count) { m_uActivePausesUsed = count; }
    // FAME plus the Field characters that may cheer; computed once.
    int8_t GetCheeringValue();
    // Mean iValue of the roster (0 for an empty roster).
    int32_t GetAverageCharacterValue() const;
    CPossessionTimer* GetPossessionTimer() const { return m_pPossessionTimer.get(); }

    // ---- wizard gauge
    bool IsPublicBarFull() const;
    bool CanCallWizard() const;

    // ---- turnover rule (reasons: 0 fall, 1 thrown ball lost / bite, 2 failed
    // pick-up, 4 turn timer, 5 failed launch / bomb, 7 foul / referee, 8 idle
    // checks and blood lust)
    // True (and CStateMsgMatchTurnOver posted) when a turnover was caused:
    // only while play runs, the match's turnover guard is off and, turn
    // based, for the active team once per turn.
    bool CauseTurnOver(CCell* cell, int32_t reason);
    // Play runs: the turn-based action or selection state, the real-time
    // gameplay state.
    static bool IsTurnoverGateOpen(const CActorMatch& match);
    bool ApplyTurnOverTT(int32_t reason);
    bool ApplyTurnOverRT(CCell* cell);
    // The text id the in-game log gives a reason; 0 for none.
    static int32_t GetTurnoverReasonTextId(int32_t reason);

    // ---- raise the dead
    bool IsRaiseTheDeadAvailable() const { return m_bRaiseTheDead; }
    void SetRaiseTheDeadAvailable(bool on) { m_bRaiseTheDead = on; }
    void OnCharacterKilled(CActorCharacter* character);
    bool RaiseDeadCharacter(CActorCharacter* character);

    // ==== team operations the match actor core needs [core]
    // ==== end [core]

    // ==== team operations the pre-match and placement flow, pitch zones flow needs [pre]
    // ==== end [pre]

    // ==== team operations the toss, weather, drive start, intro scenes flow needs [toss]
    // ==== end [toss]

    // ==== team operations the kick-off flow, return, touchback, forfeit, service queries flow needs [kick]
    // ==== end [kick]

    // ==== team operations the kick-off events and their consequences flow needs [events]
    // ==== end [events]

    // ==== team operations the turn sequencing, action, turnover, wizard flow needs [turns]
    // ==== end [turns]

    // ==== team operations the touchdown, half time, end, report, end scenes, early end flow needs [end]
    // ==== end [end]

private:
    // ---- marks the orders on a target read
    bool m_bQueuesOrders = false;
    bool m_bPassUsed = false;
    bool m_bFoulUsed = false;
    bool m_bBlitzerLostAction = false;

    int32_t m_iTeamId = 0;
    bool m_bLeaderReRoll = false;
    std::vector<STurnover> m_turnovers;
    uint8_t m_uApothecaries = 0;
    uint8_t m_uBalms = 0;
    bool m_bIgor = false;
    CPublicBar m_publicBar;

    int m_iIndex = 0;
    int m_iSide = 1;
    int32_t m_iRaceId = 0;
    std::string m_strTeamName;
    std::string m_strAbbreviation;
    std::vector<CActorCharacter*> m_characters;
    int32_t m_iPlayerKind = 0;
    CActorPlayerTeam* m_pPlayerTeam = nullptr;
    Sdk::ID m_playerTeamId;
    CActorWizard* m_pWizard = nullptr;
    uint64_t m_uOwnerId = kNoOwner;
    int32_t m_iReRolls = 0;
    uint8_t m_uBriberies = 0;
    uint8_t m_uChainAction = 0;
    CActorCharacter* m_pTimerCharacter = nullptr;
    int32_t m_iArcadeDodgeDuration = 0;
    int32_t m_iArcadeDodgeDurationCarrier = 0;
    int32_t m_iArcadeInterceptDuration = 0;
    // Designation slots (0 the turn-based blitzer, 2 the real-time one).
    CActorCharacter* m_apSlots[kDesignationSlots] = {};
    CActorCharacter* m_pBlitzDeclarer = nullptr;

    CZone* const* m_ppZones = nullptr;
    // Kept in step with the characters' zones by SyncZoneLists.
    mutable std::vector<CActorCharacter*> m_zoneLists[ZONE_COUNT];
    std::vector<CActorCharacter*> m_extraRoster;
    int32_t m_iKickoffRole = KICKOFF_ROLE_NONE;
    int32_t m_iSecondHalfRole = KICKOFF_ROLE_NONE;
    uint8_t m_uScore = 0;
    uint8_t m_uTeamRerolls = 0;
    bool m_bBlitzDeclared = false;
    bool m_bBlitzerBlocked = false;
    bool m_bActedThisTurn = false;
    int32_t m_aiCoolDowns[kCoolDownCount] = {};
    int32_t m_aiCoolDownTimers[kCoolDownCount] = {};
    int32_t m_iArcadeDodgeTimer = 0;
    int32_t m_iArcadeInterceptTimer = 0;
    uint8_t m_uApothecaryCount = 0;
    uint8_t m_uSponsorCheerleaders = 0;
    bool m_bMasterChef = false;
    uint8_t m_uCheerleaders = 0;
    uint8_t m_uAssistantCoaches = 0;
    uint8_t m_uPopularity = 0;
    int32_t m_iFans = 0;
    uint8_t m_uMaxCharactersOnField = 0;
    uint8_t m_uPreloadLimit = 255;
    uint8_t m_uPreloadedCount = 0;
    uint8_t m_uActivePauses = 0;
    uint8_t m_uActivePausesUsed = 0;
    int8_t m_iCheeringValue = -1;
    bool m_bRaiseTheDead = false;
    std::unique_ptr<CPossessionTimer> m_pPossessionTimer;
    CActor* m_pCheerleaders = nullptr;
    float m_afKitColour[3] = {0.0f, 0.0f, 0.0f};
    void* m_pLoaderObject = nullptr;
    Sdk::CDataTree* m_pCharacterNode = nullptr;
    // ==== team fields the match actor core needs [core]
    // ==== end [core]

    // ==== team fields the pre-match and placement flow, pitch zones flow needs [pre]
    // ==== end [pre]

    // ==== team fields the toss, weather, drive start, intro scenes flow needs [toss]
    // ==== end [toss]

    // ==== team fields the kick-off flow, return, touchback, forfeit, service queries flow needs [kick]
    // ==== end [kick]

    // ==== team fields the kick-off events and their consequences flow needs [events]
    // ==== end [events]

    // ==== team fields the turn sequencing, action, turnover, wizard flow needs [turns]
    // ==== end [turns]

    // ==== team fields the touchdown, half time, end, report, end scenes, early end flow needs [end]
    // ==== end [end]
};

} // namespace KR
