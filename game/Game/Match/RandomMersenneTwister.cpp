#include "game/Game/Match/RandomMersenneTwister.h"

namespace KR {

CRandomGeneratorMersenneTwisterProtected::CRandomGeneratorMersenneTwisterProtected(uint32_t seed)
    : Sdk::CRandomGenerator(seed == KEEP_SEQUENCE ? DEFAULT_SEED : seed, 0) {}

uint32_t CRandomGeneratorMersenneTwisterProtected::Seed(uint32_t seed, uint64_t drawCount) {
    const uint32_t used = seed % 0xFFFFFFFFu;
    GetTwister().Seed(used);
    if (Sdk::CRandomEventHandler* handler = GetEventHandler()) handler->OnRandomize(seed);
    for (uint64_t i = 0; i < drawCount; ++i) Next();
    return used;
}

CRandomMersenneTwister::CRandomMersenneTwister(uint32_t seed, uint32_t skipCount) {
    auto* generator = new CRandomGeneratorMersenneTwisterProtected(seed);
    SetGenerator(generator, true);
    for (uint32_t i = 0; i < skipCount; ++i) generator->Next();
}

CRandomMersenneTwister::~CRandomMersenneTwister() {
    if (m_bOwns) delete m_pGenerator;
    m_pGenerator = nullptr;
}

Sdk::CRandomState CRandomMersenneTwister::GetState() const {
    return m_pGenerator ? m_pGenerator->GetState() : Sdk::CRandomState();
}

void CRandomMersenneTwister::SetState(const Sdk::CRandomState& state) {
    if (m_pGenerator) m_pGenerator->SetState(state);
}

} // namespace KR
