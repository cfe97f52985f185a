#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "game/Game/Match/RandomMersenneTwister.h"

namespace {

using KR::CRandomGeneratorMersenneTwisterProtected;
using KR::CRandomMersenneTwister;
using Sdk::CRandomState;

std::vector<uint32_t> Draw(Sdk::CRandomGenerator& generator, int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(generator.Next());
    return values;
}

// The standard library's MT19937 put into the state of the 1998 seeding
// (word[0] = seed, word[i] = 69069 x word[i-1]); its first draw twists the block.
std::mt19937 MakeStdTwister(uint32_t seed) {
    std::ostringstream words;
    uint32_t word = seed;
    for (int i = 0; i < 624; ++i) {
        words << word << ' ';
        word *= 69069u;
    }
    std::istringstream in(words.str());
    std::mt19937 engine;
    in >> engine;
    return engine;
}

struct SRecorder : Sdk::CRandomEventHandler {
    void OnRandom(uint32_t value) override { draws.push_back(value); }
    void OnRandomize(uint32_t seed) override { seeds.push_back(seed); }
    std::vector<uint32_t> draws, seeds;
};

TEST(MatchRandom, ReferenceValues) {
    struct SCase {
        uint32_t seed;
        std::vector<uint32_t> first;
        uint32_t tenThousandth;
    };
    const SCase cases[] = {
        {666, {2709807649u, 1630776482u, 3086734981u}, 2810191370u},
        {4357, {3510405877u}, 535193112u},
    };
    for (const SCase& c : cases) {
        CRandomGeneratorMersenneTwisterProtected generator(c.seed);
        std::vector<uint32_t> values = Draw(generator, 10000);
        for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(values[i], c.first[i]) << c.seed << " #" << i;
        EXPECT_EQ(values.back(), c.tenThousandth) << c.seed;

        std::mt19937 reference = MakeStdTwister(c.seed);
        for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], reference()) << c.seed << " #" << i;
    }
    // -1 stands for the default seed 4357.
    CRandomGeneratorMersenneTwisterProtected byDefault(0xFFFFFFFFu);
    EXPECT_EQ(byDefault.GetState(), CRandomState(4357, 0));
    EXPECT_EQ(byDefault.Next(), 3510405877u);
}

TEST(MatchRandom, FirstSixSidedRollsOfTheDefaultSeed) {
    CRandomMersenneTwister random(666, 0);
    std::vector<int> rolls;
    for (int i = 0; i < 10; ++i) rolls.push_back(1 + random.NextInt() % 6);
    EXPECT_EQ(rolls, (std::vector<int>{1, 3, 1, 4, 3, 2, 6, 1, 3, 2}));
}

TEST(MatchRandom, SeedRules) {
    CRandomGeneratorMersenneTwisterProtected generator(1234);
    SRecorder recorder;
    generator.SetEventHandler(&recorder);

    // 0xFFFFFFFF seeds 0 (no default, no clock): every word and every value is 0.
    EXPECT_EQ(generator.Seed(0xFFFFFFFFu), 0u);
    EXPECT_EQ(generator.GetState(), CRandomState(0, 0));
    EXPECT_EQ(Draw(generator, 700), std::vector<uint32_t>(700, 0u));
    // The handler hears the argument unchanged, then every draw.
    EXPECT_EQ(recorder.seeds, (std::vector<uint32_t>{0xFFFFFFFFu}));
    EXPECT_EQ(recorder.draws.size(), 700u);

    // The draw that seeds lazily counts.
    generator.Seed(666);
    EXPECT_EQ(generator.GetState(), CRandomState(666, 0));
    generator.Next();
    EXPECT_EQ(generator.GetState(), CRandomState(666, 1));
}

TEST(MatchRandom, RestoreContinuesTheSequence) {
    for (uint64_t draws : {0ull, 1ull, 623ull, 624ull, 625ull, 5000ull}) {
        CRandomMersenneTwister original(666, 0);
        for (uint64_t i = 0; i < draws; ++i) original.NextRaw();
        const CRandomState saved = original.GetState();
        EXPECT_EQ(saved, CRandomState(666, draws));

        CRandomMersenneTwister restored(4357, 17);
        SRecorder recorder;
        restored.GetGenerator()->SetEventHandler(&recorder);
        restored.SetState(saved);
        EXPECT_TRUE(recorder.draws.empty()) << "a restore reports nothing";
        EXPECT_TRUE(recorder.seeds.empty());
        EXPECT_EQ(restored.GetState(), saved);
        restored.GetGenerator()->SetEventHandler(nullptr);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(restored.NextRaw(), original.NextRaw()) << draws << " +" << i;
    }
}

TEST(MatchRandom, RestoreWithoutReseedMovesOn) {
    CRandomMersenneTwister a(666, 0), b(666, 0);
    for (int i = 0; i < 10; ++i) a.NextRaw();
    b.NextRaw();
    b.SetState(CRandomState(0xFFFFFFFFu, 9));
    EXPECT_EQ(b.GetState(), CRandomState(666, 10));
    EXPECT_EQ(a.NextRaw(), b.NextRaw());
}

TEST(MatchRandom, HolderSkipsWithoutCounting) {
    CRandomMersenneTwister skipped(666, 3);
    EXPECT_EQ(skipped.GetState(), CRandomState(666, 3));
    CRandomGeneratorMersenneTwisterProtected fresh(666);
    Draw(fresh, 3);
    EXPECT_EQ(skipped.NextRaw(), fresh.Next());

    // Randomize reseeds through the generator's Seed.
    skipped.Randomize(CRandomState(4357, 0));
    EXPECT_EQ(skipped.GetState(), CRandomState(4357, 0));
    EXPECT_EQ(skipped.NextRaw(), 3510405877u);
}

} // namespace
