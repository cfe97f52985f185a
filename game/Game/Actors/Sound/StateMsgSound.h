#pragma once
// State messages the sound actor turns into sounds (any state: play by name,
// change and stop the music; Menus state: the menus' own cues and pause).

#include <string>

#include "Sdk/App/StateMachine/StateMsg.h"

namespace KR {

// Plays the named sound group (a name of the sound actor's name table).
class CStateMsgSoundPlay : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgSoundPlay)
public:
    explicit CStateMsgSoundPlay(std::string name = std::string()) : m_strName(std::move(name)) {}
    ~CStateMsgSoundPlay() override;
    const std::string& GetName() const { return m_strName; }

private:
    std::string m_strName;
};

// Changes the running music to the named group.
class CStateMsgSoundChangeMusic : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CStateMsgSoundChangeMusic)
public:
    explicit CStateMsgSoundChangeMusic(std::string name = std::string()) : m_strName(std::move(name)) {}
    ~CStateMsgSoundChangeMusic() override;
    const std::string& GetName() const { return m_strName; }

private:
    std::string m_strName;
};

#define KR_DECLARE_SOUND_STATE_MSG(Name)  \
    class Name : public Sdk::CStateMsg {  \
        SDK_DECLARE_CLASS(Name)           \
    public:                               \
        Name() = default;                 \
        ~Name() override;                 \
    };

KR_DECLARE_SOUND_STATE_MSG(CStateMsgSoundStopMusic)
KR_DECLARE_SOUND_STATE_MSG(CStateMsgSoundPlaybackControlChanged)
KR_DECLARE_SOUND_STATE_MSG(CStateMsgSoundPause)
KR_DECLARE_SOUND_STATE_MSG(CStateMsgSoundResume)
KR_DECLARE_SOUND_STATE_MSG(CStateMsgMenusStartMatch)
KR_DECLARE_SOUND_STATE_MSG(CStateMsgMenusLevelUp)
KR_DECLARE_SOUND_STATE_MSG(CStateMsgMenusDiceRoll)
KR_DECLARE_SOUND_STATE_MSG(CStateMsgBuyCharacter)
KR_DECLARE_SOUND_STATE_MSG(CStateMsgBuyEquipment)

#undef KR_DECLARE_SOUND_STATE_MSG

} // namespace KR
