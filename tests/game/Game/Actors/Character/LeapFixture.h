#pragma once
// The shared match world for the leap, the dive and the team-mate throw:
// rows with the skills these need, no team re-rolls (a failed roll stays
// failed), the match generator lined up with the faces a case wants, and
// the match log read by roll name.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/Game/Actors/Character/StateCharacterLeap.h"
#include "game/Game/Actors/Character/StateCharacterThrowTeamMate.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/Skills.h"
#include "tests/game/Game/Actors/Character/StandingFixture.h"

namespace LeapTest {

class CLeapFixture : public MatchWorld::CStandingFixture {
protected:
    // Team 0: a leaper (Leap), a big guy (ThrowTeamMate, optionally
    // AlwaysHungry), a small team-mate (RightStuff); team 1: three plain
    // players (with tentacles: the first two hold with Tentacles). No team
    // re-rolls.
    void BuildLeapWorld(bool hungry = false, float hungryValue = 33.334f, bool tentacles = false) {
        MatchWorld::SWorldOptions options;
        options.iReRolls = 0;
        MatchWorld::SCharacterRow leaper;
        leaper.strName = "Leaper";
        leaper.skills = {{KR::SKILL_LEAP, 0.0f}};
        MatchWorld::SCharacterRow big;
        big.strName = "Big";
        big.iST = 5;
        big.skills = {{KR::SKILL_THROW_TEAM_MATE, 0.0f}};
        if (hungry) big.skills.push_back({KR::SKILL_ALWAYS_HUNGRY, hungryValue});
        MatchWorld::SCharacterRow small;
        small.strName = "Small";
        small.iST = 2;
        small.skills = {{KR::SKILL_RIGHT_STUFF, 0.0f}};
        options.rows[0] = {leaper, big, small};
        options.rows[1] = {MatchWorld::SCharacterRow{}, MatchWorld::SCharacterRow{}, MatchWorld::SCharacterRow{}};
        options.rows[1][0].strName = "Away 0";
        options.rows[1][1].strName = "Away 1";
        options.rows[1][2].strName = "Away 2";
        if (tentacles) {
            options.rows[1][0].skills = {{KR::SKILL_TENTACLES, 0.0f}};
            options.rows[1][1].skills = {{KR::SKILL_TENTACLES, 0.0f}};
        }
        BuildWorld(options);
    }

    // Leaves the match generator just before the first run of draws that
    // `wanted` accepts (it draws them); false when none within the bound.
    template <class F>
    bool LineUp(F wanted) {
        KR::CRandomMersenneTwister& random = Random();
        for (int i = 0; i < 20000; ++i) {
            const Sdk::CRandomState state = random.GetState();
            const bool ok = wanted();
            random.SetState(state);
            if (ok) return true;
            random.NextRaw();
        }
        return false;
    }
    // The next percentage rolls show these faces (0: any face).
    bool NextFaces(std::initializer_list<int> faces) {
        return LineUp([&] {
            for (int face : faces) {
                const int drawn = Face(KR::RollScaled(KR::SDie{1, 100}, 4));
                if (face != 0 && drawn != face) return false;
            }
            return true;
        });
    }
    static int Face(float value) { return static_cast<int>(value / KR::GetFaceStep() + 0.5f); }

    // The rolls in the match log: kind 2, the roll text (49; 53 the injury
    // roll) and the required result (the agility rolls of a player with
    // agility 3 need 4, its armour 9).
    static constexpr int32_t kRollText = 49;
    static constexpr int32_t kInjuryText = 53;
    size_t CountRolls(int32_t textId, const char* required) {
        size_t count = 0;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iKind == 2 && entry.iTextId == textId && entry.GetArg("REQUIREDRESULT") == required) ++count;
        return count;
    }
    size_t CountAgilityRolls() { return CountRolls(kRollText, "4"); }
    size_t CountArmourRolls() { return CountRolls(kRollText, "9"); }
    // The entries of a text id with their RESULT values.
    std::vector<std::string> Results(int32_t textId) {
        std::vector<std::string> out;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iTextId == textId) out.push_back(entry.GetArg("RESULT"));
        return out;
    }
    // The match log as text (failure messages).
    std::string LogText() const {
        std::string out;
        for (const std::string& line : MatchLogDigest()) out += line + "\n";
        return out;
    }
    // The names of the character's states, current first.
    static std::string Where(KR::CActorCharacter* character) {
        std::string out;
        for (int depth = 0; depth < static_cast<int>(character->GetStateCount()); ++depth)
            out += character->GetState(depth)->GetType().GetName() + (depth + 1 < static_cast<int>(character->GetStateCount()) ? " < " : "");
        return out;
    }
    bool IsIdle(KR::CActorCharacter* character) const {
        return Sdk::IsKindOf<KR::CStateCharacterIdle>(character->GetCurrentState());
    }
};

} // namespace LeapTest
