#pragma once
// The match flow: the pre-match and placement states.
//
// Before every kick-off the kicking team, then the receiving team, set up
// their players on their own half (CStateMatchPlacementKicker, then
// CStateMatchPlacementReceiver). A side ends its set-up with command 9
// (KR::CStateMsgMatchPlacementEnd); once every character has settled the
// set-up is validated: the placement rules are enforced (reserves fill the
// pitch up to MinNbCharacterOnField, the line of scrimmage gets at least
// MinNbCharacterOnKickZone), the corrected characters are moved, and the
// wait (CStateMatchPlacementWait, then CStateMatchPlacementLoading) is pushed
// over the placement state. When both pop, the placement state is entered
// again and validates once more, until the wait reports everybody in place
// or ten rounds were made.

#include <cstdint>
#include <vector>

#include "game/Game/Actors/Match/StateMatchBase.h"
#include "game/Game/Actors/Match/StateMatchScenes.h"

namespace KR {

class CActorCharacter;
class CActorMatch;
class CActorTeam;
class CCell;
class CRandomMersenneTwister;

// ---------------------------------------------------------------- placement rules
// The pitch as the placement sees it, in cells: a left wide zone, the
// centre and a right wide zone across; an end margin at each end of the
// pitch along. The team of side 1 owns the rows up to the halfway line, the
// team of side 0 those after it.
struct SPitchGeometry {
    int iCountX = 15;
    int iCountY = 26;
    int iWide = 4;
    int iCentre = 7;
    int iMargin = 1;
    int iLength = 24;

    static SPitchGeometry Get();
    bool IsInCentre(int x) const { return x >= iWide && x < iWide + iCentre; }
    bool IsOnPitch(int y) const { return y >= iMargin && y < iMargin + iLength; }
    bool IsInEndMargin(int y) const { return y < iMargin || y >= iCountY - iMargin; }
    bool IsInOwnHalf(int y, int side) const {
        return side != 0 ? y <= iMargin + iLength / 2 - 1 : y >= iMargin + iLength / 2;
    }
    // The row next to the halfway line in the side's own half.
    int GetLineOfScrimmageRow(int side) const {
        return side != 0 ? iMargin + iLength / 2 - 1 : iMargin + iLength / 2;
    }
    // The bench rows behind the side's end zone (the outer one at the edge).
    int GetOuterBenchRow(int side) const { return side != 0 ? 0 : iCountY - 1; }
    int GetInnerBenchRow(int side) const { return side != 0 ? 1 : iCountY - 2; }
};

// Draws the values lo..hi once each. With a generator a value is drawn as
// (raw draw mod values left); without, the order is lo, hi, hi - 1, ...
// Next gives false once all were drawn (and starts the range over).
class CPlacementSampler {
public:
    CPlacementSampler(int32_t lo, int32_t hi, CRandomMersenneTwister* random);
    bool Next(int32_t& value);

private:
    void Reset();
    int32_t m_iLo = 0;
    int32_t m_iHi = -1;
    CRandomMersenneTwister* m_pRandom = nullptr;
    std::vector<int32_t> m_values;
    size_t m_uLeft = 0;
};

// Scenario hooks of the placement.
constexpr int kHookDisableTimePlacement = 18;
constexpr int kHookDisablePlacement = 66;
constexpr int kHookDisablePlacementRules = 67;

// The placement rules and places of the match.
int32_t PlacementTimeoutOf(const CActorMatch& match);
uint8_t MinNbCharacterOnFieldOf(const CActorMatch& match);
uint8_t MinNbCharacterOnKickZoneOf(const CActorMatch& match);
uint8_t MaxNbCharacterPerWildOf(const CActorMatch& match);
CCell* KickPointOf(const CActorMatch& match);
void SetKickPointOf(CActorMatch& match, CCell* cell);
// The team of a kick-off role (0 kicking, 1 receiving), or null.
CActorTeam* TeamByKickoffRoleOf(int role);
// The team's characters in a zone, in team order.
std::vector<CActorCharacter*> PlacementCharactersInZone(const CActorTeam& team, int32_t zone);
// The team's characters standing on a cell of the pitch.
size_t PlacementCharactersOnPitch(const CActorTeam& team);
// Moves a character into a zone of its team (leaving the field frees its cell).
void MovePlacementCharacterToZone(CActorTeam& team, CActorCharacter* character, int32_t zone);
// A cell that exists and nobody stands on.
bool IsPlacementCellFree(const CCell* cell);
// Puts a character on a placement cell at once; a team-mate standing there
// takes the character's old cell. False (nothing done) for a null cell, a
// cell held by an opponent, or a character that may not take the field.
bool SendCharacterToPlacementCell(CActorCharacter* character, CCell* cell);
// The lockstep command delay (ms) the placement waits for after settling.
int32_t PlacementCommandDelay();
// The online playing timers, held once and released once.
void HoldPlacementTimers(bool& held);
void ReleasePlacementTimers(bool& held);
// Loads a character's model for its team (shown when it exists).
void LoadPlacementModel(CActorCharacter& character);

// The dugout scene before a later kick-off and the reset of both teams for
// the drive (StateMatchScenes.h: CDriveStart, CMatchSceneClock).
class CStateMatchPrePlacement : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPrePlacement)
public:
    static constexpr float kDefaultDuration = 4.0f;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;
    // Starts the dugout scene of a team (index 1 "Camera_Dugout_T1", index 0
    // "Camera_Dugout_T2"); false without its camera.
    bool StartDugoutScene(int team);
    void ResetTeamsForDrive();
    void RollKnockedOutRecovery(int team);
    void RollSwelteringHeat(const std::vector<CActorCharacter*>& characters);
    // The characters of a team that came back from the knocked-out zone.
    const std::vector<CActorCharacter*>& GetRecovered(int team) const { return m_recovered[team == 1 ? 1 : 0]; }
    int32_t GetShownTeam() const { return m_iShownTeam; }

private:
    CMatchSceneClock m_clock;
    int32_t m_iShownTeam = 0;
    bool m_abCheered[2] = {false, false};
    std::vector<CActorCharacter*> m_recovered[2];
    int32_t m_iSavedRecording = -1;
};

// A black screen while the placement is prepared: 500 ms of Steps, then the
// referee's check.
class CStateMatchPlacementScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementScene)
public:
    static constexpr uint32_t kDurationMs = 500;

    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;
    uint32_t GetElapsed() const { return m_uElapsed; }

private:
    uint32_t m_uDuration = 0;
    uint32_t m_uElapsed = 0;
};

// The base of both sides' placement (and of the kick-off's re-placement).
class CStateMatchPlacement : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacement)
public:
    // Rounds after which the flow moves on whatever the wait reports.
    static constexpr uint8_t kMaxValidationRounds = 10;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    // Enforces the placement rules on the placing team and pushes the wait.
    void ValidatePlacement();
    // The placing team's set-up is over (the next state is not the wait).
    void FinishTeamPlacement();
    // The four placement rules of the placing team (each output optional).
    void CheckPlacementRules(bool* onField, bool* lineOfScrimmage, bool* leftWide, bool* rightWide) const;
    // The quest-track hints of the rules for a human side (all removed when
    // exiting).
    void UpdateRuleHints(bool exiting);
    // The placing team's kicker: the character nearest the kicking spot,
    // preferring a kicker of the centre behind the line; null when nobody
    // stands on a cell.
    CActorCharacter* ChooseKicker() const;
    // PlacementTimeout minus the time used (ms); not clamped.
    int32_t GetTimeLeft() const;
    // The kick-off's re-placement reuses this base: it is not a set-up of
    // its own (no kicker chosen, no cells remembered).
    virtual bool IsReplacementState() const { return false; }
    // The team the placement wait waits on after the kick-off's re-placement
    // (null: none).
    virtual CActorTeam* GetReplacementTeam() const { return m_pTeam; }

    CActorTeam* GetPlacingTeam() const { return m_pTeam; }
    bool AreCorrectionsPending() const { return m_bCorrectionsPending; }
    bool IsEndRequested() const { return m_bEndRequested; }
    uint8_t GetValidationRounds() const { return m_uRounds; }
    int32_t GetElapsed() const { return m_iElapsed; }
    const std::vector<CActorCharacter*>& GetCorrectionCharacters() const { return m_correctionCharacters; }
    const std::vector<CCell*>& GetCorrectionCells() const { return m_correctionCells; }
    // Set by the kick-off's forfeit check when a team cannot field players:
    // the end-of-placement work is then skipped.
    bool IsPlacementAbandoned() const { return m_bAbandoned; }
    void SetPlacementAbandoned(bool abandoned) { m_bAbandoned = abandoned; }

protected:
    void SetPlacingTeam(CActorTeam* team) { m_pTeam = team; }
    void ResetCorrections();

    CActorTeam* m_pTeam = nullptr;
    bool m_bCorrectionsPending = false;
    bool m_bEndRequested = false;
    std::vector<CActorCharacter*> m_correctionCharacters;
    std::vector<CCell*> m_correctionCells;
    uint8_t m_uRounds = 0;
    bool m_abRuleHints[5] = {true, true, true, true, true};
    bool m_bAbandoned = false;
    int32_t m_iElapsed = 0;
};

// Models of characters that have none are loaded, one per Step, behind a
// wait box.
class CStateMatchPlacementLoading : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementLoading)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    const std::vector<CActorCharacter*>& GetLoadList() const { return m_load; }
    const std::vector<CActorCharacter*>& GetReleaseList() const { return m_release; }

private:
    std::vector<CActorCharacter*> m_load;
    std::vector<CActorCharacter*> m_release;
    bool m_bBoxShown = false;
};

// The kicking team places.
class CStateMatchPlacementKicker : public CStateMatchPlacement {
    SDK_DECLARE_CLASS(CStateMatchPlacementKicker)
public:
    static constexpr int32_t kBlackScreenMs = 500;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    // Puts the team back for a new drive: the benches' cursors rewound,
    // secret weapons sent off, the others back in the reserves on their
    // remembered cells (or bench cells), the default formation at the first
    // kick-off.
    void PrepareTeamForDrive(CActorTeam* team);

    // What happens once both teams have confirmed that one of them cannot
    // field players: -1 nothing, 0 the first half is over, 1 the match is
    // over, 2 the half goes on with a new drive.
    int32_t GetEndKind() const { return m_iEndKind; }
    // Both teams can field players; otherwise the forfeit is arranged and
    // true is returned.
    bool CheckTeamsCanFieldHere();
    void SetEndKind(int32_t kind) { m_iEndKind = kind; }
    bool HasNoMorePlayers(int team) const { return m_abNoMorePlayers[team == 0 ? 0 : 1]; }
    void ClearNoMorePlayers() { m_abNoMorePlayers[0] = m_abNoMorePlayers[1] = false; }
    bool IsBlackScreenRemoved() const { return m_bBlackRemoved; }

private:
    bool m_abNoMorePlayers[2] = {false, false};
    int32_t m_iEndKind = -1;
    int32_t m_iBlackTimer = 0;
    bool m_bBlackRemoved = false;
};

// The receiving team places.
class CStateMatchPlacementReceiver : public CStateMatchPlacement {
    SDK_DECLARE_CLASS(CStateMatchPlacementReceiver)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
};

// Pushed over a placement state after its validation: waits until every
// character has settled (plus the command delay), at most 30 s, then pushes
// the model loading.
class CStateMatchPlacementWait : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPlacementWait)
public:
    static constexpr uint32_t kMaxWaitMs = 30000;

    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    CActorTeam* GetWaitedTeam() const { return m_pTeam; }
    bool IsAllInPlace() const { return m_bAllInPlace; }
    uint32_t GetElapsed() const { return m_uElapsed; }

private:
    uint32_t m_uElapsed = 0;
    int32_t m_iCountdown = -1;
    CActorTeam* m_pTeam = nullptr;
    bool m_bAllInPlace = false;
    bool m_bTimersHeld = false;
    bool m_bLoadingPushed = false;
};

// Every character of both teams is settled: without a state, idle or out of
// the field, else stunned, teleporting or knocked down. With strict set, any
// current state counts as unsettled.
bool AreAllCharactersSettled(bool strict);

// The cell a character takes at the kick-off: its remembered placement cell
// (usedBench false) or, without one, its bench cell (usedBench true).
CCell* GetCharacterPlacementCell(CActorCharacter* character, bool* usedBench);

// The default set-up of a side: the cells of up to eleven players, in the
// order the players take them (three on the line of scrimmage first).
std::vector<CCell*> GetDefaultFormationCells(int side, size_t count);

} // namespace KR
