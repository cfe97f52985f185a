// The frame chain, the time-scale table, the input contexts and the window
// and input events of the game object.
#include <algorithm>
#include <cctype>

#include "Sdk/Common/Log.h"
#include "Sdk/Input/InputContext.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Input/InputKey.h"
#include "Sdk/Input/InputManager.h"
#include "Sdk/Utility/Time.h"
#include "game/App/GameLog.h"
#include "game/App/Game.h"
#include "game/App/InputSetup.h"

namespace KR {

namespace {

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The scan code of the Print Screen key.
constexpr unsigned int kPrintScreenScanCode = 0xB7;

} // namespace

// ------------------------------------------------------------ time scale

float CGame::GetFloatParamAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(m_timeScales.size())) return 1.0f;
    return m_timeScales[static_cast<size_t>(index)];
}

void CGame::SetFloatParam(float value, int32_t index) {
    if (index < 0) return;
    if (index >= static_cast<int32_t>(m_timeScales.size())) m_timeScales.resize(static_cast<size_t>(index) + 1, 1.0f);
    m_timeScales[static_cast<size_t>(index)] = value;
    float product = 1.0f;
    for (float factor : m_timeScales) product *= factor;
    SetTimeScale(product);
}

// ------------------------------------------------------------ input contexts

void CGame::AddInputContext(const std::string& name, std::unique_ptr<Sdk::CInputContext> context) {
    if (!context) return;
    Sdk::CInputContext* raw = context.get();
    raw->SetEnabled(false);
    m_ownedContexts.push_back(std::move(context));
    RegisterInputContext(name, raw);
}

void CGame::RegisterInputContext(const std::string& name, Sdk::CInputContext* context) {
    if (context == nullptr) return;
    const std::string key = UpperCase(name);
    auto found = m_contextMap.find(key);
    if (found != m_contextMap.end()) {
        // A context of the same name takes the place of the earlier one.
        for (SContextEntry& entry : m_contextList) {
            if (entry.pContext == found->second) {
                entry = {context, 0};
                break;
            }
        }
        found->second = context;
        return;
    }
    m_contextMap[key] = context;
    m_contextList.push_back({context, 0});
}

void CGame::SyncInputContexts() {
    if (!m_pGameInputs) return;
    const std::vector<Sdk::CInputContext*>& theirs = m_pGameInputs->GetContexts();
    auto known = [&](const Sdk::CInputContext* context) {
        if (std::find(theirs.begin(), theirs.end(), context) != theirs.end()) return true;
        for (const auto& owned : m_ownedContexts)
            if (owned.get() == context) return true;
        return false;
    };
    // Contexts the inputs replaced or dropped are forgotten.
    std::erase_if(m_contextList, [&](const SContextEntry& entry) { return !known(entry.pContext); });
    std::erase_if(m_contextMap, [&](const auto& item) { return !known(item.second); });
    for (Sdk::CInputContext* context : theirs) {
        const bool listed = std::any_of(m_contextList.begin(), m_contextList.end(),
                                        [&](const SContextEntry& entry) { return entry.pContext == context; });
        if (!listed) RegisterInputContext(context->GetName(), context);
    }
}

Sdk::CInputContext* CGame::FindContext(const std::string& name) const {
    auto found = m_contextMap.find(UpperCase(name));
    return found != m_contextMap.end() ? found->second : nullptr;
}

bool CGame::EnableNamedContext(const std::string& name) {
    Sdk::CInputContext* context = FindContext(name);
    return context != nullptr && AddContextRef(context);
}

bool CGame::DisableNamedContext(const std::string& name) {
    Sdk::CInputContext* context = FindContext(name);
    return context != nullptr && ReleaseContextRef(context);
}

bool CGame::SetNamedContextValue(const std::string& name, bool restore) {
    Sdk::CInputContext* context = FindContext(name);
    if (context == nullptr) return false;
    SetContextActive(context, restore);
    return true;
}

bool CGame::AddContextRef(Sdk::CInputContext* context) {
    for (SContextEntry& entry : m_contextList) {
        if (entry.pContext != context) continue;
        if (++entry.iCount > 0) context->SetEnabled(true);
        LogContexts();
        return true;
    }
    return false;
}

bool CGame::ReleaseContextRef(Sdk::CInputContext* context) {
    for (SContextEntry& entry : m_contextList) {
        if (entry.pContext != context) continue;
        if (--entry.iCount <= 0) context->SetEnabled(false);
        LogContexts();
        return true;
    }
    return false;
}

void CGame::SetContextActive(Sdk::CInputContext* context, bool restore) {
    // A suspension takes 10000 from the count, so a suspended context stays
    // disabled whatever its users enable or disable in between.
    for (SContextEntry& entry : m_contextList) {
        if (entry.pContext == nullptr || (context != nullptr && entry.pContext != context)) continue;
        if (restore) {
            if (entry.iCount < -9900) {
                entry.iCount += 10000;
                if (entry.iCount > 0) entry.pContext->SetEnabled(true);
            }
        } else if (entry.iCount > -100) {
            entry.iCount -= 10000;
            if (entry.iCount <= 0) entry.pContext->SetEnabled(false);
        }
    }
    LogContexts();
}

int32_t CGame::GetContextCount(const Sdk::CInputContext* context) const {
    for (const SContextEntry& entry : m_contextList)
        if (entry.pContext == context) return entry.iCount;
    return 0;
}

std::string CGame::DescribeContexts() const {
    std::string text = "Contexts : ";
    for (const SContextEntry& entry : m_contextList) {
        if (entry.pContext == nullptr || !entry.pContext->IsEnabled()) continue;
        for (const auto& [name, context] : m_contextMap) {
            if (context == entry.pContext) {
                text += name + "(" + std::to_string(entry.iCount) + ")";
                break;
            }
        }
    }
    return text;
}

void CGame::LogContexts() {
    GameEntry(GetLog(), 2805).WriteLine(DescribeContexts());
}

void CGame::ClearInputContexts() {
    m_contextList.clear();
    m_contextMap.clear();
    for (auto& context : m_ownedContexts) context->Release();
    m_ownedContexts.clear();
}

// ------------------------------------------------------------ window and input events

void CGame::OnChar(unsigned int code) {
    if (Sdk::CInputManager* input = GetInputManager()) input->OnChar(code);
}

void CGame::OnKeyDown(unsigned int key) {
    if (CGameVariables::GetBool("ScreenSaver", false)) RequestQuit();
    if (Sdk::CInputManager* input = GetInputManager()) input->OnKeyDown(key);
}

void CGame::OnKeyUp(unsigned int key) {
    if (key == kPrintScreenScanCode) TakeScreenshot();
    if (Sdk::CInputManager* input = GetInputManager()) input->OnKeyUp(key);
}

void CGame::OnMouseWheel(int delta) {
    if (Sdk::CInputManager* input = GetInputManager()) input->OnMouseWheel(delta);
}

void CGame::OnMouseMove(int x, int y) {
    // The pointer position reaches the input manager only this way.
    if (Sdk::CInputManager* input = GetInputManager()) input->OnMouseMove(x, y);
}

void CGame::OnMouseButtonUp(int button) {
    if (Sdk::CInputManager* input = GetInputManager()) input->OnMouseButtonUp(button);
}

void CGame::OnMouseButtonDown(int button) {
    if (Sdk::CInputManager* input = GetInputManager()) input->OnMouseButtonDown(button);
}

void CGame::OnActivate(bool active) {
    NotifyActivation(active);
}

void CGame::NotifyActivation(bool active) {
    if (Sdk::CInputManager* input = GetInputManager()) input->Activate(active);
    NotifyActivationToServices(active);
}

void CGame::OnSuspend(bool suspend) {
    GameEntry(GetLog(), suspend ? 2178 : 2182).WriteLine(suspend ? "System suspend" : "System resume");
    SetSuspended(suspend);
}

int32_t CGame::SetSuspended(bool suspend) {
    const int32_t active = suspend ? 0 : 1;
    if (active == m_iActive) return active;
    m_iActive = active;
    return NotifySuspensionToServices(suspend);
}

void CGame::RequestQuit() {
    if (PostExitToGameActor()) return;
    ExitGameProcess();
}

bool CGame::CreateAppWindow(int width, int height) {
    SetPointerArea(width, height);
    if (!Sdk::Win32::CBaseApp::CreateAppWindow(width, height)) return false;
    NotifyWindowSize(width, height);
    return true;
}

bool CGame::ResizeAppWindow(int width, int height) {
    SetPointerArea(width, height);
    if (!MoveWindow(0, 0, width, height)) return false;
    NotifyWindowSize(width, height);
    return true;
}

// ------------------------------------------------------------ frame chain

bool CGame::OnFrame() {
    if (!RunFixedSteps()) return false;
    const bool result = LimitFrameRate();
    // The real, unscaled length of the frame.
    const double seconds = GetFrameClock() != nullptr ? GetFrameClock()->GetFrameTime() : 0.0;
    const double x = seconds * 1000.0 + static_cast<double>(m_fFrameRemainder);
    m_uFrameDurationMs = x > 0.0 ? static_cast<uint32_t>(x) : 0u;
    m_fFrameRemainder = static_cast<float>(x - static_cast<double>(m_uFrameDurationMs));
    return result;
}

bool CGame::RunFixedSteps() {
    // A step of 0 would never catch up with the game time.
    const uint32_t step = m_uStepMs != 0 ? m_uStepMs : m_uDefaultStepMs;
    if (GetStepTime() + step >= GetGameTime()) return true;
    bool run = true;
    do {
        if (IsGamePaused()) return true; // the steps resume where they stopped
        AdvanceStepTime(step);
        if (run) {
            if (!MayRunStep(run)) return false;
            if (run && !IsStepHeldByNetwork()) {
                if (!StepGame(step)) return false;
            }
        }
    } while (GetStepTime() + step < GetGameTime());
    return true;
}

bool CGame::LimitFrameRate() {
    static bool s_bStarted = false;
    static uint64_t s_uPreviousClock = 0;
    static uint32_t s_uPreviousTimer = 0;
    const Sdk::CSystemTime clock;
    if (!s_bStarted) {
        s_bStarted = true;
        s_uPreviousClock = clock.GetTime(1000);
        s_uPreviousTimer = Sdk::GetTimeMs();
    }
    const int32_t rate = static_cast<int32_t>(m_fMaxFrameRate);
    const uint32_t minimum = rate > 0 ? 1000u / static_cast<uint32_t>(rate) : 0u;

    uint64_t nowClock = clock.GetTime(1000);
    uint32_t nowTimer = Sdk::GetTimeMs();
    // Both clocks must agree that the frame is too short; a clock that went
    // back ends the wait.
    while (nowClock >= s_uPreviousClock && nowTimer >= s_uPreviousTimer &&
           nowClock - s_uPreviousClock < minimum && nowTimer - s_uPreviousTimer < minimum) {
        Sdk::SleepMs(1);
        nowClock = clock.GetTime(1000);
        nowTimer = Sdk::GetTimeMs();
    }
    s_uPreviousClock = nowClock;
    s_uPreviousTimer = nowTimer;
    return UpdateGame(GetFrameTimeMs());
}

bool CGame::UpdateGame(uint32_t frameMs) {
    const bool ok = UpdateSystems(frameMs);
    if (m_bCustomSourceEnabled && m_pCustomTimeSource)
        m_pCustomTimeSource->AppendFrameStep(static_cast<double>(m_uCustomSourceStepMs) * 0.001);
    return ok && IsAppRunning();
}

bool CGame::StepGame(uint32_t stepMs) {
    if (!StepSystems(stepMs)) return false;
    // The root's step destroys the actors marked on the way.
    return StepActorRoot(static_cast<int32_t>(stepMs));
}

void CGame::ResetTimer(bool unlimited) {
    if (m_pCustomTimeSource) {
        m_pCustomTimeSource->Reset();
        const double step = static_cast<double>(m_uCustomSourceStepMs) * 0.001;
        m_pCustomTimeSource->AppendFrameStep(step);
        m_pCustomTimeSource->AppendFrameStep(step);
    }
    ResetFrameClock(); // after the source, so the next frame measures from its new time
    m_uGameTime = 0;
    m_uStepTime = 0;
    m_fTimeRemainder = 0.0f;
    if (GetFrameClock() != nullptr) {
        if (unlimited) GetFrameClock()->SetMaxDelta(0.0, false);
        else GetFrameClock()->SetMaxDelta(0.1, true);
    }
    GameEntry(GetLog(), 5907).WriteLine("Timer reset");
}

} // namespace KR
