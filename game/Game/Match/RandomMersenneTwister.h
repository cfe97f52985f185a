#pragma once
// The match's random source. Every random decision of the rules (dice, block
// dice, buff draws, the computer opponent's noise) draws from one synchronised
// MT19937 generator so that saved matches, replays and network peers can
// rebuild the exact sequence from two numbers: the seed and the number of
// values drawn since seeding (Sdk::CRandomState).

#include <cstdint>

#include "Sdk/Utility/Random.h"

namespace KR {

// MT19937 with the 1998 multiplicative seeding (each state word 69069 times
// the one before). The twister itself is the kit's; this generator only fixes
// the seeding rules of the match:
// - constructed with 0xFFFFFFFF it takes the default seed 4357;
// - Seed(s) starts the sequence of s modulo 0xFFFFFFFF (0xFFFFFFFF seeds 0),
//   never the clock seed, and reports the argument unchanged to the handler;
// - SetState({s, n}) reseeds with s (0xFFFFFFFF keeps the current sequence)
//   and draws n values without reporting them.
class CRandomGeneratorMersenneTwisterProtected : public Sdk::CRandomGenerator {
public:
    static constexpr uint32_t DEFAULT_SEED = 4357;
    static constexpr uint32_t KEEP_SEQUENCE = 0xFFFFFFFFu;

    explicit CRandomGeneratorMersenneTwisterProtected(uint32_t seed = KEEP_SEQUENCE);
    ~CRandomGeneratorMersenneTwisterProtected() override = default;

    // Starts a new sequence, then draws drawCount values (each reported).
    // Returns the seed used.
    uint32_t Seed(uint32_t seed, uint64_t drawCount = 0) override;
};

// The holder of the synchronised generator: the kit's typed draws over one
// owned CRandomGeneratorMersenneTwisterProtected.
class CRandomMersenneTwister : public Sdk::CRandom {
public:
    // Creates the generator with the seed (0xFFFFFFFF: 4357) and draws and
    // discards skipCount values; they count in the draw count but are not
    // reported (no handler is attached yet).
    explicit CRandomMersenneTwister(uint32_t seed = 0xFFFFFFFFu, uint32_t skipCount = 0);
    ~CRandomMersenneTwister() override;

    // The current {seed, draw count}; {0, 0} without a generator.
    Sdk::CRandomState GetState() const;
    // Restores a recorded state (see CRandomGeneratorMersenneTwisterProtected).
    void SetState(const Sdk::CRandomState& state);
};

} // namespace KR
