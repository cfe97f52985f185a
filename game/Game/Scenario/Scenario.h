#pragma once
// KR::Scenario::CScenario: the root of a task tree and the unit the game
// runs. It owns the outermost task, the 92 scenario hook values (0 off,
// anything else on; names in Hooks.h) and turns the game actor's per-frame
// calls into the start, the updates and the single stop of its root.
//
// The game actor holds one current scenario (a tutorial) and a list of
// further ones (scenario matches); it steps them after its update stage,
// updates them after its process stage, offers them every message first and
// deletes each one once IsDone answers true.

#include <array>
#include <cstdint>
#include <memory>

#include "game/Game/Scenario/Task.h"

namespace KR::Scenario {

inline constexpr int kHookCount = 92;

class CScenario : public CTask {
    SDK_DECLARE_CLASS(CScenario)
public:
    CScenario();
    ~CScenario() override;

    bool Update(int32_t frameTime) override;
    bool Step(uint32_t frameMs) override;
    void OnMessage(const Sdk::CStateMsg& msg) override;
    bool IsDone() const override { return m_bFinished; }

    // Stores the root (owned), attaches the tree to this scenario and clears
    // the started and finished flags. Always true.
    virtual bool SetRootTask(std::unique_ptr<CTask> root);
    CTask* GetRootTask() const { return m_pRoot.get(); }

    // Hook values; numbers outside 0..91 read 0 and are not written.
    int32_t GetHook(int hook) const { return IsHookNumber(hook) ? m_hooks[static_cast<size_t>(hook)] : 0; }
    bool IsHookOn(int hook) const { return GetHook(hook) != 0; }
    void SetHook(int hook, int32_t value) {
        if (IsHookNumber(hook)) m_hooks[static_cast<size_t>(hook)] = value;
    }
    void SetAllHooks(int32_t value) { m_hooks.fill(value); }
    static bool IsHookNumber(int hook) { return hook >= 0 && hook < kHookCount; }

    bool IsStarted() const { return m_bStarted; }
    // The root is done and has been stopped.
    bool IsFinished() const { return m_bFinished; }

private:
    std::unique_ptr<CTask> m_pRoot;
    bool m_bStarted = false;
    std::array<int32_t, kHookCount> m_hooks{};
    bool m_bFinished = false;
};

} // namespace KR::Scenario
