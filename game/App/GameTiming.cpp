// The "Random generators" and "Timing" game systems.
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Main/FrameClock.h"
#include "Sdk/Utility/Time.h"
#include "game/App/Game.h"
#include "platform/Cursor.h"

namespace KR {

namespace {

void CursorPosition(int& x, int& y) {
    if (!Platform::GetCursorPosition(x, y)) x = y = 0;
}

} // namespace

// ------------------------------------------------------------ random event handler

void CRandomEventHandler::OnRandom(uint32_t value) {
    CGame* game = CGame::GetInstance();
    Sdk::CLog* log = game != nullptr ? game->GetLog() : nullptr;
    if (log == nullptr) return;
    log->OpenEntryAt(m_strFile.c_str(), m_iLine).Printf("RANDOM : %u", value);
}

void CRandomEventHandler::OnRandomize(uint32_t seed) {
    CGame* game = CGame::GetInstance();
    Sdk::CLog* log = game != nullptr ? game->GetLog() : nullptr;
    if (log == nullptr) return;
    log->OpenEntryAt(m_strFile.c_str(), m_iLine).Printf("RANDOMIZE : %u", seed);
}

// ------------------------------------------------------------ Random generators

bool CGame::InitRandomGenerators(Sdk::CDataTree* node) {
    Sdk::CLog::SetCurrent(GetLog());
    Sdk::CLogBlock block(GetLog(), "Randoms");
    Sdk::SetCursorPositionProvider(&CursorPosition);

    m_pSyncRandom = MakeSyncRandom();
    m_pAsyncRandom = MakeAsyncRandom();

    uint32_t syncSeed = 666;
    if (node != nullptr) {
        if (const Sdk::CDataTree* seed = node->FindChild("SEED")) syncSeed = seed->GetValueUInt32();
    }
    const uint32_t asyncSeed = IsDebug() ? 666u : Sdk::MakeClockSeed();

    SeedSyncRandom(*m_pSyncRandom, syncSeed, 0);
    m_pAsyncRandom->Seed(asyncSeed, 0);
    SDK_LOG(GetLog()).Printf("Sync  : %u", syncSeed);
    SDK_LOG(GetLog()).Printf("Async : %u", asyncSeed);

    m_pRandomEventHandler = std::make_unique<CRandomEventHandler>();
    SetSyncRandomHandler(*m_pSyncRandom, m_bDebugRandom ? m_pRandomEventHandler.get() : nullptr);
    return true;
}

void CGame::ReleaseRandomGenerators() {
    m_pSyncRandom.reset();
    m_pAsyncRandom.reset();
    m_pRandomEventHandler.reset();
}

void CGame::SetDebugRandom(bool on) {
    m_bDebugRandom = on;
    if (m_pSyncRandom) SetSyncRandomHandler(*m_pSyncRandom, on ? m_pRandomEventHandler.get() : nullptr);
}

// ------------------------------------------------------------ Timing

bool CGame::InitTiming(Sdk::CDataTree* node) {
    m_uStepMs = m_uDefaultStepMs;
    if (node != nullptr) {
        if (const Sdk::CDataTree* step = node->FindChild("Step")) m_uStepMs = step->GetValueUInt32();
    }

    m_fFpsThreshold = 20.0f;
    m_fFpsNeutralRange = 2.0f;
    m_bCustomSourceEnabled = false;
    m_bCustomSourceFeed = false;
    m_uCustomSourceStepMs = kDefaultCustomStepMs;

    m_pCustomTimeSource = std::make_unique<Sdk::CCustomTimeSource>();
    if (!m_pCustomTimeSource->Init()) {
        m_pCustomTimeSource.reset();
        return false;
    }

    const Sdk::CDataTree* custom = node != nullptr ? node->FindChild("CustomSource") : nullptr;
    if (custom != nullptr) {
        if (custom->GetChildBool("Enabled", false)) {
            m_bCustomSourceEnabled = true;
            m_bCustomSourceFeed = true;
        }
        if (const Sdk::CDataTree* dt = custom->FindChild("Dt")) {
            m_uCustomSourceStepMs = dt->GetValueUInt32();
            if (m_uCustomSourceStepMs == 0) m_uCustomSourceStepMs = kDefaultCustomStepMs;
        }
        m_fFpsThreshold = custom->GetChildFloat("FPSThreshold", m_fFpsThreshold);
        m_fFpsNeutralRange = custom->GetChildFloat("FPSNeutralRange", m_fFpsNeutralRange);
    }

    const double step = static_cast<double>(m_uCustomSourceStepMs) * 0.001;
    m_pCustomTimeSource->Reset();
    m_pCustomTimeSource->AppendFrameStep(step);
    m_pCustomTimeSource->AppendFrameStep(step);
    if (m_bCustomSourceEnabled && GetFrameClock() != nullptr) GetFrameClock()->SetTimeSource(m_pCustomTimeSource.get());

    int averageFrames = 30;
    int filterSize = 10;
    float filterDefault = 0.3f;
    if (node != nullptr) {
        if (const Sdk::CDataTree* filtering = node->FindChild("FrameFiltering"))
            averageFrames = filtering->GetChildInt("NbFrames", averageFrames);
        if (const Sdk::CDataTree* rateFiltering = node->FindChild("FrameRateFiltering")) {
            filterSize = rateFiltering->GetChildInt("NbFrames", filterSize);
            filterDefault = rateFiltering->GetChildFloat("DefaultFrameDuration", filterDefault);
        }
    }

    // The display's refresh rate unless the configuration caps the rate.
    if (node != nullptr && node->FindChild("FPSMax") != nullptr) m_fMaxFrameRate = node->GetChildFloat("FPSMax", 0.0f);
    else m_fMaxFrameRate = static_cast<float>(GetVideoFrequencyOption());
    if (m_fMaxFrameRate < 10.0f) m_fMaxFrameRate = 10.0f;

    if (Sdk::CFrameClock* clock = GetFrameClock()) {
        clock->SetMaxDelta(-1.0, false);
        clock->SetAverageWindow(averageFrames);
        clock->SetFrameRateFilter(filterSize, filterDefault);
    }
    ResetTimer(false);

    m_bTimingReady = true;
    m_iLoopValue = 3;
    return true;
}

void CGame::ReleaseTiming() {
    if (m_pCustomTimeSource) {
        if (Sdk::CFrameClock* clock = GetFrameClock(); clock != nullptr && m_bCustomSourceEnabled)
            clock->SetTimeSource(nullptr);
        m_pCustomTimeSource->Release();
        m_pCustomTimeSource.reset();
    }
    m_bCustomSourceEnabled = false;
    m_bCustomSourceFeed = false;
    m_bTimingReady = false;
    m_iLoopValue = 0;
}

} // namespace KR
