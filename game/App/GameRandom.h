#pragma once
// The two random generators of the game object: the synchronised one, whose
// sequence must be the same on every peer and in every replay, and the
// unsynchronised one for everything cosmetic.
//
// The synchronised generator is the match's Mersenne Twister. Until that
// generator is part of the game library, the kit's generator (the same
// MT19937 sequence) stands in for it: this header is the one place that names
// the type, and the helpers below are the only operations the game object
// uses, so the change is made here alone.

#include <cstdint>
#include <memory>

#include "Sdk/Utility/Random.h"

namespace KR {

using CSyncRandom = Sdk::CRandomGenerator;
using CAsyncRandom = Sdk::CRandomGenerator;

// Created with the seed -1 and no draws.
inline std::unique_ptr<CSyncRandom> MakeSyncRandom() {
    return std::make_unique<CSyncRandom>(Sdk::CRandomGenerator::CLOCK_SEED, 0);
}
inline std::unique_ptr<CAsyncRandom> MakeAsyncRandom() {
    return std::make_unique<CAsyncRandom>(Sdk::CRandomGenerator::CLOCK_SEED, 0);
}
// Seeds and draws the given number of values.
inline void SeedSyncRandom(CSyncRandom& random, uint32_t seed, uint64_t draws) { random.Seed(seed, draws); }
// The draw handler of the generator (null: none).
inline void SetSyncRandomHandler(CSyncRandom& random, Sdk::CRandomEventHandler* handler) {
    random.SetEventHandler(handler);
}

} // namespace KR
