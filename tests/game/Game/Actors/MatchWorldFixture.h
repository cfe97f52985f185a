#pragma once
// The shared match of the character tests: the match world of
// tests/support/MatchWorldBuilder.h (a game actor with its GUI actor, a
// match actor configured from the shipped match keys, an idle ball, two
// teams of computer-played characters built from in-memory rows, the
// seeded match generator, the lockstep command manager in local mode, a log
// capture) as a test fixture: BuildWorld asserts that the world was built,
// TearDown takes it down.
//
//   class MyTest : public MatchWorld::CMatchWorldFixture {};
//   TEST_F(MyTest, Walks) {
//       BuildWorld();                      // or BuildWorld(options)
//       Place(0, 0, 7, 10);
//       ForceHooks({{13, 1}});             // ForcingDodgeFail
//       Net().MakePathCell(Character(0, 0), Cell(7, 11), 0, KR::NetCmdMoveTo);
//       RunFrames(200);                    // commands execute, states step
//       EXPECT_EQ(Gui().CountMatchLogEntries(2), 1u);
//   }

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/MatchWorldBuilder.h"

namespace MatchWorld {

class CMatchWorldFixture : public ::testing::Test {
protected:
    void TearDown() override { DestroyWorld(); }

    void BuildWorld(const SWorldOptions& options = SWorldOptions()) {
        ASSERT_TRUE(m_world.Build(options)) << m_world.GetBuildError();
    }
    void DestroyWorld() { m_world.Destroy(); }

    // The world the fixture wraps (for fixtures that build on it).
    CMatchWorld& World() { return m_world; }

    // ---- access
    KR::CActorGame& Game() { return m_world.Game(); }
    KR::CActorGui& Gui() { return m_world.Gui(); }
    KR::CActorMatch& Match() { return m_world.Match(); }
    KR::CActorBall& Ball() { return m_world.Ball(); }
    KR::CActorTeam& Team(int t) { return m_world.Team(t); }
    KR::CActorCharacter* Character(int t, int n) { return m_world.Character(t, n); }
    KR::CCell* Cell(int x, int y) { return m_world.Cell(x, y); }
    KR::CNetCommandManager& Net() { return m_world.Net(); }
    KR::CRandomMersenneTwister& Random() { return m_world.Random(); }
    ::Test::CLogCapture& Log() { return m_world.Log(); }
    // Draws taken from the match generator since it was seeded.
    uint64_t DrawCount() const { return m_world.DrawCount(); }

    // Puts a character on a cell of the pitch (occupant, position at the
    // cell's centre, zone 0).
    void Place(int t, int n, int x, int y) { m_world.Place(t, n, x, y); }

    // Forces scenario hooks (number, value); replaces the hooks forced before.
    void ForceHooks(std::initializer_list<std::pair<int, int32_t>> hooks) { m_world.ForceHooks(hooks); }
    void ClearHooks() { m_world.ClearHooks(); }

    // One frame: the lockstep turn clock (executing the commands of the turns
    // it reaches), then the actor tree's Update and Process.
    void RunFrame(int32_t dt = 100) { m_world.RunFrame(dt); }
    void RunFrames(int frames, int32_t dt = 100) { m_world.RunFrames(frames, dt); }
    // Frames until the predicate holds; false when it did not within the bound.
    template <class Predicate>
    bool RunUntil(Predicate predicate, int maxFrames = 2000, int32_t dt = 100) {
        return m_world.RunUntil(predicate, maxFrames, dt);
    }

    // The match log entries as one text per entry ("kind/text/result"), for
    // comparing two runs.
    std::vector<std::string> MatchLogDigest() const { return m_world.MatchLogDigest(); }

private:
    CMatchWorld m_world;
};

} // namespace MatchWorld
