// A pass and its catch against the dodge chain of DodgeChainBench.cpp
// measured in the same run: a computer-played thrower of a turn-based match
// passes to a team-mate five cells away, from the order to the landing in
// the receiver's hands (the ball carried by the receiver; the thrower's
// animation may still run): the pass block offered to the opposing side and
// ended by it, the pass roll (forced accurate by scenario hook
// "ForcingPerfectLaunch") and the receiver's catch roll (forced by
// "ForcingCatchBall"), interception switched off (hook 50), the throw
// animation and the ball's flight stepped by fixed frames of 20 ms. Both
// worlds are built afresh for each iteration and not timed. Counters
// (medians of the iterations): "pass_us" one pass and catch, "chain_us" one
// dodge chain of six dodges, "ratio" the pass's median over the chain's;
// "pass_frames" (20 ms each) and "chain_frames" (100 ms each) the frames
// either took.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "benchmarks/DodgeChainBench.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Match/CharacterStatus.h"
#include "tests/support/MatchWorldBuilder.h"

namespace {

// The ball's forcing hooks of the pass.
constexpr int kPassBenchHookPerfectLaunch = 35;
constexpr int kPassBenchHookCatchBall = 36;
constexpr int kPassBenchHookNoInterception = 50;
constexpr int32_t kPassBenchFrameMs = 20;

// Builds a fresh world (not timed), runs one pass to the catch and gives its
// time; false with the reason when it did not end as it must.
bool RunPassAndCatch(DodgeChainBench::SActionRun& run, std::string& error) {
    run = DodgeChainBench::SActionRun();
    MatchWorld::CMatchWorld world;
    MatchWorld::SWorldOptions options;
    options.iReRolls = 0;
    if (!DodgeChainBench::StartMatchWorld(world, options, error)) return false;
    world.ForceHooks({{kPassBenchHookPerfectLaunch, 1},
                      {kPassBenchHookCatchBall, 1},
                      {kPassBenchHookNoInterception, 1}});
    // Thrower and receiver on one column, the opponents away from the line.
    if (!world.StandIdle(0, 0, 7, 8) || !world.StandIdle(0, 1, 7, 13) || !world.StandIdle(0, 2, 1, 1) ||
        !world.StandIdle(1, 0, 13, 20) || !world.StandIdle(1, 1, 14, 22) || !world.StandIdle(1, 2, 0, 22)) {
        error = "the characters could not stand idle";
        return false;
    }
    KR::CActorCharacter* thrower = world.Character(0, 0);
    KR::CActorCharacter* receiver = world.Character(0, 1);
    KR::CActorBall& ball = world.Ball();
    ball.GiveTo(thrower);
    world.Match().SetActiveTeam(&world.Team(0));
    thrower->GetStatus()->m_bThrowMode = true;

    const auto start = std::chrono::steady_clock::now();
    if (!thrower->OrderPass(world.Cell(7, 13))) {
        error = "the pass order was refused";
        return false;
    }
    int frames = 0;
    auto landed = [&] {
        ++frames;
        return ball.GetCarrier() == receiver && ball.IsCarried();
    };
    const bool ended = world.RunUntil(landed, 400, kPassBenchFrameMs);
    run.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.iFrames = frames - 1;

    const bool credited = receiver->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_CATCHES) == 1 &&
                          thrower->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_PASSES) == 1 &&
                          world.Team(0).GetTurnovers().empty();
    if (!ended || !credited) {
        error = std::string("the pass ") + (!ended ? "did not land within the bound" : "ended with another outcome");
        return false;
    }
    return true;
}

void BM_PassCatchAgainstDodgeChain(benchmark::State& state) {
    DodgeChainBench::ReportAgainstDodgeChain(state, "pass", RunPassAndCatch);
}

} // namespace

BENCHMARK(BM_PassCatchAgainstDodgeChain)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
