#pragma once
// The small dice match for the traits and the skill contests: skills that
// record being marked used, a rules-version guard and a way to line the
// match generator up with the draws a test wants next.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "Sdk/Common/Version.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/RulesVersion.h"
#include "tests/game/Game/Actors/Character/DiceFixture.h"

namespace TraitsTest {

// The dice match's skills, also recording SetSkillUsed.
class CTraitSkills : public DiceTest::CFakeSkills {
public:
    void SetSkillUsed(int32_t id, bool used) override {
        if (used) m_marked.insert(id);
        else m_marked.erase(id);
    }
    std::set<int32_t> m_marked;
};

// Sets the rules version for the test's life, then the latest again.
class CRulesVersionGuard {
public:
    explicit CRulesVersionGuard(const Sdk::CVersion& version) { KR::SetRulesVersion(version); }
    ~CRulesVersionGuard() { KR::SetRulesVersion(KR::GetLatestVersion()); }
    CRulesVersionGuard(const CRulesVersionGuard&) = delete;
    CRulesVersionGuard& operator=(const CRulesVersionGuard&) = delete;
};

class CTraitsMatch : public DiceTest::CDiceMatch {
public:
    explicit CTraitsMatch(bool realTime = false) : DiceTest::CDiceMatch(realTime) {
        for (int t = 0; t < 2; ++t)
            for (int c = 0; c < 3; ++c) {
                auto skills = std::make_unique<CTraitSkills>();
                Character(t, c)->SetSkills(skills.get());
                m_traitSkills.push_back(std::move(skills));
            }
    }
    CTraitSkills& TraitSkills(int team, int number) const {
        return *static_cast<CTraitSkills*>(Character(team, number)->GetSkills());
    }

    // Leaves the match generator just before the first run of draws that
    // `wanted` (which draws them) accepts; false when none is found.
    template <class F>
    bool LineUp(F wanted) {
        KR::CRandomMersenneTwister& random = m_pHost->m_random;
        for (int i = 0; i < 20000; ++i) {
            const Sdk::CRandomState state = random.GetState();
            const bool ok = wanted();
            random.SetState(state);
            if (ok) return true;
            random.NextRaw();
        }
        return false;
    }
    // The next percentage rolls show these faces.
    bool NextFaces(std::initializer_list<int> faces) {
        return LineUp([&] {
            for (int face : faces)
                if (Face(KR::RollScaled(KR::SDie{1, 100}, 4)) != face) return false;
            return true;
        });
    }
    // The next six-sided rolls show these faces.
    bool NextD6(std::initializer_list<int> faces) {
        return LineUp([&] {
            for (int face : faces)
                if (KR::RollDie(KR::SDie{1, 6}) != face) return false;
            return true;
        });
    }
    static int Face(float value) { return static_cast<int>(value / KR::GetFaceStep() + 0.5f); }

    std::vector<std::unique_ptr<CTraitSkills>> m_traitSkills;
};

} // namespace TraitsTest
