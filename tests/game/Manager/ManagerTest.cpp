// The data-manager owner: creation and release order, the first failure
// stopping Init, the configuration node of each manager, and the name
// localisation that Init runs first.

#include <functional>
#include <string>
#include <vector>

#include "Sdk/Data/DataTree.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/Localize/Localize.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerCoach.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerRules.h"
#include "game/Manager/ManagerSponsor.h"
#include "game/Manager/ManagerStatistics.h"
#include "game/Manager/ManagerTeam.h"
#include "game/Manager/MatchSimulator.h"
#include "game/Manager/NameGenerator.h"
#include "tests/game/DB/GameDBTestSupport.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// What the traced managers did: "Init Rules Rule", "Release Coach" ...
struct STrace {
    std::vector<std::string> m_events;
    std::string m_strFailing;  // the manager whose Init fails
};

// A manager of the real class that records its Init (with its node's name)
// and Release, and fails when told to.
template <class TManager>
class CTraced : public TManager {
public:
    CTraced(STrace& trace, std::string name) : m_trace(trace), m_strName(std::move(name)) {}
    bool Init(const Sdk::CDataTree* node) override {
        m_trace.m_events.push_back("Init " + m_strName + " " + (node ? node->GetName() : std::string("-")));
        return m_strName != m_trace.m_strFailing;
    }
    void Release() override { m_trace.m_events.push_back("Release " + m_strName); }
    // A step of the championship manager.
    bool Step(float frameTime) {
        m_trace.m_events.push_back("Step " + std::to_string(static_cast<int>(frameTime)));
        return true;
    }

private:
    STrace& m_trace;
    std::string m_strName;
};

class CTracedChampionship : public CTraced<CManagerChampionship> {
public:
    using CTraced::CTraced;
    bool Step(float frameTime) override { return CTraced::Step(frameTime); }
};

class CTracedManager : public CManager {
public:
    explicit CTracedManager(STrace& trace) : m_trace(trace) {}
    // Makes an object of another manager's class for one place.
    EManager m_eWrongClassFor = MANAGER_COUNT;

protected:
    std::unique_ptr<CManagerBase> CreateManager(EManager manager) override {
        const std::string name = GetManagerName(manager);
        if (manager == m_eWrongClassFor) return std::make_unique<CTraced<CManagerRanking>>(m_trace, name);
        switch (manager) {
        case MANAGER_CHARACTER: return std::make_unique<CTraced<CManagerCharacter>>(m_trace, name);
        case MANAGER_TEAM: return std::make_unique<CTraced<CManagerTeam>>(m_trace, name);
        case MANAGER_CHAMPIONSHIP: return std::make_unique<CTracedChampionship>(m_trace, name);
        case MANAGER_CAMPAIGN: return std::make_unique<CTraced<CManagerCampaign>>(m_trace, name);
        case MANAGER_RULES: return std::make_unique<CTraced<CManagerRules>>(m_trace, name);
        case MANAGER_RACE: return std::make_unique<CTraced<CManagerRace>>(m_trace, name);
        case MANAGER_COACH: return std::make_unique<CTraced<CManagerCoach>>(m_trace, name);
        case MANAGER_MATCH: return std::make_unique<CTraced<CManagerMatch>>(m_trace, name);
        case MANAGER_SPONSOR: return std::make_unique<CTraced<CManagerSponsor>>(m_trace, name);
        case MANAGER_STATISTICS: return std::make_unique<CTraced<CManagerStatistics>>(m_trace, name);
        case MANAGER_RANKING: return std::make_unique<CTraced<CManagerRanking>>(m_trace, name);
        case MANAGER_MATCH_SIMULATOR: return std::make_unique<CTraced<CMatchSimulator>>(m_trace, name);
        case MANAGER_NAME_GENERATOR: return std::make_unique<CTraced<CNameGenerator>>(m_trace, name);
        default: return nullptr;
        }
    }

private:
    STrace& m_trace;
};

// The shipped "Manager" node (but "Match" when asked).
std::unique_ptr<Sdk::CDataTree> MakeConfig(bool withMatch = true) {
    std::unique_ptr<Sdk::CDataTree> node = LoadShippedManagerConfig();
    if (!withMatch) node->RemoveChild("Match");
    return node;
}

const std::vector<std::string> kAllInits = {
    "Init Rules Rule",         "Init Championship Championship", "Init Campaign Campaign",
    "Init Character Character", "Init Team Team",                 "Init Race Race",
    "Init Coach Coach",        "Init Match Match",               "Init Sponsor Sponsor",
    "Init Statistics Statistics", "Init Ranking Ranking",        "Init MatchSimulator Match",
    "Init NameGenerator NameGenerator"};

const std::vector<std::string> kAllReleases = {
    "Release Character", "Release Team",     "Release Championship", "Release Campaign", "Release Rules",
    "Release Race",      "Release Coach",    "Release Match",        "Release Sponsor",  "Release Statistics",
    "Release Ranking",   "Release MatchSimulator", "Release NameGenerator"};

TEST(ManagerOrderTest, CreatedInOrderAndReleasedInMemberOrder) {
    STrace trace;
    CTracedManager manager(trace);
    EXPECT_EQ(manager.GetManagerRules(), nullptr);
    const auto config = MakeConfig();
    ASSERT_TRUE(manager.Init(config.get()));
    EXPECT_EQ(trace.m_events, kAllInits);
    for (int i = 0; i < CManager::MANAGER_COUNT; ++i)
        EXPECT_NE(manager.GetManager(static_cast<CManager::EManager>(i)), nullptr) << i;
    EXPECT_NE(manager.GetManagerCoach(), nullptr);
    EXPECT_NE(manager.GetMatchSimulator(), nullptr);

    trace.m_events.clear();
    EXPECT_TRUE(manager.Update(16.0f));
    EXPECT_TRUE(manager.Step(16.0f));
    EXPECT_EQ(trace.m_events, (std::vector<std::string>{"Step 16"}));

    trace.m_events.clear();
    manager.Release();
    EXPECT_EQ(trace.m_events, kAllReleases);
    EXPECT_EQ(manager.GetNameGenerator(), nullptr);
    EXPECT_TRUE(manager.Step(16.0f));  // no championship manager: true
    trace.m_events.clear();
    manager.Release();
    EXPECT_TRUE(trace.m_events.empty());
}

TEST(ManagerOrderTest, FirstFailureStopsInit) {
    STrace trace;
    trace.m_strFailing = "Coach";
    CTracedManager manager(trace);
    const auto config = MakeConfig(false);
    EXPECT_FALSE(manager.Init(config.get()));
    EXPECT_EQ(trace.m_events, std::vector<std::string>(kAllInits.begin(), kAllInits.begin() + 7));
    EXPECT_NE(manager.GetManagerCoach(), nullptr);  // the failing one stays
    EXPECT_EQ(manager.GetManagerMatch(), nullptr);
    EXPECT_EQ(manager.GetNameGenerator(), nullptr);

    trace.m_events.clear();
    manager.Release();
    EXPECT_EQ(trace.m_events,
              (std::vector<std::string>{"Release Character", "Release Team", "Release Championship",
                                        "Release Campaign", "Release Rules", "Release Race", "Release Coach"}));

    // Without a "Match" node both the match manager and the simulator get none.
    trace = STrace();
    ASSERT_TRUE(manager.Init(config.get()));
    EXPECT_EQ(trace.m_events[7], "Init Match -");
    EXPECT_EQ(trace.m_events[11], "Init MatchSimulator -");
}

TEST(ManagerOrderTest, RefusesANullNodeAndObjectsOfTheWrongClass) {
    STrace trace;
    CTracedManager manager(trace);
    EXPECT_FALSE(manager.Init(nullptr));
    EXPECT_TRUE(trace.m_events.empty());

    manager.m_eWrongClassFor = CManager::MANAGER_RACE;
    const auto config = MakeConfig();
    EXPECT_FALSE(manager.Init(config.get()));
    EXPECT_EQ(trace.m_events.size(), 5u);  // Rules .. Team; the race place stays empty
    EXPECT_EQ(manager.GetManagerRace(), nullptr);
    EXPECT_NE(manager.GetManagerTeam(), nullptr);
}

class ManagerTest : public GameDBTest {
protected:
    ManagerTest() {
        m_environment.m_strMainDatabasePath = MakeMainFile(
            "Main.db",
            "INSERT INTO Player_Listing (ID, strName) VALUES (1, 'none');"
            "INSERT INTO Player_Listing_Names (ID, English, French) VALUES (1, 'Bob', 'Robert');"
            "INSERT INTO Team_Listing (ID, strName) VALUES (1, 'none');"
            "INSERT INTO Team_Listing_Names (ID, English, French) VALUES (1, 'Reds', 'Rouges');");
        m_environment.m_pLog = &m_log;
        m_previous = CDatabaseEnvironment::SetCurrent(&m_environment);
    }
    ~ManagerTest() override {
        m_set.Release();
        CDatabaseEnvironment::SetCurrent(m_previous);
    }

    CDatabaseEnvironment m_environment;
    CDatabaseEnvironment* m_previous = nullptr;
    CDatabaseSet m_set;
};

// The real managers start with a configuration that has the campaign keys and
// an open main database; the predefined names take the current language.
TEST_F(ManagerTest, RealManagersStartWithTheirConfiguration) {
    ASSERT_TRUE(m_set.Init(m_environment)) << Dump();
    CLocalizelanguages languages;
    CLocalize localize;
    ASSERT_TRUE(localize.Init(&languages, "French", m_set.GetMain(), &m_log, nullptr, false));

    CManagerServices services;
    services.m_pDatabaseSet = &m_set;
    services.m_pLocalize = &localize;
    services.m_pLog = &m_log;
    CManager manager(services);
    const auto config = MakeConfig();
    config->FindChild("Campaign/ContractDurationMultiplier")->GetValue() = Sdk::CAny("2");
    ASSERT_TRUE(manager.Init(config.get())) << Dump();
    EXPECT_EQ(Scalar(*m_set.GetMain(), "SELECT strName FROM Player_Listing WHERE ID = 1"), "Robert");
    EXPECT_EQ(Scalar(*m_set.GetMain(), "SELECT strName FROM Team_Listing WHERE ID = 1"), "Rouges");
    EXPECT_EQ(manager.GetManagerCampaign()->GetNbPeriods(), 4);
    EXPECT_EQ(manager.GetManagerCampaign()->GetContractDurationMultiplier(), 2);
    EXPECT_FALSE(manager.GetManagerChampionship()->IsLoaded());
    EXPECT_EQ(manager.GetManagerRules()->GetType().GetName(), "CManagerRules");
    EXPECT_EQ(manager.GetManagerCoach()->GetType().GetName(), "CManagerCoach");
    EXPECT_EQ(manager.GetType().GetName(), "CManager");
    manager.Release();

    // Campaign without its required key: Init stops there.
    config->FindChild("Campaign")->RemoveChild("NbPeriods");
    EXPECT_FALSE(manager.Init(config.get()));
    EXPECT_NE(manager.GetManagerCampaign(), nullptr);
    EXPECT_EQ(manager.GetManagerCharacter(), nullptr);
    manager.Release();
    localize.Release();
}

TEST_F(ManagerTest, NameGeneratorNeedsTheMainDatabase) {
    CManagerServices services;
    services.m_pLog = &m_log;
    CNameGenerator generator;
    generator.SetServices(&services);
    EXPECT_FALSE(generator.Init(nullptr));
    EXPECT_EQ(Count("Main DB is not loaded!"), 1) << Dump();

    // A set whose main database failed to open is no better.
    m_environment.m_strMainDatabasePath = m_dir.File("Missing.db");
    EXPECT_FALSE(m_set.Init(m_environment));
    services.m_pDatabaseSet = &m_set;
    EXPECT_FALSE(generator.Init(nullptr));
    EXPECT_EQ(Count("Main DB is not loaded!"), 2) << Dump();
}

} // namespace
} // namespace Test
