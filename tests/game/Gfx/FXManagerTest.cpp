// The effects manager: the effect list, variants read from "FX", handles,
// the two spawners and the general generator's draws.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Gfx/FXSpawner.h"
#include "Sdk/Common/Any.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/Game.h"
#include "game/Gfx/FXManager.h"
#include "game/Gfx/Renderer.h"
#include "tests/support/LogCapture.h"

namespace {

using KR::CFXManager;

void AddVariant(Sdk::CDataTree& fx, const char* name, std::initializer_list<std::pair<const char*, const char*>> keys) {
    Sdk::CDataTree* node = fx.CreateChild(name, Sdk::CAny(""));
    for (const auto& [key, value] : keys) node->CreateChild(key, Sdk::CAny(value));
}

class FXManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kGame.InitRandomGenerators(nullptr);
        Sdk::CLog::SetCurrent(m_kLog.Log());  // the generators took the (absent) game log
        AddVariant(m_kFX, "Hit", {{"Life", "Hit_Life.pmf"}, {"Angle", "90"}});
        AddVariant(m_kFX, "Hit_1", {{"Life", "Hit_Life.pmf"}, {"Offset", "0.5"}});
        AddVariant(m_kFX, "Hit_03", {{"Life", "Hit_Life.pmf"}});  // after a gap: not read
        AddVariant(m_kFX, "Fall_00", {{"Life", "Fall.pmf"}, {"Bone", "Bip01 Head"}});
        AddVariant(m_kFX, "Fall_01", {{"Life", "Fall.pmf"}, {"TimeMode", "1"}, {"Shake", "(2.5,300.7)"}});
        AddVariant(m_kFX, "Crowd", {{"Life", "Crowd.pmf"}, {"TimeMode", "7"}, {"Offset", "0.5"}});
        Sdk::CDataTree* glow = m_kFX.FindChild("Crowd")->CreateChild("Glow", Sdk::CAny(""));
        glow->CreateChild("Width", Sdk::CAny("3"));
        glow->CreateChild("FadeOut", Sdk::CAny("2"));
        ASSERT_TRUE(m_kManager.Init(&m_kRenderer, &m_kFX, 0));
    }

    KR::CGame m_kGame;
    ::Test::CLogCapture m_kLog;
    KR::CRenderer m_kRenderer;
    Sdk::CDataTree m_kFX;
    CFXManager m_kManager;
};

} // namespace

TEST(FXManagerNames, IndexOfEveryName) {
    EXPECT_EQ(CFXManager::GetEffectIndex("Ball"), 1);
    EXPECT_EQ(CFXManager::GetEffectIndex("bALL"), 1);
    EXPECT_EQ(CFXManager::GetEffectIndex("Balls"), -1);
    EXPECT_EQ(CFXManager::GetEffectIndex(""), -1);
    EXPECT_EQ(CFXManager::GetEffectIndex("WizardDarkElfImpactEnnemy"), 71);
    EXPECT_EQ(CFXManager::GetEffectIndex("WizardWoodElfTarget"), 110);
    std::set<std::string> names;
    for (int i = 0; i < CFXManager::kEffectCount; ++i) {
        names.insert(CFXManager::kEffectNames[i]);
        EXPECT_EQ(CFXManager::GetEffectIndex(CFXManager::kEffectNames[i]), i);
    }
    EXPECT_EQ(names.size(), 111u);
}

TEST_F(FXManagerTest, VariantsAndSettingsFromTheNodes) {
    const KR::CFXEffect* hit = m_kManager.GetEffect(35);
    ASSERT_NE(hit, nullptr);
    ASSERT_EQ(hit->m_kVariants.size(), 2u);  // Hit, Hit_1; Hit_2 and Hit_02 missing
    EXPECT_EQ(hit->m_kVariants[1]->m_iIdentifier, 3501);
    EXPECT_EQ(hit->m_fAngleOffset, 0.0f) << "the last variant without Angle resets it";
    EXPECT_FLOAT_EQ(hit->m_fHeightOffset, 0.5f);
    EXPECT_NE(hit->m_kVariants[0]->m_strLifeModel.find("3d/Fx/Hit_Life.pmf"), std::string::npos);
    EXPECT_TRUE(hit->m_kVariants[0]->m_bInstantReplay);

    const KR::CFXEffect* fall = m_kManager.GetEffect(31);
    ASSERT_EQ(fall->m_kVariants.size(), 2u);  // Fall_00 and Fall_01
    EXPECT_EQ(fall->m_strBone, "") << "the last variant has no bone";
    EXPECT_EQ(fall->m_kVariants[1]->m_iTimeMode, 1);
    EXPECT_FLOAT_EQ(fall->m_fShakeAmplitude, 2.5f);
    EXPECT_EQ(fall->m_iShakeLength, 300);

    const KR::CFXEffect* crowd = m_kManager.GetEffect(28);
    EXPECT_EQ(crowd->m_kVariants[0]->m_iTimeMode, 0) << "a bad time mode takes the default";
    EXPECT_TRUE(m_kLog.Has("TimeMode 7"));
    EXPECT_TRUE(crowd->m_bGlow);
    EXPECT_FLOAT_EQ(crowd->m_kGlow.m_fWidth, 3.0f);
    EXPECT_FLOAT_EQ(crowd->m_kGlow.m_afThreshold[0], 0.5f);
    EXPECT_FLOAT_EQ(crowd->m_fGlowFadeOut, 2.0f);
    EXPECT_FLOAT_EQ(crowd->m_fGlowFadeIn, 0.5f);

    EXPECT_TRUE(m_kManager.GetEffect(1)->m_kVariants.empty());
    EXPECT_EQ(m_kManager.GetUnitCap(), 576);
    EXPECT_TRUE(m_kLog.Has("Loading FXs"));
}

TEST_F(FXManagerTest, HandlesPlacesAndStops) {
    // A name outside the list, an effect without variants: the empty handle.
    KR::CFXHandle none = m_kManager.SpawnEffect2D("NoSuchEffect", 1.0f, 2.0f, 0.0f);
    EXPECT_EQ(none.m_iIndex, -1);
    EXPECT_FALSE(none.HasInstance());
    EXPECT_EQ(m_kManager.SpawnEffect2D("Ball", 1.0f, 2.0f, 0.0f).m_iIndex, -1);
    m_kManager.StopEffect(none);  // nothing to stop

    KR::CFXHandle crowd = m_kManager.SpawnEffect2D("crowd", 3.0f, 4.0f, 0.0f);
    ASSERT_TRUE(crowd.HasInstance());
    EXPECT_EQ(crowd.m_iIndex, 28);
    EXPECT_FLOAT_EQ(crowd.m_fHeightOffset, 0.5f);
    const PrPoint3& at = crowd.m_pInstance->m_pRoot->GetTranslate();
    EXPECT_FLOAT_EQ(at.x, 300.0f);
    EXPECT_FLOAT_EQ(at.y, 400.0f);
    EXPECT_FLOAT_EQ(at.z, 50.0f);
    EXPECT_EQ(m_kManager.GetActiveUnitCount(), 1u);
    m_kManager.StopEffect(crowd);
    EXPECT_FALSE(crowd.HasInstance());
    EXPECT_EQ(m_kManager.GetActiveUnitCount(), 0u);

    // A time-mode-1 unit goes back to spawner 1, which made it.
    Gfx::CFXSpawner* second = m_kManager.GetSpawner(1);
    int stoppedOnSecond = 0;
    for (int i = 0; i < 40 && stoppedOnSecond == 0; ++i) {
        KR::CFXHandle fall = m_kManager.SpawnEffect(31, PrPoint3(0, 0, 0), 0.0f);
        ASSERT_TRUE(fall.HasInstance());
        const bool onSecond = fall.m_iSpawner == 1;
        if (onSecond) {
            EXPECT_EQ(second->GetActiveList().size(), 1u);
        }
        m_kManager.StopEffect(fall);
        if (onSecond) {
            EXPECT_TRUE(second->GetActiveList().empty());
            ++stoppedOnSecond;
        }
    }
    EXPECT_EQ(stoppedOnSecond, 1);
    m_kManager.Update(16);
    m_kManager.ClearEffects();
}

TEST_F(FXManagerTest, VariantsComeFromTheGeneralGenerator) {
    const auto syncBefore = m_kGame.GetSyncRandom()->GetGenerator()->GetState();
    const auto asyncBefore = m_kGame.GetAsyncRandom()->GetState();
    int counts[2] = {0, 0};
    for (int i = 0; i < 400; ++i) {
        // Describe draws too, without starting anything.
        const KR::CFXHandle handle = m_kManager.DescribeEffect("Fall", PrPoint3(0, 0, 0), 0.0f);
        EXPECT_FALSE(handle.HasInstance());
        ++counts[handle.m_iSpawner];
    }
    EXPECT_GT(counts[0], 150);
    EXPECT_GT(counts[1], 150);
    const auto syncAfter = m_kGame.GetSyncRandom()->GetGenerator()->GetState();
    EXPECT_EQ(syncAfter.m_uDrawCount, syncBefore.m_uDrawCount) << "the match generator never moves";
    EXPECT_EQ(m_kGame.GetAsyncRandom()->GetState().m_uDrawCount, asyncBefore.m_uDrawCount + 400);
    EXPECT_EQ(m_kManager.GetActiveUnitCount(), 0u);

    m_kManager.Release();
    EXPECT_EQ(m_kManager.GetEffect(35), nullptr);
    EXPECT_EQ(m_kManager.GetFirstRoot(), nullptr);
    EXPECT_EQ(m_kManager.SpawnEffect(35, PrPoint3(0, 0, 0), 0.0f).m_iIndex, -1);
}
