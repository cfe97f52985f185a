#pragma once
// KR::CManager: the owner of the game's thirteen data managers, the services
// through which menus, the game flow and the match read and change the game
// data. The "Manager" game system creates one, initialises it with the
// configuration node "Manager", steps it every frame and releases it.
//
// Init creates and initialises the managers in the order Rules,
// Championship, Campaign, Character, Team, Race, Coach, Match, Sponsor,
// Statistics, Ranking, MatchSimulator, NameGenerator, each with the child of
// the node named in its entry ("Rule", ..., the match simulator shares
// "Match"), and stops at the first failure: the managers made so far (the
// failing one included) stay, the later ones are not made. Release releases
// and deletes the existing ones in member order, which begins with
// Character. The destructor releases what Release has not.
//
// Each accessor returns the manager or null (before Init, after Release, and
// for every manager after a failing one).

#include <memory>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CManagerCharacter;
class CManagerTeam;
class CManagerChampionship;
class CManagerCampaign;
class CManagerRules;
class CManagerRace;
class CManagerCoach;
class CManagerMatch;
class CManagerSponsor;
class CManagerStatistics;
class CManagerRanking;
class CMatchSimulator;
class CNameGenerator;

class CManager : public Sdk::CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CManager)
public:
    // The managers in member order (the order of Release).
    enum EManager {
        MANAGER_CHARACTER,
        MANAGER_TEAM,
        MANAGER_CHAMPIONSHIP,
        MANAGER_CAMPAIGN,
        MANAGER_RULES,
        MANAGER_RACE,
        MANAGER_COACH,
        MANAGER_MATCH,
        MANAGER_SPONSOR,
        MANAGER_STATISTICS,
        MANAGER_RANKING,
        MANAGER_MATCH_SIMULATOR,
        MANAGER_NAME_GENERATOR,
        MANAGER_COUNT
    };

    explicit CManager(const CManagerServices& services = CManagerServices());
    virtual ~CManager();

    // Rewrites the predefined player and team names of the main database in
    // the current language, then creates and initialises the managers (see
    // above). False for a null node or at the first manager that fails.
    virtual bool Init(const Sdk::CDataTree* node);
    virtual void Release();
    // Nothing to do; true.
    virtual bool Update(float frameTime);
    // The championship manager's Step when it exists; true otherwise.
    virtual bool Step(float frameTime);

    CManagerCharacter* GetManagerCharacter() const;
    CManagerTeam* GetManagerTeam() const;
    CManagerChampionship* GetManagerChampionship() const;
    CManagerCampaign* GetManagerCampaign() const;
    CManagerRules* GetManagerRules() const;
    CManagerRace* GetManagerRace() const;
    CManagerCoach* GetManagerCoach() const;
    CManagerMatch* GetManagerMatch() const;
    CManagerSponsor* GetManagerSponsor() const;
    CManagerStatistics* GetManagerStatistics() const;
    CManagerRanking* GetManagerRanking() const;
    CMatchSimulator* GetMatchSimulator() const;
    CNameGenerator* GetNameGenerator() const;

    // The manager at its member place, or null.
    CManagerBase* GetManager(EManager manager) const;

    const CManagerServices& GetServices() const { return m_services; }

    // The creation order, and the configuration node of each manager.
    static const EManager* GetCreationOrder();  // MANAGER_COUNT entries
    static const char* GetNodeName(EManager manager);
    static const char* GetManagerName(EManager manager);

protected:
    // Makes the manager of that kind: an object of the manager's class or of
    // a class derived from it (anything else fails Init).
    virtual std::unique_ptr<CManagerBase> CreateManager(EManager manager);

private:
    CManagerServices m_services;
    std::unique_ptr<CManagerBase> m_apManagers[MANAGER_COUNT];
};

} // namespace KR
