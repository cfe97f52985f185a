#pragma once
// KR::CActorMatch: the match actor (least form) and KR::CActorMatchRT, its
// real-time kind.
//
// Holds the match's cell grid, its ball (and the bomb while one is in play)
// and the queue of reseeds the dice throws take before they throw (the 32
// newest are kept). The flow of a match (its states) belongs to the full
// match actor; the states here only answer the command layer.

#include <cstdint>
#include <deque>

#include "game/Game/Actors/Game/Actor.h"
#include "game/Game/Match/Cell.h"

namespace KR {

class CActorBall;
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

    void QueueReseed(const SMatchReseed& reseed);
    // The oldest queued reseed; false when none is queued.
    bool TakeReseed(SMatchReseed& reseed);
    const std::deque<SMatchReseed>& GetReseeds() const { return m_reseeds; }

private:
    CMatchCellGrid m_grid;
    CActorBall* m_pBall = nullptr;
    CActorBall* m_pBomb = nullptr;
    std::deque<SMatchReseed> m_reseeds;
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
