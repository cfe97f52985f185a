#include "game/Game/Actors/Sound/StateMsgSound.h"

namespace KR {

#define KR_IMPLEMENT_SOUND_STATE_MSG(Name)                                              \
    SDK_IMPLEMENT_CLASS(KR::Name, #Name, &Sdk::CStateMsg::GetClassDesc())               \
    Name::~Name() = default;

KR_IMPLEMENT_SOUND_STATE_MSG(CStateMsgSoundPlay)
KR_IMPLEMENT_SOUND_STATE_MSG(CStateMsgSoundChangeMusic)
KR_IMPLEMENT_SOUND_STATE_MSG(CStateMsgSoundStopMusic)
KR_IMPLEMENT_SOUND_STATE_MSG(CStateMsgSoundPlaybackControlChanged)
KR_IMPLEMENT_SOUND_STATE_MSG(CStateMsgSoundPause)
KR_IMPLEMENT_SOUND_STATE_MSG(CStateMsgSoundResume)
KR_IMPLEMENT_SOUND_STATE_MSG(CStateMsgMenusStartMatch)
KR_IMPLEMENT_SOUND_STATE_MSG(CStateMsgMenusLevelUp)
KR_IMPLEMENT_SOUND_STATE_MSG(CStateMsgMenusDiceRoll)
KR_IMPLEMENT_SOUND_STATE_MSG(CStateMsgBuyCharacter)
KR_IMPLEMENT_SOUND_STATE_MSG(CStateMsgBuyEquipment)

#undef KR_IMPLEMENT_SOUND_STATE_MSG

} // namespace KR
