// The team's match side: codes, zone lists, rosters, re-rolls, designations,
// inducements, the wizard gauge and the turnover rule.
#include <algorithm>
#include <cctype>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/StrFormat.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/MatchRulesMessages.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorTeamInit, "CActorTeamInit", &KR::CActorInit::GetClassDesc())

CActorTeamInit::CActorTeamInit(Sdk::CDataTree* config, const CMatchTeam* matchTeam, const float* kitColour,
                               void* loaderObject)
    : CActorInit(config), m_pMatchTeam(matchTeam), m_pLoaderObject(loaderObject) {
    if (kitColour != nullptr) std::copy(kitColour, kitColour + 3, m_afKitColour);
}

CActorTeamInit::~CActorTeamInit() = default;

void CPossessionTimer::Step(int32_t dt) {
    if (dt <= 0 || m_pTeam == nullptr) return;
    const CActorMatch* match = CActorMatch::GetCurrent();
    // Nothing counts while the teams are being placed.
    if (match == nullptr || match->IsInState(CStateMatchPlacement::GetClassDesc())) return;
    const uint32_t ms = static_cast<uint32_t>(dt);
    m_uPlayTime += ms;
    const CActorBall* ball = match->GetBall(true);
    const CActorCharacter* carrier = ball != nullptr ? ball->GetCarrier() : nullptr;
    if (carrier != nullptr && carrier->GetTeam() == m_pTeam) m_uPossessionTime += ms;
    const CCell* cell = ball != nullptr ? ball->GetCell() : nullptr;
    if (cell == nullptr) return;
    // Side 1 owns the rows below the halfway line.
    const bool lowerHalf = cell->GetY() < GetFieldCellCountY() / 2;
    if (lowerHalf == (m_pTeam->GetSide() == 1)) m_uOwnHalfTime += ms;
    else m_uOtherHalfTime += ms;
}

namespace {
const std::vector<CActorCharacter*> kNoTeamCharacters;

// The scenario hook that makes every blitz rule answer "allowed".
bool TeamBlitzLimitOff() {
    const CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr && game->IsScenarioHookActive(Scenario::HOOK_DISABLE_BLITZ_LIMIT);
}

void TeamUpdateRerollsPanel() {
    GetMatchRulesHost().PostToGuiActor(CStateMsgGuiMatchUpdateRerollsPanel(), true);
}

// Characters removed from a team name before its words are taken.
bool IsTeamNamePunctuation(char c) {
    switch (c) {
    case '.': case '-': case '_': case '[': case ']': case '{': case '}':
    case '(': case ')': case '<': case '>':
        return true;
    default:
        return false;
    }
}
} // namespace

std::string StripTeamNamePunctuation(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!IsTeamNamePunctuation(c)) out.push_back(c);
    return out;
}

std::vector<std::string> SplitTeamNameWords(const std::string& rawName) {
    std::string text = StripTeamNamePunctuation(rawName);
    for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  ")) text.erase(at, 1);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::replace(text.begin(), text.end(), ' ', ',');
    std::vector<std::string> words;
    if (!Sdk::ParseNestedList("(" + text + ")", words)) words.clear();
    words.erase(std::remove(words.begin(), words.end(), std::string()), words.end());
    std::stable_sort(words.begin(), words.end(), CompareLongerName);
    return words;
}

bool CompareLongerName(const std::string& a, const std::string& b) { return a.size() > b.size(); }

std::string CActorTeam::MakeShortName(const std::string& rawName) {
    if (rawName.empty()) return {};
    const std::vector<std::string> words = SplitTeamNameWords(rawName);
    if (words.empty()) return {};
    std::string shortName;
    if (words.front().size() < 3) {
        std::string packed = StripTeamNamePunctuation(rawName);
        packed.erase(std::remove(packed.begin(), packed.end(), ' '), packed.end());
        shortName = packed.substr(0, 3);
    } else {
        shortName = words.front().substr(0, 3);
    }
    for (char& c : shortName)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return shortName;
}

bool CActorTeam::Update(int32_t dt) {
    if (!CActor::Update(dt)) return false;
    if (m_iArcadeDodgeTimer > 0) m_iArcadeDodgeTimer = std::max(0, m_iArcadeDodgeTimer - dt);
    return true;
}

void CActorTeam::SetSide(int side) {
    m_iSide = side;
}

CZone* CActorTeam::GetZone(int32_t zone) const {
    if (m_ppZones == nullptr || zone < 0 || zone >= ZONE_COUNT) return nullptr;
    return m_ppZones[zone];
}

void CActorTeam::SyncZoneLists() const {
    // A character whose zone was set without the team (a scenario, a state
    // of the character) is refiled here, so that each character sits in the
    // one list its zone names.
    for (int32_t zone = 0; zone < ZONE_COUNT; ++zone) {
        std::vector<CActorCharacter*>& list = m_zoneLists[zone];
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const CActorCharacter* c) {
                                      return c == nullptr || c->GetTeam() != this || c->GetZone() != zone;
                                  }),
                   list.end());
    }
    auto refile = [&](const std::vector<CActorCharacter*>& roster) {
        for (CActorCharacter* c : roster) {
            if (c == nullptr || c->GetTeam() != this || c->GetZone() < 0 || c->GetZone() >= ZONE_COUNT) continue;
            std::vector<CActorCharacter*>& list = m_zoneLists[c->GetZone()];
            if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
        }
    };
    refile(m_characters);
    refile(m_extraRoster);
}

const std::vector<CActorCharacter*>& CActorTeam::GetZoneList(int32_t zone) const {
    if (zone < 0 || zone >= ZONE_COUNT) return kNoTeamCharacters;
    SyncZoneLists();
    return m_zoneLists[zone];
}

const SZonePlace* CActorTeam::GetNextZoneSpot(int32_t zone) {
    if (zone == ZONE_NONE) {
        SDK_ERROR("Can't get characters with undefined zone");
        return nullptr;
    }
    CZone* object = GetZone(zone);
    return object != nullptr ? &object->NextPlace() : nullptr;
}

const SZonePlace* CActorTeam::GetCurrentZoneSpot(int32_t zone) {
    if (zone == ZONE_NONE) {
        SDK_ERROR("Can't get characters with undefined zone");
        return nullptr;
    }
    CZone* object = GetZone(zone);
    return object != nullptr ? &object->CurrentPlace() : nullptr;
}

void CActorTeam::RemoveCharacterFromZone(CActorCharacter* character, int32_t newZone, bool notify) {
    if (character == nullptr) return;
    if (newZone < ZONE_NONE || newZone >= ZONE_COUNT) newZone = ZONE_NONE;
    SyncZoneLists();
    const int32_t oldZone = character->GetZone();
    // Out of every list (one at most once the lists are in step).
    for (std::vector<CActorCharacter*>& list : m_zoneLists) {
        auto found = std::find(list.begin(), list.end(), character);
        if (found != list.end()) list.erase(found);
    }
    character->SetReRollMarked(false);
    character->SetZone(newZone);
    if (newZone != ZONE_FIELD && character->GetCell() != nullptr) {
        character->SetOccupiedCell(nullptr);
        character->SetCell(nullptr);
    }
    if (newZone != ZONE_NONE && character->GetTeam() == this) m_zoneLists[newZone].push_back(character);
    if (notify && oldZone == ZONE_FIELD && newZone != oldZone) {
        CStateMsgCharacterOutOfField message;
        message.SetCharacter(character);
        GetMatchRulesHost().PostToGameActor(message, true);
    }
}

void CActorTeam::SetCharacterZone(CActorCharacter* character, int32_t zone) {
    RemoveCharacterFromZone(character, zone, false);
}

void CActorTeam::ClearRosters() {
    m_characters.clear();
    m_extraRoster.clear();
}

void CActorTeam::AddCharacter(CActorCharacter* character, bool extra) {
    std::vector<CActorCharacter*>& list = extra ? m_extraRoster : m_characters;
    list.push_back(character);
    if (character == nullptr) return;
    character->SetTeam(this, static_cast<uint8_t>(m_characters.size() + m_extraRoster.size() - 1));
    const int32_t zone = character->GetZone();
    if (zone >= 0 && zone < ZONE_COUNT) m_zoneLists[zone].push_back(character);
}

void CActorTeam::GetKitColour(float colour[3]) const {
    const CGame* game = CGame::GetInstance();
    const bool away = m_iIndex == 1;
    if (game != nullptr && game->IsPlatform(CGame::PLATFORM_XBOX)) {
        colour[0] = away ? 0.0f : 0.55f;
        colour[1] = away ? 0.32f : 0.0f;
        colour[2] = away ? 0.56f : 0.0f;
        return;
    }
    if (game != nullptr && game->IsPlatform(CGame::PLATFORM_PSP)) {
        const uint8_t bytes[2][3] = {{181, 30, 17}, {43, 98, 180}};
        for (int i = 0; i < 3; ++i) colour[i] = static_cast<float>(bytes[away ? 1 : 0][i]) / 255.0f;
        return;
    }
    std::copy(m_afKitColour, m_afKitColour + 3, colour);
}

// ---------------------------------------------------------------- re-rolls

void CActorTeam::ResetRerolls() {
    m_iReRolls = m_uTeamRerolls;
    for (CActorCharacter* character : m_characters)
        if (character != nullptr) character->SetReRollMarked(false);
    TeamUpdateRerollsPanel();
}

void CActorTeam::AddRerolls(int32_t n) {
    m_iReRolls = static_cast<uint8_t>(m_iReRolls + n);
    TeamUpdateRerollsPanel();
}

void CActorTeam::UseReroll() {
    m_iReRolls = static_cast<uint8_t>(m_iReRolls - 1);
    TeamUpdateRerollsPanel();
}

void CActorTeam::SetRerolls(int32_t n) {
    m_iReRolls = static_cast<uint8_t>(n);
    TeamUpdateRerollsPanel();
}

int32_t CActorTeam::CountRerollMarkedCharacters() const {
    return static_cast<int32_t>(std::count_if(m_characters.begin(), m_characters.end(), [](const CActorCharacter* c) {
        return c != nullptr && c->IsReRollMarked();
    }));
}

// ---------------------------------------------------------------- designations

bool CActorTeam::DesignateCharacter(CActorCharacter* character, size_t slot, size_t timer) {
    if (slot >= kDesignationSlots) return false;
    if (character == nullptr) {
        m_apSlots[slot] = nullptr;
        return true;
    }
    if (character->GetTeam() != this) return false;
    if (timer < kCoolDownCount && m_aiCoolDownTimers[timer] > 0) return false;
    if (timer < kCoolDownCount) m_aiCoolDownTimers[timer] = m_aiCoolDowns[timer];
    character->SetEffectForced(1);
    m_apSlots[slot] = character;
    // A designated character breaks off a fight in progress.
    if (Sdk::IsKindOf<CStateCharacterFightAction>(character->GetCurrentState())) character->PopState();
    return true;
}

bool CActorTeam::ToggleDesignation(CActorCharacter* character, size_t slot, size_t timer) {
    if (character == nullptr || slot >= kDesignationSlots) return false;
    if (CActorCharacter* held = m_apSlots[slot]) {
        if (timer < kCoolDownCount && m_aiCoolDownTimers[timer] > 0) return false;
        m_apSlots[slot] = nullptr;
        if (held == character) return true;
    }
    return DesignateCharacter(character, slot, timer);
}

bool CActorTeam::SetBlitzerTT(CActorCharacter* character, bool set) {
    if (character == nullptr) {
        m_apSlots[0] = nullptr;
        return true;
    }
    if (!set) {
        if (m_apSlots[0] == character && character->CanBlitz()) m_apSlots[0] = nullptr;
        return true;
    }
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr || !match->IsTurnBased()) return false;
    if (character->GetTeam() != this || match->GetActiveTeam() != this) return false;
    if (!character->CanBlitz()) return false;
    m_apSlots[0] = character;
    character->SetEffectForced(1);
    return true;
}

bool CActorTeam::ToggleBlitzerTT(CActorCharacter* character) {
    if (character == nullptr) return false;
    if (CActorCharacter* held = m_apSlots[0]) {
        if (!character->CanBlitz()) return false;
        if (held == character) {
            character->ClearPath();
            m_apSlots[0] = nullptr;
            return true;
        }
        m_apSlots[0] = nullptr;
    }
    return SetBlitzerTT(character, true);
}

bool CActorTeam::ToggleBlitzer(CActorCharacter* character) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && match->IsRealTime()) return ToggleDesignation(character, 2, 0);
    return ToggleBlitzerTT(character);
}

bool CActorTeam::ToggleDesignationSlot1(CActorCharacter* character) { return ToggleDesignation(character, 1, 3); }
bool CActorTeam::ToggleDesignationSlot3(CActorCharacter* character) { return ToggleDesignation(character, 3, 1); }
bool CActorTeam::ToggleDesignationSlot4(CActorCharacter* character) { return ToggleDesignation(character, 4, 2); }

void CActorTeam::ClearDesignations() {
    std::fill(std::begin(m_apSlots), std::end(m_apSlots), nullptr);
    m_pBlitzDeclarer = nullptr;
    m_bBlitzDeclared = false;
    m_bBlitzerBlocked = false;
}

void CActorTeam::StartArcadeIntercept(CActorCharacter* character) { SetTimerCharacter(character); }
void CActorTeam::StartArcadeDodge(CActorCharacter* character) { StartCarrierTimer(character); }

// ---------------------------------------------------------------- inducements

bool CActorTeam::UseBribe(CActorCharacter* character) {
    m_uBriberies = static_cast<uint8_t>(m_uBriberies - 1);
    if (character == nullptr) return true;
    CTextArgs args{{"TEAM", GetDisplayName()},
                   {"NBBRIBERYREMAINING", Sdk::StrFormat("%d", static_cast<int>(m_uBriberies))},
                   {"CHARA", character->GetName()},
                   {"IDCHARA", character->GetNumberText()}};
    bool works = true;
    if (GetRulesVersion() > Sdk::CVersion(1, 1, 3, 3)) {
        const int roll = RollDie(GetDieRange(6));
        works = roll >= 2;
        args.emplace_back("DICE", Sdk::StrFormat("%d", roll));
        args.emplace_back("RESULT", CDiceLinks::GetText(works ? 102239 : 102240));
    }
    CDiceLinks::AddMatchLogEntry(8, 557, args, 0);
    return works;
}

int8_t CActorTeam::GetCheeringValue() {
    if (m_iCheeringValue >= 0) return m_iCheeringValue;
    const CActorGame* game = CActorGame::GetCurrent();
    const CActorTeam* opponent = game != nullptr ? game->GetTeam(m_iIndex == 0 ? 1 : 0) : nullptr;
    const int32_t other = opponent != nullptr ? opponent->GetFans() : 0;
    int value = 0;
    if (m_iFans > other) value = m_iFans >= 2 * other ? 2 : 1;
    for (const CActorCharacter* c : GetZoneList(ZONE_FIELD))
        if (c != nullptr && c->CanUseSkill(85, true)) ++value;
    m_iCheeringValue = static_cast<int8_t>(std::min(value, 127));
    return m_iCheeringValue;
}

int32_t CActorTeam::GetAverageCharacterValue() const {
    if (m_characters.empty()) return 0;
    int64_t sum = 0;
    for (const CActorCharacter* c : m_characters)
        if (c != nullptr) sum += c->GetValue();
    return static_cast<int32_t>(sum / static_cast<int64_t>(m_characters.size()));
}

bool CActorTeam::IsPublicBarFull() const {
    return m_publicBar.GetTotal() > 0.0f && m_publicBar.GetPoints() >= m_publicBar.GetTotal();
}

bool CActorTeam::CanCallWizard() const {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr || !match->IsTurnBased()) return false;
    const bool full = IsPublicBarFull();
    if (!(GetRulesVersion() > Sdk::CVersion(2, 0, 1, 2))) return full;
    if (!full) return false;
    if (match->GetActiveTeam() == this) {
        if (m_bActedThisTurn) return false;
        return match->IsInState(CStateMatchSelectTT::GetClassDesc());
    }
    return match->IsInState(CStateMatchOpponentTurnWizardTT::GetClassDesc());
}

// ---------------------------------------------------------------- turnovers

int32_t CActorTeam::GetTurnoverReasonTextId(int32_t reason) {
    switch (reason) {
    case 0: return 264;
    case 1: return 265;
    case 2: return 266;
    case 4: return 267;
    case 5: return 268;
    case 7: return 269;
    case 8: return 102833;
    default: return 0;
    }
}

// ---------------------------------------------------------------- raise the dead

void CActorTeam::OnCharacterKilled(CActorCharacter* character) {
    if (!m_bRaiseTheDead) return;
    const bool newer = GetRulesVersion() > Sdk::CVersion(2, 0, 0, 6);
    if (character != nullptr && character->GetTeam() != this && character->GetTeam() != nullptr &&
        character->GetStatus()->GetStatus() == STATUS_DEAD && !character->CanUseSkill(19, false) &&
        !character->CanUseSkill(59, false) && ValueToTenScale(character->GetCharacteristics().GetTotalST()) <= 4) {
        RaiseDeadCharacter(character);
        if (newer) {
            character->GetStatus()->m_bRaised = true;
            m_bRaiseTheDead = false;
        }
    }
    if (!newer) m_bRaiseTheDead = false;
}

bool CActorTeam::RaiseDeadCharacter(CActorCharacter* character) {
    if (character == nullptr || character->GetTeam() == this || m_extraRoster.empty()) return false;
    CActorCharacter* raised = m_extraRoster.back();
    if (raised == nullptr) return false;
    m_extraRoster.pop_back();
    raised->SetNumber(static_cast<uint8_t>(m_characters.size()));
    raised->GetCharacteristics().m_strName = character->GetName();
    m_characters.push_back(raised);
    RemoveCharacterFromZone(raised, ZONE_RESERVE, false);
    if (const SZonePlace* spot = GetNextZoneSpot(ZONE_RESERVE)) raised->SetPosition2D(spot->x, spot->y);
    GetMatchRulesHost().PlayEffect(45, *character);
    return true;
}

} // namespace KR
