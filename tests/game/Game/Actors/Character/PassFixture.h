#pragma once
// The shared match world for the pass and hand-off tests: characters
// standing idle, a ball given to one of them, a recorder of the messages the
// game actor delivers, and the match log and floating texts to read.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/StateMsg.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/StateCharacterPass.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Match/Dice.h"
#include "tests/game/Game/Actors/Character/StandingFixture.h"

namespace PassTest {

// Keeps the class name of every message the actor tree delivers.
class CMessageRecorder : public KR::CActor {
public:
    bool OnPreMessage(const Sdk::CStateMsg& msg) override {
        m_names.push_back(msg.GetType().GetName());
        return false;
    }
    size_t Count(const std::string& name) const {
        return static_cast<size_t>(std::count(m_names.begin(), m_names.end(), name));
    }
    std::vector<std::string> m_names;
};

class CPassFixture : public MatchWorld::CStandingFixture {
protected:
    // A character row with one skill (0: none).
    static MatchWorld::SCharacterRow Row(const char* name, int32_t skill = 0) {
        MatchWorld::SCharacterRow row;
        row.strName = name;
        if (skill != 0) row.skills.emplace_back(skill, 0.0f);
        return row;
    }

    // Scenario hooks of the ball's rolls.
    static constexpr int kHookPerfectLaunch = 35;
    static constexpr int kHookCatchBall = 36;
    static constexpr int kHookDisableInterception = 50;
    // A human side's optional-skill question would wait for its coach.
    static constexpr int kHookDisableOptionalSkills = 24;
    static constexpr int kHookDisableLaunchBall = 57;
    static constexpr int kTextScatter = 1338;

    void BuildPassWorld(MatchWorld::SWorldOptions options = MatchWorld::SWorldOptions()) {
        BuildWorld(options);
        // The answers of the sides are lockstep commands: they run only
        // while the lockstep does.
        ASSERT_TRUE(Net().StartLockstep());
        // The game actor hands its messages on only to children its actor
        // store knows: the store owns the recorder.
        KR::CActorInit plain;
        m_pRecorder = static_cast<CMessageRecorder*>(Game().GetStore()->AddActor(new CMessageRecorder(), &plain));
        ASSERT_NE(m_pRecorder, nullptr);
        Game().AddChild(m_pRecorder);
    }

    // Lines the synchronised generator up so that the next percentage die
    // shows a natural 1; false when no such state came within reach.
    bool LineUpNaturalOne() {
        const float unit = KR::CStateCharacterThrowDice::GetFaceUnit();
        for (int i = 0; i < 20000; ++i) {
            const Sdk::CRandomState state = Random().GetState();
            const bool one = KR::RollScaled(KR::SDie{1, 100}, 2) <= unit;
            Random().SetState(state);
            if (one) return true;
            Random().NextRaw();
        }
        return false;
    }

    // The character holds the ball.
    void GiveBall(KR::CActorCharacter* character) { Ball().GiveTo(character); }

    // The thrower's pass state, when it is its current state.
    static KR::CStateCharacterLaunchBall* PassOf(KR::CActorCharacter* character) {
        return Sdk::DynamicCast<KR::CStateCharacterLaunchBall>(character->GetCurrentState());
    }
    // The thrower's pass state anywhere in its stack (a roll may lie on it).
    static KR::CStateCharacterLaunchBall* FindPass(KR::CActorCharacter* character) {
        for (int k = 0; k < 4; ++k)
            if (auto* pass = Sdk::DynamicCast<KR::CStateCharacterLaunchBall>(character->GetState(k))) return pass;
        return nullptr;
    }
    static bool IsPassing(KR::CActorCharacter* character) { return FindPass(character) != nullptr; }

    size_t CountLog(int32_t textId) const {
        size_t count = 0;
        for (const KR::SMatchLogEntry& entry : GuiConst().GetMatchLog())
            if (entry.iTextId == textId) ++count;
        return count;
    }
    std::vector<std::string> LogArgs(int32_t textId, const std::string& name) const {
        std::vector<std::string> out;
        for (const KR::SMatchLogEntry& entry : GuiConst().GetMatchLog())
            if (entry.iTextId == textId) out.push_back(entry.GetArg(name));
        return out;
    }
    size_t CountFloating(int32_t textId) const {
        size_t count = 0;
        for (const auto& text : GuiConst().GetFloatingTexts())
            if (text.iTextId == textId) ++count;
        return count;
    }
    size_t CountTurnovers(int team, int32_t reason) {
        size_t count = 0;
        for (const auto& turnover : Team(team).GetTurnovers())
            if (turnover.iReason == reason) ++count;
        return count;
    }

    CMessageRecorder& Messages() { return *m_pRecorder; }

private:
    const KR::CActorGui& GuiConst() const { return const_cast<CPassFixture*>(this)->Gui(); }
    CMessageRecorder* m_pRecorder = nullptr;
};

} // namespace PassTest
