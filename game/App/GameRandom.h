#pragma once
// The two random generators of the game object: the synchronised one, whose
// sequence must be the same on every peer and in every replay, and the
// unsynchronised one for everything cosmetic.
//
// The synchronised generator is the match's Mersenne Twister; the
// unsynchronised one is the kit's generator. The helpers below are the only
// operations the game object uses on them.

#include <cstdint>
#include <memory>

#include "Sdk/Utility/Random.h"
#include "game/Game/Match/RandomMersenneTwister.h"

namespace KR {

using CSyncRandom = KR::CRandomMersenneTwister;
using CAsyncRandom = Sdk::CRandomGenerator;

// Created with the seed -1 and no draws.
inline std::unique_ptr<CSyncRandom> MakeSyncRandom() {
    return std::make_unique<CSyncRandom>(0xFFFFFFFFu, 0);
}
inline std::unique_ptr<CAsyncRandom> MakeAsyncRandom() {
    return std::make_unique<CAsyncRandom>(Sdk::CRandomGenerator::CLOCK_SEED, 0);
}
// Seeds and draws the given number of values.
inline void SeedSyncRandom(CSyncRandom& random, uint32_t seed, uint64_t draws) { random.Seed(seed, draws); }
// The draw handler of the generator (null: none).
inline void SetSyncRandomHandler(CSyncRandom& random, Sdk::CRandomEventHandler* handler) {
    if (Sdk::CRandomGenerator* generator = random.GetGenerator()) generator->SetEventHandler(handler);
}
inline Sdk::CRandomEventHandler* GetSyncRandomHandler(const CSyncRandom& random) {
    const Sdk::CRandomGenerator* generator = random.GetGenerator();
    return generator != nullptr ? generator->GetEventHandler() : nullptr;
}

} // namespace KR
