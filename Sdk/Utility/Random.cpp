#include "Sdk/Utility/Random.h"

#include <atomic>
#include <new>
#include <utility>

#include "Sdk/Common/Output.h"
#include "Sdk/Utility/Time.h"

namespace Sdk {

namespace {

std::atomic<FnCursorPosition> s_cursorProvider{nullptr};

// A draw of NextInt (0 .. 2147483646) into low .. high: low + draw modulo
// the span, the bounds swapped when reversed.
int32_t DrawInRange(int32_t draw, int32_t low, int32_t high) {
    if (high < low) std::swap(low, high);
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    return static_cast<int32_t>(low + static_cast<int64_t>(draw) % span);
}

uint8_t DrawInRangeU8(int32_t draw, uint8_t low, uint8_t high) {
    if (high < low) std::swap(low, high);
    const uint32_t span = static_cast<uint32_t>(high - low) + 1;
    return static_cast<uint8_t>(low + static_cast<uint32_t>(draw) % span);
}

} // namespace

void SetCursorPositionProvider(FnCursorPosition provider) {
    s_cursorProvider = provider;
}

uint32_t MakeClockSeed() {
    int x = 0, y = 0;
    if (FnCursorPosition provider = s_cursorProvider.load()) provider(x, y);
    return GetTimeMs() + 16000u * static_cast<uint32_t>(y) + static_cast<uint32_t>(x);
}

// ------------------------------------------------------------ Mersenne Twister

void CMersenneTwister::Seed(uint32_t seed) {
    for (uint32_t& word : m_auWords) word = 0;
    m_iIndex = INDEX_SEED_PENDING;
    m_state = CRandomState(seed, 0);
}

void CMersenneTwister::Regenerate() {
    constexpr uint32_t kUpper = 0x80000000u, kLower = 0x7FFFFFFFu, kMatrix = 0x9908B0DFu;
    constexpr int kShift = 397;
    for (int k = 0; k < WORD_COUNT; ++k) {
        uint32_t y = (m_auWords[k] & kUpper) | (m_auWords[(k + 1) % WORD_COUNT] & kLower);
        m_auWords[k] = m_auWords[(k + kShift) % WORD_COUNT] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
}

uint32_t CMersenneTwister::Next() {
    ++m_state.m_uDrawCount;
    if (m_iIndex >= INDEX_BLOCK_USED) {
        if (m_iIndex == INDEX_SEED_PENDING) {
            m_auWords[0] = m_state.m_uSeed;
            for (int i = 1; i < WORD_COUNT; ++i) m_auWords[i] = 69069u * m_auWords[i - 1];
        }
        Regenerate();
        m_iIndex = 0;
    }
    uint32_t y = m_auWords[m_iIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void CMersenneTwister::Skip(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) Next();
}

// ------------------------------------------------------------ generator

CRandomGenerator::CRandomGenerator(uint32_t seed, uint64_t drawCount) {
    m_twister.Seed(seed == CLOCK_SEED ? MakeClockSeed() : seed);
    m_twister.Skip(drawCount);
}

uint32_t CRandomGenerator::Next() {
    uint32_t value = m_twister.Next();
    if (m_pHandler) m_pHandler->OnRandom(value);
    return value;
}

uint32_t CRandomGenerator::Seed(uint32_t seed, uint64_t drawCount) {
    uint32_t used = seed == CLOCK_SEED ? MakeClockSeed() : seed;
    m_twister.Seed(used);
    if (m_pHandler) m_pHandler->OnRandomize(used);
    for (uint64_t i = 0; i < drawCount; ++i) Next();
    return used;
}

void CRandomGenerator::SetState(const CRandomState& state) {
    CRandomEventHandler* handler = m_pHandler;
    m_pHandler = nullptr;
    if (state.m_uSeed != CLOCK_SEED) m_twister.Seed(state.m_uSeed);
    for (uint64_t i = 0; i < state.m_uDrawCount; ++i) Next();
    m_pHandler = handler;
}

uint8_t CRandomGenerator::GetRangeU8(uint8_t low, uint8_t high) { return DrawInRangeU8(NextInt(), low, high); }

int32_t CRandomGenerator::RangeInt(int32_t low, int32_t high) { return DrawInRange(NextInt(), low, high); }

// ------------------------------------------------------------ random source

CRandom::~CRandom() {
    if (m_bOwns) delete m_pGenerator;
}

void CRandom::SetGenerator(CRandomGenerator* generator, bool owns) {
    if (m_bOwns && m_pGenerator != generator) delete m_pGenerator;
    m_pGenerator = generator;
    m_bOwns = owns;
}

uint32_t CRandom::Randomize(CRandomState state) {
    uint32_t seed = state.m_uSeed == CRandomGenerator::CLOCK_SEED ? MakeClockSeed() : state.m_uSeed;
    if (!m_pGenerator) return seed;
    uint32_t result = m_pGenerator->Seed(seed, 0);
    for (uint64_t i = 0; i < state.m_uDrawCount; ++i) result = m_pGenerator->Next();
    return result;
}

uint32_t CRandom::NextRaw() {
    return m_pGenerator ? m_pGenerator->Next() : 0;
}

int32_t CRandom::NextInt() {
    return static_cast<int32_t>(NextRaw() % 0x7FFFFFFFu);
}

bool CRandom::NextBool() {
    return (NextInt() & 1) != 0;
}

double CRandom::NextDouble() {
    return static_cast<double>(NextRaw()) / 4294967295.0;
}

float CRandom::NextFloat() {
    return static_cast<float>(static_cast<double>(NextRaw()) / 4294967295.0);
}

float CRandom::NextSignedFloat() {
    return 2.0f * NextFloat() - 1.0f;
}

double CRandom::NextSignedDouble() {
    return 2.0 * NextDouble() - 1.0;
}

float CRandom::NextUnitFloat() {
    float value = NextFloat();
    return value > 1.0f ? 1.0f : value;
}

int32_t CRandom::RangeInt(int32_t low, int32_t high) { return DrawInRange(NextInt(), low, high); }

uint32_t CRandom::RangeUInt(uint32_t low, uint32_t high) {
    if (high < low) std::swap(low, high);
    uint64_t span = static_cast<uint64_t>(high) - low + 1;
    return static_cast<uint32_t>(low + NextRaw() % span);
}

float CRandom::RangeFloat(float a, float b) {
    if (b < a) std::swap(a, b);
    return a + (b - a) * NextFloat();
}

uint8_t CRandom::GetRangeU8(uint8_t low, uint8_t high) { return DrawInRangeU8(NextInt(), low, high); }

uint32_t CRandom::Seed(uint32_t seed, uint64_t drawCount) {
    return m_pGenerator ? m_pGenerator->Seed(seed, drawCount) : seed;
}

// ------------------------------------------------------------ bag

void CRandomBag::Clear() {
    m_pRandom = nullptr;
    m_pGenerator = nullptr;
    m_values.clear();
    m_values.shrink_to_fit();
    m_uLow = m_uHigh = m_uRemaining = 0;
}

void CRandomBag::Reset(int32_t low, int32_t high, CRandom* random) {
    Clear();
    m_pRandom = random;
    FillRange(static_cast<uint32_t>(low), static_cast<uint32_t>(high));
}

void CRandomBag::Reset(int32_t low, int32_t high, CRandomGenerator* generator) {
    Clear();
    m_pGenerator = generator;
    FillRange(static_cast<uint32_t>(low), static_cast<uint32_t>(high));
}

void CRandomBag::FillRange(uint32_t low, uint32_t high) {
    constexpr uint32_t kLimit = 0x7FFFFFFFu;
    if (high < low || low >= kLimit || high >= kLimit) return;
    try {
        m_values.resize(static_cast<size_t>(high - low) + 1);
    } catch (const std::bad_alloc&) {
        m_values.clear();
        SDK_WARNINGF("Random bag %u..%u is too large", low, high);
        return;
    }
    for (size_t i = 0; i < m_values.size(); ++i) m_values[i] = static_cast<int32_t>(low + i);
    m_uLow = low;
    m_uHigh = high;
    m_uRemaining = static_cast<uint32_t>(m_values.size());
}

uint32_t CRandomBag::RawDraw() {
    if (m_pRandom) return m_pRandom->NextRaw();
    if (m_pGenerator) return m_pGenerator->Next();
    return 0;
}

int32_t CRandomBag::Draw(bool* restarted) {
    if (m_values.empty()) {
        if (restarted) *restarted = true;
        return 0;
    }
    bool newRound = m_uRemaining == 0;
    if (newRound) m_uRemaining = static_cast<uint32_t>(m_values.size());
    if (restarted) *restarted = newRound;
    uint32_t index = (m_pRandom || m_pGenerator) ? RawDraw() % m_uRemaining : 0;
    uint32_t last = m_uRemaining - 1;
    int32_t value = m_values[index];
    m_values[index] = m_values[last];
    m_values[last] = value;
    m_uRemaining = last;
    return value;
}

} // namespace Sdk
