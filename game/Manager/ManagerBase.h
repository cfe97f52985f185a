#pragma once
// What the data managers share: the services of the game they work with
// (KR::CManagerServices) and the common base of the thirteen managers
// (KR::CManagerBase).
//
// The managers reach the game's databases, text service, log and random
// source through the services record that their owner (KR::CManager) gives
// them; what they need of the game object itself (actors, console, message
// boxes, saves, debug mode) goes through a KR::CManagerGameLink, whose
// default answers are "nothing there".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Sdk {
class CDataTree;
class CFileSystem;
class CLog;
class CRandom;
class CRandomGenerator;
class CStateMsg;
}

namespace KR {

class CCharacterMatchStatistics;
class CDatabaseSet;
class CLocalize;
class CSaves;
class IMatchCharacter;

// One character of a team actor of the running match, as the match manager
// reads it at the end of the match (statistics collection, premature end).
struct CMatchCharacterState {
    IMatchCharacter* m_pCharacter = nullptr;              // the character actor, or null
    uint8_t m_uNumber = 0;                                // shirt number
    CCharacterMatchStatistics* m_pStatistics = nullptr;   // its statistics of the match, or null
    int32_t m_iStatus = 0;                                // status kind (KR::ECharacterStatus)
    int8_t m_aiCasualties[2] = {0, 0};                    // casualty type IDs (0: none)
    bool m_bRaised = false;                               // raised for the opposing side when killed
};

// The figures of a team actor of the running match (percentages truncated,
// 0 when nothing was counted).
struct CMatchTeamActorFigures {
    uint32_t m_uSpectators = 0;
    int32_t m_iBallPossession = 0;
    int32_t m_iOccupationOwn = 0;
    int32_t m_iOccupationTheir = 0;
};

// The inducement panel of the desktop pre-match inducements screen: the money
// expended on the panel and the amount last set by a script.
class CPreMatchInducementPanel {
public:
    virtual ~CPreMatchInducementPanel() = default;
    // Shows the panel's texts again (money expended, treasury, petty cash left).
    virtual void Refresh() {}

    int32_t m_iExpended = 0;
    int32_t m_iSetAmount = 0;
};

// The game object as the managers see it.
class CManagerGameLink {
public:
    virtual ~CManagerGameLink() = default;

    // The game runs in debug mode (debug-only console commands).
    virtual bool IsDebug() const { return false; }
    // Delivers a state message to the game actor, which hands it to the whole actor tree.
    virtual void SendToGameActor(Sdk::CStateMsg& /*message*/) {}
    // The game actor holds a match actor.
    virtual bool HasMatchActor() const { return false; }
    // A story of the storyline is being played.
    virtual bool IsStoryPlaying() const { return false; }
    // The running story's name and context, as a saved game records them
    // (false without a story).
    virtual bool GetStoryInfo(std::string& /*name*/, std::string& /*context*/) const { return false; }
    // A variable of the running story (empty when unset or without a story).
    virtual std::string GetStoryVariable(const std::string& /*name*/) const { return std::string(); }
    // The story being played lists the team.
    virtual bool IsStoryTeam(int32_t /*teamId*/) const { return false; }
    // Sets the match actor's conceding side (the side that loses by concession).
    virtual void SetConcedingSide(int /*side*/) {}
    // Tells the GUI actor that the match is being left.
    virtual void SetLeavingMatch() {}
    // The inducement panel of the GUI's current state when that state is the
    // pre-match inducements screen ("CStateGuiMenuPreMatchViciousMoves" or a
    // screen derived from it); null otherwise or when the screen has no panel.
    virtual CPreMatchInducementPanel* GetPreMatchInducementPanel() { return nullptr; }
    // Writes a line to the console.
    virtual void WriteConsole(const std::string& /*text*/) {}
    // Shows a text in an OK message box.
    virtual void ShowMessage(const std::string& /*text*/) {}
    // Posts a line to the in-game log of the GUI actor (category: the kind of line).
    virtual void PostGameLogMessage(const std::string& /*text*/, int /*category*/) {}
    // Shows a text floating above a match character (kind: the text's style).
    virtual void ShowCharacterFloatingText(IMatchCharacter& /*character*/, const std::string& /*text*/,
                                           int /*kind*/, float /*height*/) {}

    // ---- the match actors, read by the match manager (side 0 home, 1 away)
    // The game actor holds the team actor of the side.
    virtual bool HasTeamActor(int /*side*/) const { return false; }
    // The team actor's raw name (empty without one).
    virtual std::string GetTeamActorRawName(int /*side*/) const { return std::string(); }
    // The team actor's score; setting it without a team actor does nothing.
    virtual uint8_t GetTeamActorScore(int /*side*/) const { return 0; }
    virtual void SetTeamActorScore(int /*side*/, uint8_t /*score*/) {}
    // Spectators, ball possession and pitch occupation of the team actor.
    virtual CMatchTeamActorFigures GetTeamActorFigures(int /*side*/) const { return CMatchTeamActorFigures(); }
    // The team actor's characters, in its own order; false past the last one.
    virtual size_t GetTeamActorCharacterCount(int /*side*/) const { return 0; }
    virtual bool GetTeamActorCharacter(int /*side*/, size_t /*index*/, CMatchCharacterState& /*state*/) const {
        return false;
    }
    // The replay manager's mode (0: no replay is being recorded or played).
    virtual int GetReplayMode() const { return 0; }
    // The achievements: a touchdown counted for a character, then the check
    // of its team.
    virtual void CountAchievementTouchdown(IMatchCharacter* /*character*/) {}
    virtual void CheckTeamAchievements(int /*side*/) {}
    // ---- campaigns, careers and seasons
    // Validates an achievement by its number (3: every campaign unlocked,
    // 11: a season won).
    virtual void ValidateAchievement(int /*achievement*/) {}
    // The game runs the handheld-style menu set (no contracts, no sponsors).
    virtual bool IsHandheldPlatform() const { return false; }
    // Adds a line to the news ticker of the GUI actor.
    virtual void AddTickerLine(const std::string& /*text*/) {}
};

struct CManagerServices {
    CDatabaseSet* m_pDatabaseSet = nullptr;  // main database and user databases
    CLocalize* m_pLocalize = nullptr;        // current language
    Sdk::CLog* m_pLog = nullptr;             // the game log
    Sdk::CRandom* m_pRandom = nullptr;       // the game's synchronised (match) random source
    // The game's unsynchronised source: player generation, level-ups,
    // negotiation and new name seeds draw from it, so that menus never move
    // the match sequence. Null: those draws fall back to a source of the
    // managers' own (see GetUnsyncRandom).
    Sdk::CRandomGenerator* m_pUnsyncRandom = nullptr;
    CManagerGameLink* m_pGame = nullptr;     // the game object; null: nothing there
    // The game's data folder ("Manager/Colors", team skins) and the user's
    // documents folder; null: nothing is found there.
    const Sdk::CFileSystem* m_pDataFiles = nullptr;
    const Sdk::CFileSystem* m_pUserFiles = nullptr;
    CSaves* m_pSaves = nullptr;              // the saved games (coach saves); null: none
};

class CManagerBase {
public:
    CManagerBase() = default;
    virtual ~CManagerBase() = default;
    CManagerBase(const CManagerBase&) = delete;
    CManagerBase& operator=(const CManagerBase&) = delete;

    // Initialises the manager with its configuration node (null when the
    // configuration has none; each manager decides what that means).
    virtual bool Init(const Sdk::CDataTree* node) = 0;
    virtual void Release() = 0;

    // The services of the owner; an empty record until the owner sets it.
    const CManagerServices& GetServices() const { return m_pServices ? *m_pServices : s_noServices; }
    void SetServices(const CManagerServices* services) { m_pServices = services; }

    // The unsynchronised generator of the services, or one of the manager's
    // own (clock-seeded) when the owner gave none. Never the match source.
    Sdk::CRandomGenerator* GetUnsyncRandom();

private:
    const CManagerServices* m_pServices = nullptr;
    std::shared_ptr<Sdk::CRandomGenerator> m_pOwnRandom;
    static const CManagerServices s_noServices;
};

} // namespace KR
