#pragma once
// KR::CSoundManager: the game's sound manager, and the silent manager that
// stands in when sound cannot or must not run (SoundManagerDummy.h).
//
// The "Sound" game system constructs a KR::CSoundManager and calls Init with
// the configuration node "Sound"; when Init returns false it calls Release,
// deletes the manager and keeps a KR::CSoundManagerDummy instead (without
// calling its Init). Every sound user goes through this interface, so it
// needs no test for whether sound is running.
//
// Not done yet: there is no sound device. Init checks what it can of the
// configuration and then always fails ("no sound device"), so the game runs
// with the silent manager. Tickets, sound groups, play threads, 3D listener
// and volumes come with the sound device.

#include <cstdint>
#include <string>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"

namespace Sdk {
class CActor;
class CDataTree;
class CLog;
} // namespace Sdk

namespace KR {

// A request to play a sound of a group (made by CreateTicket).
class CSoundTicket;

class CSoundManager : public Sdk::CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CSoundManager)
public:
    // Channel-group types of the volume settings.
    enum EGroupType : int { GROUP_FX = 0, GROUP_MUSIC = 1, GROUP_COMMENTS = 2 };

    CSoundManager();
    virtual ~CSoundManager();

    // False when the game variable "SoundDisable" is true, for a null node,
    // for a node without a "Sounds" descendant (warning "Invalid sound
    // configuration file !"), and when the sound system cannot start (always
    // in this build).
    virtual bool Init(const Sdk::CDataTree* node);
    virtual void Release();
    virtual bool Update(float frameTime);

    virtual CSoundTicket* CreateTicket(const std::string& group);
    virtual void DeleteTicket(CSoundTicket* ticket);
    // A null ticket is refused (false).
    virtual bool Play(CSoundTicket* ticket);
    virtual bool PlayAt(CSoundTicket* ticket, const float position[3]);
    virtual bool PlayOn(CSoundTicket* ticket, Sdk::CActor* actor);
    virtual bool Stop(CSoundTicket* ticket);
    virtual bool StopNow(CSoundTicket* ticket);
    virtual bool LoadSounds(const Sdk::CDataTree* node);
    virtual bool UnloadSounds(const Sdk::CDataTree* node);
    virtual bool IsFading() const;
    virtual bool SetGroupVolume(int groupType, float volume);
    virtual float GetGroupVolume(int groupType) const;
    virtual void SetListener(const float position[3], const float forward[3]);

    // Whether a sound system runs behind the manager.
    bool HasSoundSystem() const { return m_bSoundSystem; }
    void SetLog(Sdk::CLog* log) { m_pLog = log; }
    Sdk::CLog* GetLog() const;

protected:
    bool m_bSoundSystem = false;
    Sdk::CLog* m_pLog = nullptr;
};

} // namespace KR
