#include "tests/support/ScenarioHooks.h"

#include "game/App/GameRulesHost.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Scenario/Scenario.h"
#include "game/Game/Scenario/Sequence.h"

namespace Test {

std::unique_ptr<KR::Scenario::CScenario> MakeHookScenario(std::initializer_list<std::pair<int, int32_t>> hooks) {
    auto scenario = std::make_unique<KR::Scenario::CScenario>();
    auto root = std::make_unique<KR::Scenario::CSequenceLinear>();
    root->SetSequenceCondition(std::make_unique<KR::Scenario::CSequenceConditionNever>());
    scenario->SetRootTask(std::move(root));
    for (const auto& hook : hooks) scenario->SetHook(hook.first, hook.second);
    return scenario;
}

CScenarioHooks::CScenarioHooks(KR::CActorGame& game, std::initializer_list<std::pair<int, int32_t>> hooks)
    : m_game(game) {
    std::unique_ptr<KR::Scenario::CScenario> scenario = MakeHookScenario(hooks);
    if (m_game.SetScenario(scenario.get())) m_pScenario = scenario.release();
    KR::RegisterGameRulesHost(&m_game);
}

CScenarioHooks::~CScenarioHooks() {
    if (m_pScenario != nullptr && m_game.GetScenario() == m_pScenario) m_game.SetScenario(nullptr);
    KR::RegisterGameRulesHost(nullptr);
}

} // namespace Test
