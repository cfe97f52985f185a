#pragma once
// The match-wide tuning records read by the match actor from its configuration
// node (Actors/Game/Match): ball modifiers and action probabilities, the public
// points pool, the crowd's throw-in positions and, in the real-time flow, the
// action-points pool. Each is read once per match and never written back.
//
// Lookups: "A/B" is a direct child, "A//B" the first descendant (depth first).
// A missing value key gives its default.

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk { class CDataTree; }

namespace KR {

// Match//ActionProbabilities.
class CActionProbabilities {
public:
    float m_fBallKickoffModifier = 0.0f;
    float m_fBallPublicModifier = 0.0f;
    float m_fBallPickModifier = 0.0f;
    float m_fBallReboundModifier = 0.0f;
    float m_fBallInterceptionModifier = 0.0f;
    float m_fBallPerfectLaunchModifier = 0.0f;
    float m_fBallScatterLaunchModifier = 0.0f;
    float m_fBallHandOffModifier = 0.0f;
    float m_fTrippingUpModifier = 0.0f;
    float m_fDodgingModifier = 0.0f;
    float m_fStandUpProbability = 0.0f;
    float m_fKOToReserveProbability = 0.0f;
    uint8_t m_uChanceToFight = 0;
    uint8_t m_uChanceToFightReduction = 0;

    // Reads the fourteen values as children of the node; true.
    bool Load(const Sdk::CDataTree& node);
};

// Public-bar events, in the order of their values below.
enum EPublicEvent : int {
    PUBLIC_EVENT_DEAD = 0,
    PUBLIC_EVENT_INJURY,
    PUBLIC_EVENT_TOUCHDOWN,
    PUBLIC_EVENT_KO,
    PUBLIC_EVENT_STUNNED,
    PUBLIC_EVENT_PASS,
    PUBLIC_EVENT_DODGE,
    PUBLIC_EVENT_BLOCK,
    PUBLIC_EVENT_CELL,
    PUBLIC_EVENT_COUNT,
};

// Match/PublicPointsPool/RT (real time) or Match/PublicPointsPool/TT.
class CPublicPointsParameters {
public:
    float m_fPublicPointsInit = 0.0f;
    float m_fPublicPointsTotal = 0.0f;
    float m_fBoostMultiplier = 0.0f;
    // DeadValue, InjuryValue, TouchDownValue, KOValue, StunnedValue, PassValue,
    // DodgeValue, BlockValue, CellValue: indexed by EPublicEvent.
    float m_afEventValues[PUBLIC_EVENT_COUNT] = {};

    // The value of an event (0 for numbers outside 0..8).
    float GetEventValue(int event) const;
    // Reads the child "RT" (realTime) or "TT" of the PublicPointsPool node;
    // false with a log line when that child is missing.
    bool Load(const Sdk::CDataTree& poolNode, bool realTime);
};

// Match/RT//ActionPointsPool (real time only).
class CActionPointsParameters {
public:
    uint8_t m_uActionPointsTotal = 0;
    uint8_t m_uOrderFixedValue = 0;
    uint8_t m_uCellValue = 0;
    uint8_t m_uThrowingValue = 0;
    uint8_t m_uAttackValue = 0;
    uint8_t m_uStandUpValue = 0;
    uint8_t m_uTurnoverValue = 0;
    int32_t m_iRegenOffsetMs = 0; // the key holds seconds; x 1000, truncated toward zero
    float m_fRegenPerSec = 0.0f;

    // Reads the nine values as children of the node; true.
    bool Load(const Sdk::CDataTree& node);
};

struct SThrowInPosition {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool operator==(const SThrowInPosition&) const = default;
};

// Match/PublicThrowInsPositions: one "(x,y,z)" per child with a value; six
// default positions when none is given.
class CPublicThrowInsPositions {
public:
    // Null node: the defaults. True.
    bool Load(const Sdk::CDataTree* node);
    // The position nearest to (x, y) (z ignored; the earlier of equals); the
    // zero vector for an empty list.
    const SThrowInPosition& GetNearest(const float position[2]) const;
    const std::vector<SThrowInPosition>& GetPositions() const { return m_positions; }

private:
    std::vector<SThrowInPosition> m_positions;
    SThrowInPosition m_zero;
};

// The records of the match actor, loaded in their order: the action
// probabilities (a missing node fails), the public points (a missing pool or
// flow child fails) and the throw-ins (a missing node gives the defaults); in
// the real-time flow also the action points from RT//ActionPointsPool (a
// missing node fails). Each failure is logged with the missing node.
struct SMatchTuningRecords {
    CActionProbabilities m_actionProbabilities;
    CPublicPointsParameters m_publicPoints;
    CPublicThrowInsPositions m_throwIns;
    CActionPointsParameters m_actionPoints;

    bool Load(const Sdk::CDataTree& matchNode, bool realTime);
};

} // namespace KR
