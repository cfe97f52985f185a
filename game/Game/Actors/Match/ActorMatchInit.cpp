// The match actor's Init: the shared part (every common key and the owned
// objects) and the turn-based part ("TT" keys).
#include "game/Game/Actors/Match/ActorMatchInit.h"

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorMatchInit, "CActorMatchInit", &KR::CActorInit::GetClassDesc())

CActorMatchInit::~CActorMatchInit() = default;

bool CActorMatch::OnInit(const Sdk::CActorInit* init) { return CActor::OnInit(init); }

bool CActorMatch::InitCommon(const Sdk::CActorInit* init) { return CActor::OnInit(init); }

bool CActorMatch::InitFlow(const Sdk::CDataTree& /*matchNode*/) { return true; }

} // namespace KR
