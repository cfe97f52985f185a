#include "game/Gfx/AnimManagerRecorder.h"

#include "game/Gfx/AnimManager.h"

namespace KR {

CAnimManagerRecorder::CAnimManagerRecorder(CAnimManager* manager)
    : m_kSamplePool(sizeof(SAnimSample), std::make_unique<Sdk::Pool::CPoolGrowthDouble>()), m_pManager(manager) {}

CAnimManagerRecorder::~CAnimManagerRecorder() {
    FreeAllSamples();
    m_kSamplePool.Release();
}

void CAnimManagerRecorder::BeginPlayback(float time) {
    Gfx::CPrRecorder::BeginPlayback(time);
    if (m_pManager != nullptr) m_pManager->SetPaused(true);
}

void CAnimManagerRecorder::EndPlayback() {
    Gfx::CPrRecorder::EndPlayback();
    if (m_pManager != nullptr) m_pManager->SetPaused(false);
}

void CAnimManagerRecorder::Clear() {
    Gfx::CPrRecorder::Clear();
    m_kSamplePool.ReleaseAll();
}

Gfx::CPrRecorder::SSample* CAnimManagerRecorder::Capture(float time) {
    SAnimSample* sample = m_kSamplePool.New<SAnimSample>();
    if (sample == nullptr) return nullptr;
    sample->fTime = time;
    sample->pSnapshot = m_pManager != nullptr ? m_pManager->TakeSnapshot() : nullptr;
    return sample;
}

void CAnimManagerRecorder::Apply(const SSample* a, const SSample* b, float time) {
    if (m_pManager == nullptr) return;
    const auto* sampleA = static_cast<const SAnimSample*>(a);
    const auto* sampleB = static_cast<const SAnimSample*>(b);
    Anim::CSnapshot* snapshotA = sampleA != nullptr ? sampleA->pSnapshot : nullptr;
    Anim::CSnapshot* snapshotB = sampleB != nullptr ? sampleB->pSnapshot : nullptr;
    if (snapshotA != nullptr && snapshotB != nullptr) {
        const float span = sampleB->fTime - sampleA->fTime;
        // The base never records two samples at one time; guard anyway.
        const float factor = span != 0.0f ? (time - sampleA->fTime) / span : 0.0f;
        m_pManager->InterpolateSnapshots(snapshotA, snapshotB, factor);
    } else if (snapshotB != nullptr) {
        m_pManager->InterpolateSnapshots(snapshotB, snapshotB, 1.0f);
    } else if (snapshotA != nullptr) {
        m_pManager->InterpolateSnapshots(snapshotA, snapshotA, 0.0f);
    }
}

void CAnimManagerRecorder::FreeSample(SSample*& sample) {
    if (sample == nullptr) return;
    auto* animSample = static_cast<SAnimSample*>(sample);
    // A snapshot exists only when the manager made it.
    if (animSample->pSnapshot != nullptr && m_pManager != nullptr) m_pManager->ReleaseSnapshot(animSample->pSnapshot);
    m_kSamplePool.Delete(animSample);
    sample = nullptr;
}

} // namespace KR
