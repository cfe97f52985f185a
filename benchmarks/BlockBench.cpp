// A full block against the dodge chain of DodgeChainBench.cpp measured in
// the same run: a computer-played character of a turn-based match blocks an
// opponent from the order to the end of the block: the block dice (one die,
// forced to "defender down" by scenario hook "ForcingBlockDice1Value"), the
// push choice, the push, the computer's follow-up, the armour roll (forced
// to break) and the injury roll (forced to stunned), the knock-down and the
// animations' time. Both worlds are built afresh for each iteration and not
// timed. Counters (medians of the iterations, which a loaded machine's
// pre-emptions do not move): "block_us" one block, "chain_us" one dodge chain
// of six dodges, "ratio" the block's median over the chain's; "block_frames"
// and "chain_frames" the frames (100 ms each) either took.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "benchmarks/DodgeChainBench.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/support/MatchWorldBuilder.h"

namespace {

// Roll entries of the match log (kind 2) by text.
constexpr int32_t kBlockBenchArmourText = 49;
constexpr int32_t kBlockBenchInjuryText = 53;
constexpr int32_t kBlockBenchBlockText = 55;

// Builds a fresh world (not timed), runs one block to its end and gives its
// time; false with the reason when it did not end as it must.
bool RunFullBlock(DodgeChainBench::SActionRun& run, std::string& error) {
    run = DodgeChainBench::SActionRun();
    MatchWorld::CMatchWorld world;
    MatchWorld::SWorldOptions options;
    options.iReRolls = 0;
    if (!DodgeChainBench::StartMatchWorld(world, options, error)) return false;
    world.ForceHooks({{KR::Scenario::HOOK_FORCING_BLOCK_DICE1_VALUE, 6},
                      {KR::Scenario::HOOK_FORCING_ARMOR_INJURY, 1},
                      {KR::Scenario::HOOK_FORCING_INJURY_STUNNED, 1}});
    if (!world.StandIdle(0, 0, 7, 10) || !world.StandIdle(1, 0, 7, 11)) {
        error = "the characters could not stand idle";
        return false;
    }
    KR::CActorCharacter* attacker = world.Character(0, 0);
    KR::CActorCharacter* defender = world.Character(1, 0);
    // Facing the target takes no time (as the block tests do).
    attacker->m_fTurnSpeed = 1000.0f;

    const auto start = std::chrono::steady_clock::now();
    if (!attacker->LaunchActionOnTarget(defender, KR::ACTION_BLOCK, nullptr)) {
        error = "the block order was refused";
        return false;
    }
    int checks = 0;
    auto blocking = [&] {
        ++checks;
        return DodgeChainBench::HoldsState<KR::CStateCharacterBlockAction>(attacker);
    };
    const bool begun = world.RunUntil(blocking, 40);
    const bool ended = begun && world.RunUntil([&] { return !blocking(); }, 400);
    run.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.iFrames = checks - 2;

    const KR::CActorGui& gui = world.Gui();
    const bool rolled = gui.CountMatchLogEntries(2, kBlockBenchBlockText) == 1 &&
                        gui.CountMatchLogEntries(2, kBlockBenchArmourText) == 1 &&
                        gui.CountMatchLogEntries(2, kBlockBenchInjuryText) == 1;
    const bool outcome = defender->GetStatus()->GetStatus() != KR::STATUS_OK &&
                         defender->GetCell() == world.Cell(7, 12) && attacker->GetCell() == world.Cell(7, 11) &&
                         attacker->GetStatus()->GetStatus() == KR::STATUS_OK;
    if (!ended || !rolled || !outcome) {
        error = std::string("the block ") + (!begun ? "did not begin" : !ended ? "did not end within the bound"
                                                                  : !rolled ? "did not make its three rolls"
                                                                            : "ended with another outcome");
        return false;
    }
    return true;
}

void BM_BlockAgainstDodgeChain(benchmark::State& state) {
    DodgeChainBench::ReportAgainstDodgeChain(state, "block", RunFullBlock);
}

} // namespace

BENCHMARK(BM_BlockAgainstDodgeChain)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
