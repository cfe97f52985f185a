#include "game/Manager/Manager.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Utility/Random.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Query.h"
#include "game/Localize/Localize.h"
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

namespace KR {

const CManagerServices CManagerBase::s_noServices;

Sdk::CRandomGenerator* CManagerBase::GetUnsyncRandom() {
    if (m_pServices && m_pServices->m_pUnsyncRandom) return m_pServices->m_pUnsyncRandom;
    if (!m_pOwnRandom) m_pOwnRandom = std::make_shared<Sdk::CRandomGenerator>();
    return m_pOwnRandom.get();
}

namespace {

struct SManagerEntry {
    const char* m_szName;
    const char* m_szNode;
};

// In member order.
const SManagerEntry kManagers[CManager::MANAGER_COUNT] = {
    {"Character", "Character"},
    {"Team", "Team"},
    {"Championship", "Championship"},
    {"Campaign", "Campaign"},
    {"Rules", "Rule"},
    {"Race", "Race"},
    {"Coach", "Coach"},
    {"Match", "Match"},
    {"Sponsor", "Sponsor"},
    {"Statistics", "Statistics"},
    {"Ranking", "Ranking"},
    {"MatchSimulator", "Match"},
    {"NameGenerator", "NameGenerator"},
};

const CManager::EManager kCreationOrder[CManager::MANAGER_COUNT] = {
    CManager::MANAGER_RULES,        CManager::MANAGER_CHAMPIONSHIP, CManager::MANAGER_CAMPAIGN,
    CManager::MANAGER_CHARACTER,    CManager::MANAGER_TEAM,         CManager::MANAGER_RACE,
    CManager::MANAGER_COACH,        CManager::MANAGER_MATCH,        CManager::MANAGER_SPONSOR,
    CManager::MANAGER_STATISTICS,   CManager::MANAGER_RANKING,      CManager::MANAGER_MATCH_SIMULATOR,
    CManager::MANAGER_NAME_GENERATOR,
};

// Whether an object made for a manager place has that manager's class.
bool HasManagerClass(CManager::EManager manager, CManagerBase* object) {
    switch (manager) {
    case CManager::MANAGER_CHARACTER: return dynamic_cast<CManagerCharacter*>(object) != nullptr;
    case CManager::MANAGER_TEAM: return dynamic_cast<CManagerTeam*>(object) != nullptr;
    case CManager::MANAGER_CHAMPIONSHIP: return dynamic_cast<CManagerChampionship*>(object) != nullptr;
    case CManager::MANAGER_CAMPAIGN: return dynamic_cast<CManagerCampaign*>(object) != nullptr;
    case CManager::MANAGER_RULES: return dynamic_cast<CManagerRules*>(object) != nullptr;
    case CManager::MANAGER_RACE: return dynamic_cast<CManagerRace*>(object) != nullptr;
    case CManager::MANAGER_COACH: return dynamic_cast<CManagerCoach*>(object) != nullptr;
    case CManager::MANAGER_MATCH: return dynamic_cast<CManagerMatch*>(object) != nullptr;
    case CManager::MANAGER_SPONSOR: return dynamic_cast<CManagerSponsor*>(object) != nullptr;
    case CManager::MANAGER_STATISTICS: return dynamic_cast<CManagerStatistics*>(object) != nullptr;
    case CManager::MANAGER_RANKING: return dynamic_cast<CManagerRanking*>(object) != nullptr;
    case CManager::MANAGER_MATCH_SIMULATOR: return dynamic_cast<CMatchSimulator*>(object) != nullptr;
    case CManager::MANAGER_NAME_GENERATOR: return dynamic_cast<CNameGenerator*>(object) != nullptr;
    default: return false;
    }
}

} // namespace

SDK_IMPLEMENT_CLASS(KR::CManager, "CManager")

CManager::CManager(const CManagerServices& services) : m_services(services) {}

CManager::~CManager() { Release(); }

const CManager::EManager* CManager::GetCreationOrder() { return kCreationOrder; }

const char* CManager::GetNodeName(EManager manager) {
    return manager >= 0 && manager < MANAGER_COUNT ? kManagers[manager].m_szNode : "";
}

const char* CManager::GetManagerName(EManager manager) {
    return manager >= 0 && manager < MANAGER_COUNT ? kManagers[manager].m_szName : "";
}

std::unique_ptr<CManagerBase> CManager::CreateManager(EManager manager) {
    switch (manager) {
    case MANAGER_CHARACTER: return std::make_unique<CManagerCharacter>();
    case MANAGER_TEAM: return std::make_unique<CManagerTeam>();
    case MANAGER_CHAMPIONSHIP: return std::make_unique<CManagerChampionship>();
    case MANAGER_CAMPAIGN: return std::make_unique<CManagerCampaign>();
    case MANAGER_RULES: return std::make_unique<CManagerRules>();
    case MANAGER_RACE: return std::make_unique<CManagerRace>();
    case MANAGER_COACH: return std::make_unique<CManagerCoach>();
    case MANAGER_MATCH: return std::make_unique<CManagerMatch>();
    case MANAGER_SPONSOR: return std::make_unique<CManagerSponsor>();
    case MANAGER_STATISTICS: return std::make_unique<CManagerStatistics>();
    case MANAGER_RANKING: return std::make_unique<CManagerRanking>();
    case MANAGER_MATCH_SIMULATOR: return std::make_unique<CMatchSimulator>();
    case MANAGER_NAME_GENERATOR: return std::make_unique<CNameGenerator>();
    default: return nullptr;
    }
}

bool CManager::Init(const Sdk::CDataTree* node) {
    if (!node) return false;

    // The predefined players and teams get their names in the current language.
    CDatabase* main = m_services.m_pDatabaseSet ? m_services.m_pDatabaseSet->GetMain() : nullptr;
    const CLocalizeLanguage* language =
        m_services.m_pLocalize ? m_services.m_pLocalize->GetCurrentLanguage() : nullptr;
    if (main && language) {
        LocalizePlayerNames(main, language->GetName());
        LocalizeTeamNames(main, language->GetName());
    }

    // A second Init starts from no managers.
    Release();
    bool result = false;
    for (int i = 0; i < MANAGER_COUNT; ++i) {
        const EManager kind = kCreationOrder[i];
        std::unique_ptr<CManagerBase>& slot = m_apManagers[kind];
        slot = CreateManager(kind);
        if (!slot || !HasManagerClass(kind, slot.get())) {
            slot.reset();
            return false;
        }
        slot->SetServices(&m_services);
        // The championship's processes reach the other managers through the set.
        if (kind == MANAGER_CHAMPIONSHIP) GetManagerChampionship()->SetManagerSet(this);
        // The campaign runs its championships through the other managers.
        if (kind == MANAGER_CAMPAIGN) GetManagerCampaign()->SetManagerSet(this);
        // The simulator copies the character manager's casualty types at its
        // Init and plays its matches through the match and championship managers.
        if (kind == MANAGER_MATCH_SIMULATOR)
            GetMatchSimulator()->SetManagers(GetManagerCharacter(), GetManagerMatch(), GetManagerChampionship());
        result = slot->Init(node->FindChild(kManagers[kind].m_szNode));
        if (!result) return false;
        // The team lists follow the race manager's races.
        if (kind == MANAGER_RACE && GetManagerTeam()) GetManagerTeam()->SetManagerRace(GetManagerRace());
        // The race manager reads the character manager's level table.
        if (kind == MANAGER_RACE && GetManagerCharacter()) GetManagerRace()->SetManagerCharacter(GetManagerCharacter());
        // Generated players take their types and names from these two.
        if (kind == MANAGER_NAME_GENERATOR && GetManagerCharacter())
            GetManagerCharacter()->SetGenerationManagers(GetManagerRace(), GetNameGenerator());
        // Hiring goes through the character manager's player rows; a team
        // value refreshes the running championship's ranking row.
        if (kind == MANAGER_TEAM) {
            GetManagerTeam()->SetManagerCharacter(GetManagerCharacter());
            GetManagerTeam()->SetManagerChampionship(GetManagerChampionship());
        }
        // Statistics and standings rows are created only in the championship's
        // database; season 0 stands for its current season.
        if (kind == MANAGER_STATISTICS) GetManagerStatistics()->SetManagerChampionship(GetManagerChampionship());
        if (kind == MANAGER_RANKING) {
            GetManagerRanking()->SetManagerChampionship(GetManagerChampionship());
            if (GetManagerTeam()) GetManagerTeam()->SetManagerRanking(GetManagerRanking());
        }
        // Sponsor objectives read team rows and the championship's rules.
        if (kind == MANAGER_SPONSOR)
            GetManagerSponsor()->SetManagers(GetManagerTeam(), GetManagerChampionship());
        // The match set-up, statistics, report and integrity check read teams,
        // races and players through these.
        if (kind == MANAGER_MATCH)
            GetManagerMatch()->SetManagers(GetManagerTeam(), GetManagerRace(), GetManagerCharacter());
        if (kind == MANAGER_NAME_GENERATOR && GetManagerMatch()) GetManagerMatch()->SetNameGenerator(GetNameGenerator());
        // Contract durations follow the campaign's multiplier.
        if (kind == MANAGER_CHARACTER && GetManagerCampaign())
            GetManagerCharacter()->SetCampaignContractMultiplier(
                static_cast<float>(GetManagerCampaign()->GetContractDurationMultiplier()));
    }
    // The negotiation conditions read teams, standings and the championship.
    if (GetManagerCharacter())
        GetManagerCharacter()->SetNegotiationManagers(GetManagerTeam(), GetManagerRanking(), GetManagerChampionship());
    return result;
}

void CManager::Release() {
    for (std::unique_ptr<CManagerBase>& manager : m_apManagers) {
        if (!manager) continue;
        manager->Release();
        manager.reset();
    }
}

bool CManager::Update(float /*frameTime*/) { return true; }

bool CManager::Step(float frameTime) {
    if (CManagerChampionship* championship = GetManagerChampionship()) return championship->Step(frameTime);
    return true;
}

CManagerBase* CManager::GetManager(EManager manager) const {
    return manager >= 0 && manager < MANAGER_COUNT ? m_apManagers[manager].get() : nullptr;
}

// The stored object has the manager's class (checked when it was made).
#define KR_MANAGER_ACCESSOR(Accessor, Class, Place) \
    Class* CManager::Accessor() const { return static_cast<Class*>(m_apManagers[Place].get()); }

KR_MANAGER_ACCESSOR(GetManagerCharacter, CManagerCharacter, MANAGER_CHARACTER)
KR_MANAGER_ACCESSOR(GetManagerTeam, CManagerTeam, MANAGER_TEAM)
KR_MANAGER_ACCESSOR(GetManagerChampionship, CManagerChampionship, MANAGER_CHAMPIONSHIP)
KR_MANAGER_ACCESSOR(GetManagerCampaign, CManagerCampaign, MANAGER_CAMPAIGN)
KR_MANAGER_ACCESSOR(GetManagerRules, CManagerRules, MANAGER_RULES)
KR_MANAGER_ACCESSOR(GetManagerRace, CManagerRace, MANAGER_RACE)
KR_MANAGER_ACCESSOR(GetManagerCoach, CManagerCoach, MANAGER_COACH)
KR_MANAGER_ACCESSOR(GetManagerMatch, CManagerMatch, MANAGER_MATCH)
KR_MANAGER_ACCESSOR(GetManagerSponsor, CManagerSponsor, MANAGER_SPONSOR)
KR_MANAGER_ACCESSOR(GetManagerStatistics, CManagerStatistics, MANAGER_STATISTICS)
KR_MANAGER_ACCESSOR(GetManagerRanking, CManagerRanking, MANAGER_RANKING)
KR_MANAGER_ACCESSOR(GetMatchSimulator, CMatchSimulator, MANAGER_MATCH_SIMULATOR)
KR_MANAGER_ACCESSOR(GetNameGenerator, CNameGenerator, MANAGER_NAME_GENERATOR)

#undef KR_MANAGER_ACCESSOR

} // namespace KR
