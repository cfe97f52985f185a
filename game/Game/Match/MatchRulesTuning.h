#pragma once
// The match actor's tuning values that the rules read: block dice, the
// real-time going for it, the real-time buff draws and the running speeds.

#include <cstdint>

namespace Sdk { class CDataTree; }

namespace KR {

struct CMatchRulesTuning {
    // Strength added per assisting player to a block's total.
    uint8_t m_uSupportInfluence = 0;
    // Strength margin below which a block uses one die.
    uint8_t m_uMinStrengthDifference = 0;

    // Real-time going for it: an activation lasts m_iGoingForItDurationMs; the
    // activation count goes back to 0 m_iGoingForItCooldownMs after the last
    // activation; at most m_uGoingForItMaxActivation activations per cool-down.
    int32_t m_iGoingForItDurationMs = 0;
    int32_t m_iGoingForItCooldownMs = 0;
    float m_fGoingForItSpeedCoeff = 0.0f;
    uint8_t m_uGoingForItMaxActivation = 0;

    // Real-time delay between two buff draws.
    int32_t m_iBuffProbabilityCooldownMs = 0;

    // Running speeds of the slowest and the fastest player (real time).
    float m_fSlowestSpeed = 0.0f;
    float m_fFastestSpeed = 0.0f;
};

} // namespace KR
