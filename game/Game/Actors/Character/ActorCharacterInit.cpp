// The character's initialisation, its model's loading and unloading, and its
// release.

#include "game/Game/Actors/Character/ActorCharacter.h"

#include "game/Game/Match/Cell.h"
#include "game/Game/Match/Characteristics.h"
#include "game/Game/Match/GoingForIt.h"
#include "game/Game/Match/Skills.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/ThrownObject.h"
#include "game/Manager/MatchPlayerInit.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorCharacterInit, "CActorCharacterInit", &KR::CActorInit::GetClassDesc())

CActorCharacterInit::CActorCharacterInit(Sdk::CDataTree* config, const CMatchPlayer* player,
                                         const CMatchTeam* teamData, CCell* startCell, int32_t initialZone,
                                         int32_t teamId, int32_t teamIndex, bool loadModel)
    : CActorInit(config), m_pPlayer(player), m_pTeamData(teamData), m_pStartCell(startCell),
      m_iInitialZone(initialZone), m_iTeamId(teamId), m_iTeamIndex(teamIndex), m_bLoadModel(loadModel) {
    m_strKitSet = std::string(kKitSetPrefix) + "_" + (teamIndex == 0 ? "Red" : "Blue");
}

CActorCharacterInit::~CActorCharacterInit() = default;

bool CActorCharacter::OnInit(const Sdk::CActorInit* init) {
    if (!CActor::OnInit(init)) return false;
    const auto* record = Sdk::DynamicCast<CActorCharacterInit>(init);
    // A character built from a plain actor record (no player) stays bare:
    // its team, cell, status and skills are set by whoever built it.
    if (record == nullptr) return true;
    if (record->m_pPlayer == nullptr) return false;
    std::string loadText = "Loaded:";
    return InitComponents(*record, loadText);
}

bool CActorCharacter::InitComponents(const CActorCharacterInit& init, std::string& /*loadText*/) {
    m_pMatchPlayer = init.m_pPlayer;
    m_pCell = init.m_pStartCell;
    m_pNextPathCell = m_pDestinationCell = m_pWaypointCell = init.m_pStartCell;
    m_iZone = init.m_iInitialZone;
    m_strKitSet = init.m_strKitSet;
    m_status = CCharacterStatus();
    m_status.SetStatus(STATUS_OK);
    return true;
}

bool CActorCharacter::Load3D(int32_t /*teamIndex*/, const CMatchPlayer* /*player*/, bool /*attachToScene*/,
                             std::string* /*loadText*/) {
    return false;
}

void CActorCharacter::Unload3D(bool /*full*/) {}

void CActorCharacter::ReleaseComponents() {
    if (m_bOwnsSkills) delete m_pSkills;
    m_pSkills = nullptr;
    m_bOwnsSkills = false;
    delete m_pCharacteristics;
    m_pCharacteristics = nullptr;
    delete m_pGoingForIt;
    m_pGoingForIt = nullptr;
    delete m_pInterpolated;
    m_pInterpolated = nullptr;
    m_pStatistics.reset();
    m_pRealTimeData.reset();
}

bool CActorCharacter::Release() {
    if (m_pCell != nullptr && m_pCell->GetOccupant() == this) m_pCell->ClearOccupant();
    ReleaseComponents();
    return CActor::Release();
}

void CActorCharacter::ResetFields() {}

} // namespace KR
