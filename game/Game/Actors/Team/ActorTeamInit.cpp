// The team's life: Init from the match team record (configuration keys,
// roster, wizard and cheerleaders), the intro line-up, the sound sets and
// Release.
#include <algorithm>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/DB/Schema.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/ActorCharacterInit.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Actors/Wizard/ActorWizard.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/MatchPlayerInit.h"

namespace KR {

namespace {
// Rosters are capped at this many characters.
constexpr size_t kTeamMaxRoster = 16;

CManagerMatch* TeamMatchManager() {
    const CGame* game = CGame::GetInstance();
    return game != nullptr && game->GetManager() != nullptr ? game->GetManager()->GetManagerMatch() : nullptr;
}

uint8_t TeamConfigByte(const Sdk::CDataTree* node, const char* key, uint8_t def) {
    return node != nullptr ? static_cast<uint8_t>(node->GetChildUInt(key, def)) : def;
}

int32_t TeamConfigMs(const Sdk::CDataTree* node, const char* key) {
    return node != nullptr ? static_cast<int32_t>(node->GetChildUInt(key, 0)) : 0;
}

std::string TeamNameForLog(std::string name) {
    std::replace(name.begin(), name.end(), '%', '?');
    return name;
}
} // namespace

bool CActorTeam::OnInit(const Sdk::CActorInit* init) {
    if (!CActor::OnInit(init)) return false;
    const auto* teamInit = Sdk::DynamicCast<const CActorTeamInit>(init);
    // A plain record gives a bare team that its builder fills itself (the
    // headless worlds of the tests and tools).
    if (teamInit == nullptr) return Sdk::IsKindOf<CActorTeamInit>(init) ? false : init != nullptr;
    const CMatchTeam* record = teamInit->m_pMatchTeam;
    if (record == nullptr) {
        SDK_ERROR("Team init without a match team record");
        return false;
    }
    const Sdk::CDataTree* config = teamInit->GetConfig();

    const CDBRow& row = record->m_team;
    m_iTeamId = row.GetInt(DBColumn_ID_0());
    m_strTeamName = row.GetValueAsString(DBColumn_strName_1());
    m_strAbbreviation = MakeShortName(m_strTeamName);
    std::replace(m_strAbbreviation.begin(), m_strAbbreviation.end(), '%', '?');
    m_iRaceId = record->m_iRaceId;
    m_iIndex = record->m_eTeam;
    m_pLoaderObject = teamInit->m_pLoaderObject;
    m_pPossessionTimer = std::make_unique<CPossessionTimer>(this);

    m_uMaxCharactersOnField = TeamConfigByte(config, "MaxNbCharacterOnField", 0);
    ClearDesignations();
    std::fill(std::begin(m_aiCoolDowns), std::end(m_aiCoolDowns), 0);
    std::fill(std::begin(m_aiCoolDownTimers), std::end(m_aiCoolDownTimers), 0);
    if (const Sdk::CDataTree* coolDown = config != nullptr ? config->FindChild("CoolDown") : nullptr) {
        const int32_t blitz = static_cast<int32_t>(coolDown->GetChildUInt("Blitz", 0) * 1000);
        for (size_t i = 0; i < 4; ++i) m_aiCoolDowns[i] = blitz;
        m_aiCoolDowns[4] = static_cast<int32_t>(coolDown->GetChildUInt("Foul", 0) * 1000);
        m_aiCoolDowns[5] = static_cast<int32_t>(coolDown->GetChildUInt("Pass", 0) * 1000);
        m_aiCoolDowns[6] = static_cast<int32_t>(coolDown->GetChildUInt("ActivePause", 0) * 1000);
    }
    std::copy(teamInit->m_afKitColour, teamInit->m_afKitColour + 3, m_afKitColour);
    m_uPreloadLimit = TeamConfigByte(config, "NbCharacterToPreload", 255);
    const CGame* game = CGame::GetInstance();
    const std::string platform = game != nullptr ? game->GetPlatformName() : std::string("Win32");
    m_uPreloadLimit = TeamConfigByte(config, ("NbCharacterToPreload/" + platform).c_str(), m_uPreloadLimit);
    m_uPreloadedCount = 0;

    // The roster: the match manager's, else the record's own.
    if (m_iIndex != 0 && m_iIndex != 1) {
        SDK_ERRORF("No roster for team %d", m_iIndex);
        return false;
    }
    const CManagerMatch* manager = TeamMatchManager();
    const CMatchTeam* roster = manager != nullptr ? manager->GetTeam(m_iIndex) : nullptr;
    if (roster == nullptr) roster = record;
    const size_t count = std::min(roster->m_vecPlayersInit.size(), kTeamMaxRoster);
    SDK_LOG_CURRENT().WriteLine(Sdk::StrFormat("Init team %d : id=%03d race=%02d name=%s", m_iIndex, m_iTeamId, m_iRaceId,
                                        TeamNameForLog(m_strTeamName).c_str()));
    Sdk::CDataTree* characterNode = config != nullptr ? const_cast<Sdk::CDataTree*>(config)->FindChild("Character") : nullptr;
    if (characterNode == nullptr) SDK_ERROR("Missing Character data");
    m_pCharacterNode = characterNode;

    bool ok = true;
    if (count > 0) {
        SDK_LOG_CURRENT().WriteLine(Sdk::StrFormat("Load roster (%d characters)", static_cast<int>(count)));
        m_characters.reserve(count);
        for (size_t i = 0; i < count && ok; ++i)
            ok = CreateCharacter(characterNode, roster->m_vecPlayersInit[i], m_afKitColour, false);
    }
    if (ok && !roster->m_vecExtraPlayersInit.empty()) {
        SDK_LOG_CURRENT().WriteLine(Sdk::StrFormat("Load extra roster (%d characters)",
                                            static_cast<int>(roster->m_vecExtraPlayersInit.size())));
        for (size_t i = 0; i < roster->m_vecExtraPlayersInit.size() && ok; ++i)
            ok = CreateCharacter(characterNode, roster->m_vecExtraPlayersInit[i], m_afKitColour, true);
    }
    if (!ok) return false;

    // The gauge starts empty (bound to the match's parameters); a team with
    // a wizard starts at the parameters' start value.
    m_publicBar.Init(m_iIndex);
    m_publicBar.SetDisabled(!record->m_bHasWizard);
    if (record->m_bHasWizard && m_publicBar.GetTotal() > 0.0f) m_publicBar.SetPoints(m_publicBar.GetInitialPoints());
    m_uTeamRerolls = static_cast<uint8_t>(row.GetInt(DBColumn_iRerolls_13()));
    m_uPopularity = static_cast<uint8_t>(row.GetInt(DBColumn_iPopularity_8()));
    m_uCheerleaders = static_cast<uint8_t>(row.GetInt(DBColumn_iCheerleaders_10()));
    m_uBalms = static_cast<uint8_t>(row.GetInt(DBColumn_iBalms_11()));
    m_uAssistantCoaches = static_cast<uint8_t>(row.GetInt(DBColumn_iAssistantCoaches_19()));
    m_uApothecaries = m_uApothecaryCount = record->m_uiNbApothecary;
    m_uBriberies = record->m_uiNbBriberyOfReferee;
    m_uSponsorCheerleaders = record->m_uiNbGrogmeisterBabe;
    m_bMasterChef = record->m_bHalflingMasterChef;
    m_bIgor = record->m_bIgor;
    m_iCheeringValue = -1;
    m_bRaiseTheDead = m_iRaceId == 10 || m_iRaceId == 17;
    const int d1 = RollDie(GetDieRange(6));
    const int d2 = RollDie(GetDieRange(6));
    m_iFans = (static_cast<int32_t>(m_uPopularity) + d1 + d2) * 1000;
    if (CGameVariables::GetInstance() != nullptr) {
        m_uCheerleaders = static_cast<uint8_t>(CGameVariables::GetInt("TeamsCheerleaders", m_uCheerleaders));
        m_uBalms = static_cast<uint8_t>(CGameVariables::GetInt("TeamsBalms", m_uBalms));
    }
    m_bActedThisTurn = false;
    ResetRerolls();
    // The wizard and the cheerleaders are the match scene's (no child actor
    // in this build): their zones stay empty.
    m_uActivePauses = TeamConfigByte(config, "NbActivePause", 0);
    m_uActivePausesUsed = 0;
    m_iArcadeDodgeDuration = TeamConfigMs(config, "ArcadeDodgeDuration");
    m_iArcadeDodgeDurationCarrier = TeamConfigMs(config, "ArcadeDodgeDurationBallCarrier");
    m_iArcadeInterceptDuration = TeamConfigMs(config, "ArcadeInterceptDuration");
    return true;
}

bool CActorTeam::CreateCharacter(Sdk::CDataTree* characterNode, const CMatchPlayer& entry, const float* colour,
                                 bool extra) {
    (void)colour;
    const bool preload = m_uPreloadLimit == 255 || m_uPreloadedCount != m_uPreloadLimit;
    const CGame* game = CGame::GetInstance();
    const std::string set = game != nullptr && game->IsPlatform(CGame::PLATFORM_XBOX) ? "Set01" : "Set02";
    const std::string suffix = set + "_" + (m_iIndex == 1 ? "Blue" : "Red");
    // An entry without its player row cannot become a character.
    if (entry.m_player.empty()) return false;
    const CActorMatch* match = CActorMatch::GetCurrent();
    CCell* startCell = match != nullptr ? match->GetCell(0, 0) : nullptr;
    const CManagerMatch* manager = TeamMatchManager();
    CActorCharacterInit init(characterNode, &entry, manager != nullptr ? manager->GetTeam(m_iIndex) : nullptr,
                             startCell, extra ? ZONE_NONE : ZONE_RESERVE, m_iTeamId, m_iIndex, preload);
    init.m_strKitSet = suffix;
    if (m_uPreloadLimit != 255 && m_uPreloadedCount != m_uPreloadLimit) ++m_uPreloadedCount;
    Sdk::CActorStore* store = GetStore();
    if (store == nullptr) return false;
    auto* character = static_cast<CActorCharacter*>(store->CreateActor(new CActorCharacter(), &init, this));
    if (character == nullptr) return false;
    AddCharacter(character, extra);
    return true;
}

CActor* CActorTeam::CreateWizard(const CActorInit& init) {
    Sdk::CActorStore* store = GetStore();
    if (store == nullptr) return nullptr;
    Sdk::CActor* created = store->CreateActor(new CActorWizard(), &init, this);
    return Sdk::DynamicCast<CActorWizard>(created);
}

CActor* CActorTeam::CreateCheerleaders(const CActorInit& init) {
    (void)init;
    return nullptr;
}

void CActorTeam::LineUpForIntro() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr) return;
    const CManagerMatch* manager = TeamMatchManager();
    // The leading character: the most experienced modelled one, else the
    // most valuable; the earlier one keeps a tie.
    CActorCharacter* leader = nullptr;
    int32_t best = 0;
    if (manager != nullptr) {
        for (CActorCharacter* c : m_characters) {
            if (c == nullptr || !c->HasModel()) continue;
            const CMatchPlayer* player = manager->FindPlayerByNumber(m_iIndex, c->GetNumber());
            const int32_t experience = player != nullptr ? player->m_player.GetInt(DBColumn_iExperience_18()) : 0;
            if (experience > best) {
                best = experience;
                leader = c;
            }
        }
    }
    if (leader == nullptr) {
        best = 0;
        for (CActorCharacter* c : m_characters) {
            if (c != nullptr && c->HasModel() && c->GetValue() > best) {
                best = c->GetValue();
                leader = c;
            }
        }
    }
    if (leader != nullptr) leader->PlaceOnCell(match->GetCell(7, m_iSide == 1 ? 12 : 13));
    const CGame* game = CGame::GetInstance();
    if (game != nullptr && game->IsPlatform(CGame::PLATFORM_PSP)) return;
    const int n = static_cast<int>(m_characters.size()) - 1;
    int column = (GetFieldCellCountX() - n) / 2;
    const uint8_t row = m_iSide == 1 ? 10 : 15;
    for (CActorCharacter* c : m_characters) {
        if (c == nullptr || c == leader || !c->HasModel()) continue;
        if (column == 7 && n % 2 == 0) ++column;
        if (column >= 0 && column < GetFieldCellCountX())
            c->PlaceOnCell(match->GetCell(static_cast<uint8_t>(column), row));
        ++column;
    }
}

bool CActorTeam::LoadCharacterSounds(const CActorInit* init) {
    const auto* teamInit = Sdk::DynamicCast<const CActorTeamInit>(init);
    return teamInit != nullptr && teamInit->m_pMatchTeam != nullptr;
}

bool CActorTeam::Release() {
    // The characters are released first (with the children), while they
    // can still reach their team.
    const bool released = CActor::Release();
    m_iIndex = -1;
    m_pPlayerTeam = nullptr;
    m_playerTeamId = Sdk::ID();
    m_ppZones = nullptr;
    ClearDesignations();
    m_pTimerCharacter = nullptr;
    std::fill(std::begin(m_aiCoolDowns), std::end(m_aiCoolDowns), 0);
    std::fill(std::begin(m_aiCoolDownTimers), std::end(m_aiCoolDownTimers), 0);
    m_iArcadeDodgeTimer = m_iArcadeInterceptTimer = 0;
    ClearRosters();
    for (std::vector<CActorCharacter*>& list : m_zoneLists) list.clear();
    m_pWizard = nullptr;
    m_pCheerleaders = nullptr;
    m_pPossessionTimer.reset();
    return released;
}

} // namespace KR
