#pragma once
// The kit's sound manager base (Sdk::CSoundManager): it owns the sound
// system and starts it from the "System" node of a configuration. Also the
// kit's abstract sound group and ticket, and the sound redirect.

#include <memory>
#include <string>

#include "Sdk/Common/NonCopyable.h"

namespace Sdk {

class CDataTree;
class CLog;
class CSound;
class CSoundSystem;

class CSoundManager : public CNonCopyable {
public:
    CSoundManager();
    virtual ~CSoundManager();

    // Creates the sound system and starts it from node's "System" settings.
    // False only for a null node; a system that did not start is kept (not
    // started) and logged: "Sound system is not started !" and its last result.
    virtual bool Init(const CDataTree* node);
    // Releases and deletes the sound system.
    virtual void Release();
    // Lets the sound system update; true.
    virtual bool Update(float frameTime);

    CSoundSystem* GetSoundSystem() const { return m_pSoundSystem.get(); }
    void SetLog(CLog* log) { m_pLog = log; }
    CLog* GetLog() const;

protected:
    std::unique_ptr<CSoundSystem> m_pSoundSystem;
    CLog* m_pLog = nullptr;
};

// A list of sounds (the game's groups derive from it).
class CSoundGroup {
public:
    virtual ~CSoundGroup() = default;
    virtual int GetCount() const = 0;
    // Null for an index outside the group or a sound not loaded.
    virtual CSound* GetSound(int index) const = 0;
};

// Chooses the next sound of a group.
class CSoundTicket {
public:
    virtual ~CSoundTicket() = default;
    // Index of the item to play, -1 for none.
    virtual int Next() = 0;
    virtual CSoundGroup* GetGroup() const = 0;
};

// Maps a sound name to the one to use; this one keeps every name.
class CSoundRedirect {
public:
    virtual ~CSoundRedirect() = default;
    virtual std::string Redirect(const std::string& name) const { return name; }
};

} // namespace Sdk
