#pragma once
// Random numbers: the kit's generator (a Mersenne Twister MT19937 with the
// 1998 multiplicative seeding, the same sequence as the match generator),
// the typed random source over a generator, and the draw-without-repetition bag.
//
// A generator's whole position is {seed, draw count}: reseeding with the seed
// and drawing that many values gives back the exact sequence.

#include <cstdint>
#include <vector>

namespace Sdk {

// The seed of a sequence and the number of values drawn since seeding.
struct CRandomState {
    uint32_t m_uSeed = 0;
    uint64_t m_uDrawCount = 0;

    constexpr CRandomState() = default;
    constexpr CRandomState(uint32_t seed, uint64_t drawCount) : m_uSeed(seed), m_uDrawCount(drawCount) {}
    constexpr bool operator==(const CRandomState&) const = default;
};

// Told of every draw and every reseeding of a generator it is attached to.
class CRandomEventHandler {
public:
    virtual ~CRandomEventHandler() = default;
    virtual void OnRandom(uint32_t value) { (void)value; }
    virtual void OnRandomize(uint32_t seed) { (void)seed; }
};

// Where the clock seed takes the mouse cursor from; fills x and y.
using FnCursorPosition = void (*)(int& x, int& y);
// Sets the cursor provider (null: the cursor counts as 0, 0).
void SetCursorPositionProvider(FnCursorPosition provider);
// The clock seed: milliseconds of the clock + 16000 x cursor y + cursor x.
uint32_t MakeClockSeed();

// MT19937 with the 1998 seeding: word[0] = seed, word[i] = 69069 x word[i-1].
// The words are made lazily by the first draw after seeding.
class CMersenneTwister {
public:
    static constexpr int WORD_COUNT = 624;
    static constexpr int INDEX_BLOCK_USED = 624;
    static constexpr int INDEX_SEED_PENDING = 625;

    explicit CMersenneTwister(uint32_t seed = 4357) { Seed(seed); }
    // Starts the sequence of the seed; the draw count goes back to 0.
    void Seed(uint32_t seed);
    uint32_t Next();
    // Draws and discards count values.
    void Skip(uint64_t count);
    CRandomState GetState() const { return m_state; }

private:
    void Regenerate();

    uint32_t m_auWords[WORD_COUNT] = {};
    int m_iIndex = INDEX_SEED_PENDING;
    CRandomState m_state;
};

// The kit's generator.
class CRandomGenerator {
public:
    // The seed that stands for the clock seed (MakeClockSeed).
    static constexpr uint32_t CLOCK_SEED = 0xFFFFFFFFu;

    // Seeds (CLOCK_SEED: the clock seed) and draws drawCount values; nothing
    // is reported (no handler is attached yet).
    explicit CRandomGenerator(uint32_t seed = CLOCK_SEED, uint64_t drawCount = 0);
    virtual ~CRandomGenerator() = default;
    CRandomGenerator(const CRandomGenerator&) = default;
    CRandomGenerator& operator=(const CRandomGenerator&) = default;

    // The next value, 0 .. 0xFFFFFFFF; reported to the handler.
    virtual uint32_t Next();
    // Starts a new sequence (CLOCK_SEED: the clock seed), reports OnRandomize
    // with the seed used, then draws drawCount values (each reported).
    // Returns the seed used.
    virtual uint32_t Seed(uint32_t seed, uint64_t drawCount = 0);
    virtual CRandomState GetState() const { return m_twister.GetState(); }
    // Restores a recorded state without telling the handler: a seed other than
    // CLOCK_SEED restarts that sequence, then the draw count is drawn. With
    // CLOCK_SEED the current sequence just moves on by the count.
    virtual void SetState(const CRandomState& state);
    virtual CRandomEventHandler* GetEventHandler() const { return m_pHandler; }
    // Not owned; null for none.
    virtual void SetEventHandler(CRandomEventHandler* handler) { m_pHandler = handler; }
    virtual uint32_t GetMax() const { return 0xFFFFFFFFu; }

    // SetState under its other name.
    void RestoreState(const CRandomState& state) { SetState(state); }
    // Next modulo 0x7FFFFFFF (0 .. 2147483646).
    int32_t NextInt() { return static_cast<int32_t>(Next() % 0x7FFFFFFFu); }
    // low + NextInt modulo (high - low + 1); bounds swapped when reversed.
    uint8_t GetRangeU8(uint8_t low, uint8_t high);
    int32_t RangeInt(int32_t low, int32_t high);

protected:
    CMersenneTwister& GetTwister() { return m_twister; }

private:
    CMersenneTwister m_twister;
    CRandomEventHandler* m_pHandler = nullptr;
};

// A typed random source over a generator, owned or not.
class CRandom {
public:
    // No generator; a generator set later is owned.
    CRandom() = default;
    CRandom(CRandomGenerator* generator, bool owns) : m_pGenerator(generator), m_bOwns(owns) {}
    // Deletes an owned generator.
    virtual ~CRandom();
    CRandom(const CRandom&) = delete;
    CRandom& operator=(const CRandom&) = delete;

    // Reseeds with the state's seed (CLOCK_SEED: the clock seed) and draws its
    // count. Returns the last value drawn, or the reseeding's result (the seed
    // used) when the count is 0; the seed itself without a generator.
    virtual uint32_t Randomize(CRandomState state);
    // The lowest bit of NextInt.
    virtual bool NextBool();
    // NextRaw modulo 0x7FFFFFFF: 0 .. 2147483646.
    virtual int32_t NextInt();
    // NextRaw / 4294967295.0: 0 .. 1.
    virtual float NextFloat();
    virtual double NextDouble();
    // The generator's next value; 0 without a generator.
    virtual uint32_t NextRaw();
    // 2 x value - 1: -1 .. 1.
    virtual float NextSignedFloat();
    virtual double NextSignedDouble();

    // NextFloat, never above 1.
    float NextUnitFloat();
    // low + NextInt modulo (high - low + 1), signed; bounds swapped when reversed.
    int32_t RangeInt(int32_t low, int32_t high);
    // low + NextRaw modulo (high - low + 1), unsigned; bounds swapped when reversed.
    uint32_t RangeUInt(uint32_t low, uint32_t high);
    // a + (b - a) x NextFloat as a float; bounds swapped when reversed.
    float RangeFloat(float a, float b);
    uint8_t GetRangeU8(uint8_t low, uint8_t high);
    // The generator's Seed (the seed itself without a generator).
    uint32_t Seed(uint32_t seed, uint64_t drawCount = 0);

    CRandomGenerator* GetGenerator() const { return m_pGenerator; }
    // Replaces the generator (an owned previous one is deleted).
    void SetGenerator(CRandomGenerator* generator, bool owns);
    bool OwnsGenerator() const { return m_bOwns; }

protected:
    CRandomGenerator* m_pGenerator = nullptr;
    bool m_bOwns = true;
};

// The integers low .. high handed out in random order, each once per round.
// When a round is used up, the next draw starts a new one (the values stay in
// their current order) and says so through its flag. The bag stays empty when
// high < low or a bound is 2147483647 or more (compared unsigned, so negative
// bounds count as large); an empty bag draws 0 and sets the flag.
// Each draw takes the raw value of the random source modulo the number left
// (index 0 without a source), hands out that entry and moves it behind the
// remaining ones.
class CRandomBag {
public:
    CRandomBag() = default;
    CRandomBag(int32_t low, int32_t high, CRandom* random) { Reset(low, high, random); }
    CRandomBag(int32_t low, int32_t high, CRandomGenerator* generator) { Reset(low, high, generator); }

    // Empties the bag, binds the source (not owned) and fills it with low .. high.
    void Reset(int32_t low, int32_t high, CRandom* random);
    void Reset(int32_t low, int32_t high, CRandomGenerator* generator);
    // One value; *restarted (when given) is set when this draw started a new
    // round or the bag is empty, cleared otherwise.
    int32_t Draw(bool* restarted = nullptr);

    // The same operations under the names other callers use.
    void Init(int32_t low, int32_t high, CRandom* random) { Reset(low, high, random); }
    void Init(int32_t low, int32_t high, CRandomGenerator* generator) { Reset(low, high, generator); }
    void SetRange(int32_t low, int32_t high, CRandom* random) { Reset(low, high, random); }
    void SetRange(int32_t low, int32_t high, CRandomGenerator* generator) { Reset(low, high, generator); }
    void Fill(int32_t low, int32_t high, CRandom* random) { Reset(low, high, random); }
    void Fill(int32_t low, int32_t high, CRandomGenerator* generator) { Reset(low, high, generator); }
    int32_t Next(bool* restarted = nullptr) { return Draw(restarted); }
    int32_t Draw(bool& restarted) { return Draw(&restarted); }
    int32_t Next(bool& restarted) { return Draw(&restarted); }

    // Empties the bag and unbinds its source.
    void Clear();
    bool IsEmpty() const { return m_values.empty(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_values.size()); }
    uint32_t GetRemaining() const { return m_uRemaining; }
    int32_t GetLow() const { return static_cast<int32_t>(m_uLow); }
    int32_t GetHigh() const { return static_cast<int32_t>(m_uHigh); }

private:
    void FillRange(uint32_t low, uint32_t high);
    uint32_t RawDraw();

    CRandom* m_pRandom = nullptr;
    CRandomGenerator* m_pGenerator = nullptr;
    std::vector<int32_t> m_values;
    uint32_t m_uHigh = 0;
    uint32_t m_uLow = 0;
    uint32_t m_uRemaining = 0;
};

using CRandomDeck = CRandomBag;
using CRandomDrawBag = CRandomBag;
using CRandomSequence = CRandomBag;
using CRandomPool = CRandomBag;

} // namespace Sdk
