// The team's match side: codes, zone lists, rosters, re-rolls, designations,
// inducements, the wizard gauge and the turnover rule.
#include <algorithm>

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/MatchRulesMessages.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorTeamInit, "CActorTeamInit", &KR::CActorInit::GetClassDesc())

CActorTeamInit::CActorTeamInit(Sdk::CDataTree* config, const CMatchTeam* matchTeam, const float* kitColour,
                               void* loaderObject)
    : CActorInit(config), m_pMatchTeam(matchTeam), m_pLoaderObject(loaderObject) {
    if (kitColour != nullptr) std::copy(kitColour, kitColour + 3, m_afKitColour);
}

CActorTeamInit::~CActorTeamInit() = default;

void CPossessionTimer::Step(int32_t dt) {
    (void)dt;
}

namespace {
const std::vector<CActorCharacter*> kNoTeamCharacters;
}

bool CActorTeam::OnInit(const Sdk::CActorInit* init) {
    return CActor::OnInit(init);
}

bool CActorTeam::Update(int32_t dt) {
    if (!CActor::Update(dt)) return false;
    if (m_iArcadeDodgeTimer > 0) m_iArcadeDodgeTimer = std::max(0, m_iArcadeDodgeTimer - dt);
    return true;
}

bool CActorTeam::Release() {
    return CActor::Release();
}

std::string CActorTeam::MakeShortName(const std::string& rawName) {
    return rawName.substr(0, 3);
}

CZone* CActorTeam::GetZone(int32_t zone) const {
    if (m_ppZones == nullptr || zone < 0 || zone >= ZONE_COUNT) return nullptr;
    return m_ppZones[zone];
}

const std::vector<CActorCharacter*>& CActorTeam::GetZoneList(int32_t zone) const {
    if (zone < 0 || zone >= ZONE_COUNT) return kNoTeamCharacters;
    return m_zoneLists[zone];
}

const SZonePlace* CActorTeam::GetNextZoneSpot(int32_t zone) {
    CZone* object = GetZone(zone);
    return object != nullptr ? &object->NextPlace() : nullptr;
}

const SZonePlace* CActorTeam::GetCurrentZoneSpot(int32_t zone) {
    CZone* object = GetZone(zone);
    return object != nullptr ? &object->CurrentPlace() : nullptr;
}

void CActorTeam::RemoveCharacterFromZone(CActorCharacter* character, int32_t newZone, bool notify) {
    (void)notify;
    SetCharacterZone(character, newZone);
}

void CActorTeam::ClearRosters() {
    m_characters.clear();
    m_extraRoster.clear();
}

void CActorTeam::AddCharacter(CActorCharacter* character, bool extra) {
    std::vector<CActorCharacter*>& list = extra ? m_extraRoster : m_characters;
    list.push_back(character);
    if (character != nullptr)
        character->SetTeam(this, static_cast<uint8_t>(m_characters.size() + m_extraRoster.size() - 1));
}

bool CActorTeam::CreateCharacter(Sdk::CDataTree* characterNode, const CMatchPlayer& entry, const float* colour,
                                 bool extra) {
    (void)characterNode, (void)entry, (void)colour, (void)extra;
    return false;
}

CActor* CActorTeam::CreateWizard(const CActorInit& init) {
    (void)init;
    return nullptr;
}

CActor* CActorTeam::CreateCheerleaders(const CActorInit& init) {
    (void)init;
    return nullptr;
}

void CActorTeam::LineUpForIntro() {}

bool CActorTeam::LoadCharacterSounds(const CActorInit* init) {
    (void)init;
    return false;
}

void CActorTeam::GetKitColour(float colour[3]) const {
    std::copy(m_afKitColour, m_afKitColour + 3, colour);
}

void CActorTeam::ResetRerolls() { m_iReRolls = m_uTeamRerolls; }
void CActorTeam::AddRerolls(int32_t n) { m_iReRolls += n; }
void CActorTeam::UseReroll() { UseReRoll(); }
void CActorTeam::SetRerolls(int32_t n) { m_iReRolls = n; }

int32_t CActorTeam::CountRerollMarkedCharacters() const {
    return static_cast<int32_t>(std::count_if(m_characters.begin(), m_characters.end(), [](const CActorCharacter* c) {
        return c != nullptr && c->IsReRollMarked();
    }));
}

bool CActorTeam::HasBlitzerBlocked() const { return m_bBlitzerBlocked; }

bool CActorTeam::DesignateCharacter(CActorCharacter* character, size_t slot, size_t timer) {
    (void)timer;
    if (slot >= 5) return false;
    m_apSlots[slot] = character;
    return true;
}

bool CActorTeam::ToggleDesignation(CActorCharacter* character, size_t slot, size_t timer) {
    return DesignateCharacter(character, slot, timer);
}

bool CActorTeam::SetBlitzerTT(CActorCharacter* character, bool set) {
    if (set) m_apSlots[0] = character;
    return true;
}

bool CActorTeam::ToggleBlitzerTT(CActorCharacter* character) { return SetBlitzerTT(character, true); }
bool CActorTeam::ToggleBlitzer(CActorCharacter* character) { return ToggleDesignation(character, 2, 0); }
bool CActorTeam::ToggleDesignationSlot1(CActorCharacter* character) { return ToggleDesignation(character, 1, 3); }
bool CActorTeam::ToggleDesignationSlot3(CActorCharacter* character) { return ToggleDesignation(character, 3, 1); }
bool CActorTeam::ToggleDesignationSlot4(CActorCharacter* character) { return ToggleDesignation(character, 4, 2); }

void CActorTeam::ClearDesignations() {
    std::fill(std::begin(m_apSlots), std::end(m_apSlots), nullptr);
    m_bBlitzDeclared = false;
    m_bBlitzerBlocked = false;
}

void CActorTeam::StartArcadeIntercept(CActorCharacter* character) { SetTimerCharacter(character); }
void CActorTeam::StartArcadeDodge(CActorCharacter* character) { StartCarrierTimer(character); }

bool CActorTeam::UseBribe(CActorCharacter* character) {
    (void)character;
    if (m_uBriberies > 0) --m_uBriberies;
    return true;
}

int8_t CActorTeam::GetCheeringValue() {
    if (m_iCheeringValue < 0) m_iCheeringValue = 0;
    return m_iCheeringValue;
}

int32_t CActorTeam::GetAverageCharacterValue() const { return 0; }

bool CActorTeam::IsPublicBarFull() const {
    return m_publicBar.GetTotal() > 0.0f && m_publicBar.GetPoints() >= m_publicBar.GetTotal();
}

bool CActorTeam::CanCallWizard() const { return false; }

bool CActorTeam::CauseTurnOver(CCell* cell, int32_t reason) {
    (void)cell, (void)reason;
    return false;
}

bool CActorTeam::ApplyTurnOverTT(int32_t reason) {
    (void)reason;
    return false;
}

bool CActorTeam::ApplyTurnOverRT(CCell* cell) {
    (void)cell;
    return false;
}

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

void CActorTeam::OnCharacterKilled(CActorCharacter* character) { (void)character; }

bool CActorTeam::RaiseDeadCharacter(CActorCharacter* character) {
    (void)character;
    return false;
}

} // namespace KR
