#pragma once
// Test hook: forces scenario hooks without a scenario file.
//
// Builds a KR::Scenario::CScenario with the given hook values and an empty
// "Never" sequence as its root (a rootless scenario would end at its first
// Update), installs it in the game actor's slot with SetScenario and, while
// it lives, registers the game's rules host for that game actor, so the
// dice and rules reached through KR::GetMatchRulesHost() see the hooks.
// The destructor removes it with SetScenario(null) and unregisters the host.
//
//   Test::CScenarioHooks hooks(game, {{KR::Scenario::HOOK_FORCING_BLOCK_DICE1_VALUE, 6}});

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

namespace KR {
class CActorGame;
namespace Scenario {
class CScenario;
}
} // namespace KR

namespace Test {

// A scenario holding those hook values, rooted in an empty "Never" sequence.
std::unique_ptr<KR::Scenario::CScenario> MakeHookScenario(std::initializer_list<std::pair<int, int32_t>> hooks);

class CScenarioHooks {
public:
    CScenarioHooks(KR::CActorGame& game, std::initializer_list<std::pair<int, int32_t>> hooks);
    ~CScenarioHooks();
    CScenarioHooks(const CScenarioHooks&) = delete;
    CScenarioHooks& operator=(const CScenarioHooks&) = delete;

    // The installed scenario (null when the slot was taken already).
    KR::Scenario::CScenario* Get() const { return m_pScenario; }
    bool IsInstalled() const { return m_pScenario != nullptr; }

private:
    KR::CActorGame& m_game;
    KR::Scenario::CScenario* m_pScenario = nullptr;
};

} // namespace Test
