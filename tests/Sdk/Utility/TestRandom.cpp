#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "Sdk/Utility/Random.h"
#include "Sdk/Utility/Time.h"

namespace {

using Sdk::CRandom;
using Sdk::CRandomBag;
using Sdk::CRandomGenerator;
using Sdk::CRandomState;

std::vector<uint32_t> Draw(CRandomGenerator& generator, int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(generator.Next());
    return values;
}

// Hands out given raw values, then zeros.
class CFixedGenerator : public CRandomGenerator {
public:
    explicit CFixedGenerator(std::deque<uint32_t> values) : CRandomGenerator(0), m_values(std::move(values)) {}
    uint32_t Next() override {
        if (m_values.empty()) return 0;
        uint32_t value = m_values.front();
        m_values.pop_front();
        return value;
    }

private:
    std::deque<uint32_t> m_values;
};

struct SRecorder : Sdk::CRandomEventHandler {
    void OnRandom(uint32_t value) override { draws.push_back(value); }
    void OnRandomize(uint32_t seed) override { seeds.push_back(seed); }
    std::vector<uint32_t> draws, seeds;
};

// Reference values of MT19937 with the 1998 seeding (word[i] = 69069 x word[i-1]).
TEST(RandomGenerator, ReferenceSequences) {
    CRandomGenerator classic(4357);
    EXPECT_EQ(Draw(classic, 5), (std::vector<uint32_t>{3510405877u, 4290933890u, 2191955339u, 564929546u, 152112058u}));

    CRandomGenerator match(666);
    EXPECT_EQ(Draw(match, 5), (std::vector<uint32_t>{2709807649u, 1630776482u, 3086734981u, 30115533u, 714553178u}));
    Draw(match, 618); // values 624 to 626 straddle the first regeneration of the block
    EXPECT_EQ(Draw(match, 3), (std::vector<uint32_t>{3243205238u, 812655736u, 2263658863u}));

    CRandomGenerator zero(0);
    EXPECT_EQ(Draw(zero, 3), (std::vector<uint32_t>{0, 0, 0}));
}

TEST(RandomGenerator, DiceOfSeed666) {
    CRandom dice(new CRandomGenerator(666), true);
    std::vector<int> rolls;
    for (int i = 0; i < 10; ++i) rolls.push_back(dice.NextInt() % 6 + 1);
    EXPECT_EQ(rolls, (std::vector<int>{1, 3, 1, 4, 3, 2, 6, 1, 3, 2}));
}

TEST(RandomGenerator, SeedWithDrawsContinuesLikeTheOriginal) {
    CRandomGenerator original(12345);
    std::vector<uint32_t> sequence = Draw(original, 1400);
    for (uint64_t n : {0ull, 1ull, 623ull, 624ull, 625ull, 1247ull, 1300ull}) {
        CRandomGenerator reseeded(1);
        reseeded.Next();
        EXPECT_EQ(reseeded.Seed(12345, n), 12345u);
        EXPECT_EQ(reseeded.GetState(), CRandomState(12345, n));
        EXPECT_EQ(Draw(reseeded, 3), std::vector<uint32_t>(sequence.begin() + n, sequence.begin() + n + 3)) << n;

        CRandomGenerator constructed(12345, n);
        EXPECT_EQ(constructed.GetState(), CRandomState(12345, n));
        EXPECT_EQ(constructed.Next(), sequence[n]) << n;

        CRandomGenerator restored(99);
        Draw(restored, 7);
        restored.SetState(CRandomState(12345, n));
        EXPECT_EQ(restored.GetState(), CRandomState(12345, n));
        EXPECT_EQ(restored.Next(), sequence[n]) << n;
    }
}

TEST(RandomGenerator, StateWithoutSeedMovesTheSequenceOn) {
    CRandomGenerator reference(777);
    std::vector<uint32_t> sequence = Draw(reference, 20);
    CRandomGenerator generator(777);
    Draw(generator, 4);
    generator.RestoreState(CRandomState(CRandomGenerator::CLOCK_SEED, 6));
    EXPECT_EQ(generator.GetState(), CRandomState(777, 10));
    EXPECT_EQ(generator.Next(), sequence[10]);
}

TEST(RandomGenerator, EventHandlerHearsDrawsAndReseedsButNotRestores) {
    CRandomGenerator generator(5);
    SRecorder recorder;
    generator.SetEventHandler(&recorder);
    EXPECT_EQ(generator.GetEventHandler(), &recorder);
    uint32_t first = generator.Next();
    generator.Seed(9, 2);
    generator.SetState(CRandomState(5, 3));
    generator.SetState(CRandomState(5, 0));
    EXPECT_EQ(recorder.seeds, (std::vector<uint32_t>{9}));
    ASSERT_EQ(recorder.draws.size(), 3u) << "one draw, then the two draws of Seed(9, 2)";
    EXPECT_EQ(recorder.draws[0], first);
    EXPECT_EQ(generator.GetEventHandler(), &recorder) << "re-attached after a restore";
    generator.SetEventHandler(nullptr);
    generator.Next();
    EXPECT_EQ(recorder.draws.size(), 3u);
}

TEST(RandomGenerator, ClockSeedUsesTimeAndCursor) {
    Sdk::SetCursorPositionProvider([](int& x, int& y) {
        x = 3;
        y = 2;
    });
    uint32_t before = Sdk::GetTimeMs();
    uint32_t seed = Sdk::MakeClockSeed();
    uint32_t after = Sdk::GetTimeMs();
    uint32_t time = seed - 32003u; // 16000 x 2 + 3
    EXPECT_LE(time - before, after - before); // unsigned: also fails when time is before "before"

    CRandomGenerator generator;
    uint32_t used = generator.Seed(CRandomGenerator::CLOCK_SEED);
    EXPECT_NE(used, CRandomGenerator::CLOCK_SEED);
    EXPECT_EQ(generator.GetState(), CRandomState(used, 0));
    Sdk::SetCursorPositionProvider(nullptr);
}

TEST(RandomGenerator, RangeU8) {
    CFixedGenerator fixed({10, 10, 0xFFFFFFFFu, 0});
    EXPECT_EQ(fixed.GetRangeU8(1, 6), 1 + 10 % 6);
    EXPECT_EQ(fixed.GetRangeU8(6, 1), 1 + 10 % 6) << "reversed bounds";
    EXPECT_EQ(fixed.GetRangeU8(0, 255), 1) << "0xFFFFFFFF mod 0x7FFFFFFF is 1";
    EXPECT_EQ(fixed.GetRangeU8(7, 7), 7);

    CRandomGenerator generator(31);
    for (int i = 0; i < 1000; ++i) {
        uint8_t value = generator.GetRangeU8(0, 100);
        EXPECT_LE(value, 100);
    }
}

TEST(Random, TypedDrawsFromRawValues) {
    struct SCase {
        uint32_t raw;
        int32_t asInt;
        bool asBool;
        double asDouble;
    };
    const SCase cases[] = {
        {0, 0, false, 0.0},
        {1, 1, true, 1.0 / 4294967295.0},
        {0x7FFFFFFEu, 0x7FFFFFFE, false, 2147483646.0 / 4294967295.0},
        {0x7FFFFFFFu, 0, false, 2147483647.0 / 4294967295.0},
        {0xFFFFFFFFu, 1, true, 1.0},
    };
    for (const SCase& c : cases) {
        CRandom random(new CFixedGenerator({c.raw, c.raw, c.raw, c.raw, c.raw, c.raw, c.raw, c.raw}), true);
        EXPECT_EQ(random.NextRaw(), c.raw);
        EXPECT_EQ(random.NextInt(), c.asInt) << c.raw;
        EXPECT_EQ(random.NextBool(), c.asBool) << c.raw;
        EXPECT_DOUBLE_EQ(random.NextDouble(), c.asDouble) << c.raw;
        EXPECT_FLOAT_EQ(random.NextFloat(), static_cast<float>(c.asDouble)) << c.raw;
        EXPECT_DOUBLE_EQ(random.NextSignedDouble(), 2.0 * c.asDouble - 1.0) << c.raw;
        EXPECT_FLOAT_EQ(random.NextSignedFloat(), 2.0f * static_cast<float>(c.asDouble) - 1.0f) << c.raw;
        float unit = random.NextUnitFloat();
        EXPECT_LE(unit, 1.0f);
        EXPECT_GE(unit, 0.0f);
    }
}

TEST(Random, Ranges) {
    CRandom random(new CFixedGenerator({10, 10, 10, 10, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 5}), true);
    EXPECT_EQ(random.RangeInt(-3, 3), -3 + 10 % 7);
    EXPECT_EQ(random.RangeInt(3, -3), -3 + 10 % 7);
    EXPECT_EQ(random.RangeUInt(4, 2), 2u + 10 % 3);
    EXPECT_EQ(random.RangeUInt(0xFFFFFFF0u, 0xFFFFFFFFu), 0xFFFFFFF0u + 10 % 16);
    EXPECT_EQ(random.RangeUInt(0, 0xFFFFFFFFu), 0xFFFFFFFFu) << "the full range keeps the raw value";
    EXPECT_EQ(random.RangeInt(INT_MIN, INT_MAX), INT_MIN + 1);
    EXPECT_FLOAT_EQ(random.RangeFloat(2.0f, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ(random.RangeFloat(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(random.GetRangeU8(10, 20), 15);
}

TEST(Random, WithoutGenerator) {
    CRandom random;
    EXPECT_EQ(random.GetGenerator(), nullptr);
    EXPECT_TRUE(random.OwnsGenerator());
    EXPECT_EQ(random.NextRaw(), 0u);
    EXPECT_EQ(random.NextInt(), 0);
    EXPECT_EQ(random.NextDouble(), 0.0);
    EXPECT_EQ(random.RangeInt(5, 9), 5);
    EXPECT_EQ(random.Randomize(CRandomState(42, 3)), 42u);
    EXPECT_EQ(random.Seed(17), 17u);
    EXPECT_NE(random.Randomize(CRandomState(CRandomGenerator::CLOCK_SEED, 0)), CRandomGenerator::CLOCK_SEED);
}

TEST(Random, RandomizeReturnsTheSeedOrTheLastDraw) {
    CRandomGenerator reference(666);
    std::vector<uint32_t> sequence = Draw(reference, 3);
    CRandom random(new CRandomGenerator(1), true);
    EXPECT_EQ(random.Randomize(CRandomState(666, 0)), 666u);
    EXPECT_EQ(random.NextRaw(), sequence[0]);
    EXPECT_EQ(random.Randomize(CRandomState(666, 3)), sequence[2]);
    EXPECT_EQ(random.GetGenerator()->GetState(), CRandomState(666, 3));
}

TEST(Random, OwnedGeneratorsAreDeleted) {
    struct CTracked : CRandomGenerator {
        explicit CTracked(int* deleted) : CRandomGenerator(1), m_pDeleted(deleted) {}
        ~CTracked() override { ++*m_pDeleted; }
        int* m_pDeleted;
    };
    int deleted = 0;
    CTracked kept(&deleted);
    {
        CRandom owner(new CTracked(&deleted), true);
        owner.SetGenerator(new CTracked(&deleted), true); // the first goes
        EXPECT_EQ(deleted, 1);
        CRandom borrower(&kept, false);
        EXPECT_EQ(borrower.GetGenerator(), &kept);
    }
    EXPECT_EQ(deleted, 2) << "the owned one, not the borrowed one";
}

TEST(RandomBag, EachValueOncePerRoundThenANewRound) {
    CRandomGenerator generator(666);
    CRandomBag bag(0, 9, &generator);
    // Reference draws: the raw value modulo the number left, moved behind the rest.
    const std::pair<int, bool> expected[] = {{9, false}, {8, false}, {5, false}, {0, false}, {2, false}, {3, false},
                                             {1, false}, {6, false}, {4, false}, {7, false}, {7, true},  {8, false}};
    for (const auto& [value, restarted] : expected) {
        bool flag = !restarted;
        EXPECT_EQ(bag.Draw(&flag), value);
        EXPECT_EQ(flag, restarted);
    }

    CRandom source(new CRandomGenerator(4242), true);
    Sdk::CRandomSequence sequence;
    sequence.SetRange(100, 149, &source);
    for (int round = 0; round < 3; ++round) {
        std::set<int32_t> seen;
        for (int i = 0; i < 50; ++i) {
            bool exhausted = false;
            seen.insert(sequence.Next(exhausted));
            EXPECT_EQ(exhausted, round > 0 && i == 0);
        }
        EXPECT_EQ(seen.size(), 50u);
        EXPECT_EQ(*seen.begin(), 100);
        EXPECT_EQ(*seen.rbegin(), 149);
    }
}

TEST(RandomBag, WithoutSourceTakesTheFirstEntry) {
    Sdk::CRandomPool pool;
    pool.Fill(0, 3, static_cast<CRandom*>(nullptr));
    const std::pair<int, bool> expected[] = {{0, false}, {3, false}, {2, false}, {1, false},
                                             {1, true},  {0, false}, {3, false}, {2, false}};
    for (const auto& [value, wrapped] : expected) {
        bool flag = false;
        EXPECT_EQ(pool.Draw(&flag), value);
        EXPECT_EQ(flag, wrapped);
    }
}

TEST(RandomBag, EmptyRanges) {
    const std::pair<int32_t, int32_t> ranges[] = {
        {5, 4}, {0, -1}, {-1, 3}, {0, 0x7FFFFFFF}, {0x7FFFFFFF, 0x7FFFFFFF}, {INT_MIN, INT_MAX},
    };
    CRandomGenerator generator(1);
    for (const auto& [low, high] : ranges) {
        Sdk::CRandomDeck deck;
        deck.Init(low, high, &generator);
        EXPECT_TRUE(deck.IsEmpty()) << low << ".." << high;
        bool flag = false;
        EXPECT_EQ(deck.Draw(&flag), 0);
        EXPECT_TRUE(flag);
    }
    CRandomBag never;
    EXPECT_EQ(never.Draw(), 0);
}

TEST(RandomBag, ResetEmptiesFirstAndOneValueComesEveryRound) {
    CRandomGenerator generator(3);
    Sdk::CRandomDrawBag bag(1, 20, &generator);
    bag.Draw();
    bag.Reset(7, 7, &generator);
    EXPECT_EQ(bag.GetSize(), 1u);
    EXPECT_EQ(bag.GetRemaining(), 1u);
    bool flag = true;
    EXPECT_EQ(bag.Draw(flag), 7);
    EXPECT_FALSE(flag);
    EXPECT_EQ(bag.Draw(flag), 7);
    EXPECT_TRUE(flag);
    bag.Reset(3, 1, &generator);
    EXPECT_TRUE(bag.IsEmpty());
}

} // namespace
