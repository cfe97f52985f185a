#pragma once
// KR::CActorMatch: the match actor (least form) and KR::CActorMatchRT, its
// real-time kind.
//
// Holds the match's cell grid and the pitch grid shown over it (hidden on
// KR::CStateMsgGuiHideGrid), its ball (and the bomb while one is in play),
// its referee, the active team and the turn-end code of its turns, and the
// queue of reseeds the dice throws take before they throw (the 32 newest are
// kept). The flow of a match (its states) belongs to the full match actor;
// the states here only answer the command layer and the scenarios.

#include <cstdint>
#include <deque>

#include "game/Game/Actors/Game/Actor.h"
#include "game/Game/Match/Cell.h"
#include "game/Gfx/PitchGrid.h"

class PrNode;

namespace KR {

class CActorBall;
class CActorReferee;
class CActorTeam;

// A queued reseed of the match generator: the seed and the draws to skip.
struct SMatchReseed {
    uint32_t uSeed = 0;
    uint32_t uIgnored = 0;
    uint32_t uSkip = 0;
    uint32_t uZero = 0;
};

class CActorMatch : public CActor {
    SDK_DECLARE_CLASS(CActorMatch)
public:
    static constexpr size_t kMaxQueuedReseeds = 32;

    CActorMatch();
    ~CActorMatch() override;

    // The match actor of the current game actor, or null.
    static CActorMatch* GetCurrent();

    virtual bool IsRealTime() const { return false; }
    bool IsTurnBased() const { return !IsRealTime(); }

    // The ball, or the bomb while one is in play (bomb: true asks for the
    // bomb only); null when none.
    CActorBall* GetBall(bool bombOnly) const;
    void SetBall(CActorBall* ball) { m_pBall = ball; }
    void SetBomb(CActorBall* bomb) { m_pBomb = bomb; }

    // The pitch grid (built by the constructor).
    CMatchCellGrid& GetCellGrid() { return m_grid; }
    CCell* GetCell(uint8_t column, uint8_t row) const { return m_grid.GetCell(column, row); }

    // The pitch grid's display (decals, shown or hidden).
    CPitchGrid& GetPitchGrid() { return m_pitchGrid; }
    const CPitchGrid& GetPitchGrid() const { return m_pitchGrid; }

    CActorReferee* GetReferee() const { return m_pReferee; }
    void SetReferee(CActorReferee* referee) { m_pReferee = referee; }

    // The team whose turn it is, or null; its index, -1 without one.
    CActorTeam* GetActiveTeam() const { return m_pActiveTeam; }
    void SetActiveTeam(CActorTeam* team) { m_pActiveTeam = team; }
    int32_t GetActiveTeamIndex() const;
    // The code passed with the end-of-turn command.
    uint8_t GetTurnEndCode() const { return m_uTurnEndCode; }
    void SetTurnEndCode(uint8_t code) { m_uTurnEndCode = code; }

    // Hides the pitch grid on KR::CStateMsgGuiHideGrid; never handles a message.
    bool OnPreMessage(const Sdk::CStateMsg& msg) override;

    // The match's scene root, under which free objects hang (not owned: the
    // match loading holds it; null before).
    PrNode* GetSceneRoot() const { return m_pSceneRoot; }
    void SetSceneRoot(PrNode* root) { m_pSceneRoot = root; }

    void QueueReseed(const SMatchReseed& reseed);
    // The oldest queued reseed; false when none is queued.
    bool TakeReseed(SMatchReseed& reseed);
    const std::deque<SMatchReseed>& GetReseeds() const { return m_reseeds; }

private:
    CMatchCellGrid m_grid;
    CPitchGrid m_pitchGrid;
    CActorBall* m_pBall = nullptr;
    CActorReferee* m_pReferee = nullptr;
    CActorTeam* m_pActiveTeam = nullptr;
    uint8_t m_uTurnEndCode = 0;
    CActorBall* m_pBomb = nullptr;
    std::deque<SMatchReseed> m_reseeds;
    PrNode* m_pSceneRoot = nullptr;
};

class CActorMatchRT : public CActorMatch {
    SDK_DECLARE_CLASS(CActorMatchRT)
public:
    bool IsRealTime() const override { return true; }
    // on: unless the team is already flagged, flags the other team and
    // pauses; off: clears the other team's flag and resumes.
    void TeamPause(CActorTeam* team, CActorTeam* other, uint8_t on);
    bool IsPaused() const { return m_bPaused; }
    bool IsTeamFlagged(const CActorTeam* team) const;

private:
    const CActorTeam* m_apFlagged[2] = {nullptr, nullptr};
    bool m_bPaused = false;
};

} // namespace KR
