// The effects manager's fire-and-forget spawns: places, bones, kinds out of
// range, the general generator, and the script function "FXSpawn".

#include <gtest/gtest.h>

#include "Gfx/FXSpawner.h"
#include "Sdk/Common/Any.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrNode.h"
#include "game/App/Game.h"
#include "game/Game/Match/Cell.h"
#include "game/Gfx/FXManager.h"
#include "game/Gfx/Renderer.h"
#include "tests/support/LogCapture.h"

namespace {

void AddSpawnVariant(Sdk::CDataTree& fx, const char* name,
                     std::initializer_list<std::pair<const char*, const char*>> keys) {
    Sdk::CDataTree* node = fx.CreateChild(name, Sdk::CAny(""));
    for (const auto& [key, value] : keys) node->CreateChild(key, Sdk::CAny(value));
}

class FXSpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kGame.InitRandomGenerators(nullptr);
        Sdk::CLog::SetCurrent(m_kLog.Log());
        AddSpawnVariant(m_kFX, "Crowd", {{"Life", "Crowd.pmf"}, {"Offset", "0.5"}});
        AddSpawnVariant(m_kFX, "Hit", {{"Life", "Hit.pmf"}, {"Offset", "0.2"}, {"Bone", "Bip01 Head"}});
        AddSpawnVariant(m_kFX, "Apothicaire", {{"Life", "Aura.pmf"}});
        ASSERT_TRUE(m_kManager.Init(&m_kRenderer, &m_kFX, 0));
    }

    // The position of the one effect playing on spawner 0.
    PrPoint3 OnlyActivePosition() {
        const auto& active = m_kManager.GetSpawner(0)->GetActiveList();
        EXPECT_EQ(active.size(), 1u);
        if (active.empty() || active.front()->GetRoot() == nullptr) return PrPoint3(-1, -1, -1);
        return active.front()->GetRoot()->GetTranslate();
    }

    uint64_t GeneralDraws() const { return m_kGame.GetAsyncRandom()->GetState().m_uDrawCount; }

    KR::CGame m_kGame;
    ::Test::CLogCapture m_kLog;
    KR::CRenderer m_kRenderer;
    Sdk::CDataTree m_kFX;
    KR::CFXManager m_kManager;
};

} // namespace

TEST_F(FXSpawnTest, PlaneSpawnsTakeTheKindOffset) {
    const float point[2] = {3.0f, 4.0f};
    m_kManager.SpawnAt2D(28, point, nullptr);
    const PrPoint3 at = OnlyActivePosition();
    EXPECT_FLOAT_EQ(at.x, 300.0f);
    EXPECT_FLOAT_EQ(at.y, 400.0f);
    EXPECT_FLOAT_EQ(at.z, 50.0f);
    m_kManager.StopAll();

    // Raised: the extra height joins the offset; named: any case.
    m_kManager.SpawnAtRaised(28, PrPoint3(1.0f, 2.0f, 1.0f), 0.25f, nullptr);
    EXPECT_FLOAT_EQ(OnlyActivePosition().z, 175.0f);
    m_kManager.StopAll();
    m_kManager.SpawnNamedAt2D("cROWD", point, nullptr);
    EXPECT_FLOAT_EQ(OnlyActivePosition().x, 300.0f);
    m_kManager.StopAll();
}

TEST_F(FXSpawnTest, ABoneOfTheModelPlacesTheEffect) {
    PrPointer<PrNode> model = new PrNode;
    PrPointer<PrNode> head = new PrNode;
    head->SetName("bip01 HEAD");  // bone names match without case
    head->SetTranslate(PrPoint3(120.0f, 80.0f, 190.0f));
    model->AttachChild(head);
    model->Update(0.0f);
    m_kManager.SpawnAtRaised(35, PrPoint3(9.0f, 9.0f, 9.0f), 0.1f, model);
    const PrPoint3 at = OnlyActivePosition();
    EXPECT_FLOAT_EQ(at.x, 120.0f);
    EXPECT_FLOAT_EQ(at.y, 80.0f);
    EXPECT_FLOAT_EQ(at.z, 220.0f);
    m_kManager.StopAll();

    // A model without the bone: the given point.
    PrPointer<PrNode> bare = new PrNode;
    m_kManager.SpawnAtRaised(35, PrPoint3(1.0f, 2.0f, 0.0f), 0.1f, bare);
    EXPECT_FLOAT_EQ(OnlyActivePosition().x, 100.0f);
    EXPECT_FLOAT_EQ(OnlyActivePosition().z, 30.0f);
    m_kManager.StopAll();
}

TEST_F(FXSpawnTest, KindsOutOfRangeOrWithoutVariantsSpawnNothing) {
    const uint64_t before = GeneralDraws();
    for (int32_t kind : {-1, -2, 111, 5000, 1 /* "Ball": no variant */})
        m_kManager.SpawnAt(kind, PrPoint3(0, 0, 0), nullptr);
    m_kManager.SpawnNamedAt("NoSuchKind", PrPoint3(0, 0, 0), nullptr);
    m_kManager.SpawnOnCell(28, nullptr, nullptr);  // a null cell
    EXPECT_TRUE(m_kManager.GetSpawner(0)->GetActiveList().empty());
    EXPECT_EQ(GeneralDraws(), before) << "nothing spawned, nothing drawn";

    const auto syncBefore = m_kGame.GetSyncRandom()->GetGenerator()->GetState().m_uDrawCount;
    m_kManager.SpawnAt(28, PrPoint3(0, 0, 0), nullptr);
    EXPECT_EQ(GeneralDraws(), before + 1) << "one draw per spawn, also with one variant";
    EXPECT_EQ(m_kGame.GetSyncRandom()->GetGenerator()->GetState().m_uDrawCount, syncBefore);
    m_kManager.StopAll();
}

TEST_F(FXSpawnTest, ScriptSpawnNamesAnyCaseAndFallsBackToKindZero) {
    EXPECT_EQ(KR::FXKindFromName("hit"), 35);
    EXPECT_EQ(KR::FXKindFromName("WizardWoodElfTarget"), 110);
    EXPECT_EQ(KR::FXKindFromName("Nothing"), -1);
    // Without a cell nothing happens.
    m_kManager.SpawnForScript("hit", nullptr);
    EXPECT_TRUE(m_kManager.GetSpawner(0)->GetActiveList().empty());

    KR::CMatchCellGrid grid;
    ASSERT_TRUE(grid.Build());
    const KR::CCell* cell = grid.GetCell(3, 5);
    const KR::SPitchPoint centre = cell->GetCentre();
    // A name of no kind spawns kind 0 ("Apothicaire": no offset).
    m_kManager.SpawnForScript("no such kind", cell);
    PrPoint3 at = OnlyActivePosition();
    EXPECT_FLOAT_EQ(at.x, centre.x * 100.0f);
    EXPECT_FLOAT_EQ(at.y, centre.y * 100.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    m_kManager.StopAll();
    // "hit" in lower case: kind 35 (offset 0.2, its bone unused without a model).
    m_kManager.SpawnForScript("hit", cell);
    EXPECT_FLOAT_EQ(OnlyActivePosition().z, 20.0f);
    m_kManager.StopAll();
}
