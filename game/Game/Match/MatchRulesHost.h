#pragma once
// KR::IMatchRulesHost: what the match rules ask of the game around them.
//
// The rules (dice, cells, skills, buffs, status, public bar, going for it,
// weather, character models) read a few things of the game object, the match
// actor, the game and GUI actors, the localisation, the effects manager and the
// renderer. They reach them only through this one interface, registered once
// by the game (SetMatchRulesHost). Every operation has a neutral default, so a
// host implements only what it has; without a registered host the rules run
// on the defaults (no random source, turn-based flow, turn 0, nothing shown).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/Game/Match/RulesRow.h"

namespace Sdk {
class CFileSystem;
class CLog;
class CStateMsg;
} // namespace Sdk

namespace KR {

class CCell;
class CPublicPointsParameters;
class CRandomMersenneTwister;
class IMatchCharacter;
class IWeatherRenderer;
struct CMatchRulesTuning;
struct SEffectAttachment;
struct SZonePlaceholder;

// Named values of a formatted text (placeholder name, value text).
using CTextArgs = std::vector<std::pair<std::string, std::string>>;

// Where a race row is read from.
enum class ERaceRowSource { Championship, Main };

class IMatchRulesHost {
public:
    virtual ~IMatchRulesHost() = default;

    // ------------------------------------------------------------ game object
    // The synchronised match generator; null before it exists.
    virtual CRandomMersenneTwister* GetSyncRandom() const { return nullptr; }
    // The game runs with the debug option.
    virtual bool IsDebug() const { return false; }
    // Counts a six-sided roll in the debug statistics.
    virtual void CountDieRoll(uint8_t /*face*/) {}
    // The running scenario sets the hook (26 DisableApothecary, 78 DisableGoForIt ...):
    // on in the current scenario or in any scenario match.
    virtual bool IsScenarioHookActive(int /*hook*/) const { return false; }
    // The value of a hook in the current scenario (a forced face, a cell
    // coordinate ...); 0 without one.
    virtual int32_t GetScenarioHookValue(int /*hook*/) const { return 0; }
    // A reader switches a hook off after use (cheering fans 8/9, clicks 29,
    // block choice 32): in the scenario that answered it.
    virtual void ClearScenarioHook(int /*hook*/) {}
    // A game variable as text, the default when it does not exist.
    virtual std::string GetGameVariableString(const std::string& /*name*/, const std::string& def) const {
        return def;
    }
    // The path exists in the data file system, else in the user file system.
    virtual bool DataFileExists(const std::string& /*path*/) const { return false; }
    virtual Sdk::CFileSystem* GetDataFileSystem() const { return nullptr; }
    virtual Sdk::CFileSystem* GetUserFileSystem() const { return nullptr; }
    // The root of the character model folders.
    virtual std::string GetSkinFolder() const { return "3d/Skin"; }
    // The game log (the kit's current log by default).
    virtual Sdk::CLog* GetLog() const;

    // ------------------------------------------------------------ actors
    // Delivers a message to the game actor (forward: to the whole actor tree).
    virtual void PostToGameActor(const Sdk::CStateMsg& /*msg*/, bool /*forward*/) {}
    // Delivers a message to the GUI actor (forward: to its children too).
    virtual void PostToGuiActor(const Sdk::CStateMsg& /*msg*/, bool /*forward*/) {}

    // ------------------------------------------------------------ texts
    // The localised text of an id; false when missing.
    virtual bool GetText(int32_t /*id*/, std::string& /*out*/) const { return false; }
    // The format text of an id with its named placeholders replaced.
    virtual bool GetFormattedText(int32_t /*id*/, const CTextArgs& /*args*/, std::string& /*out*/) const {
        return false;
    }
    // A floating text of a kind over a player.
    virtual void ShowCharacterText(int /*kind*/, IMatchCharacter& /*character*/, const std::string& /*text*/) {}
    // An entry of the in-game log.
    virtual void AddLogEntry(int /*kind*/, int32_t /*formatId*/, const CTextArgs& /*args*/) {}
    // The same with the entry's result code (0 none, 1 success, 2 failure);
    // a host that keeps no result code logs the entry alone.
    virtual void AddLogEntryWithResult(int kind, int32_t formatId, const CTextArgs& args, int /*result*/) {
        AddLogEntry(kind, formatId, args);
    }

    // ------------------------------------------------------------ match actor
    virtual bool IsRealTime() const { return false; }
    // The turn number of the turn-based match.
    virtual int32_t GetTurnNumber() const { return 0; }
    // When the next buff draw is due: turn-based the current turn + 1,
    // real-time the buff cool-down in milliseconds.
    virtual int32_t GetNextDrawValue() const;
    virtual const CMatchRulesTuning& GetMatchTuning() const;
    // The cell of the match's first ball, or null.
    virtual const CCell* GetBallCell() const { return nullptr; }
    // The players of team 0 (home) or 1 (away), in team order.
    virtual void GetTeamCharacters(int /*teamIndex*/, std::vector<IMatchCharacter*>& out) const { out.clear(); }
    virtual const CPublicPointsParameters* GetPublicPointsParameters() const { return nullptr; }
    // The spectator boost (percent) of a team's match record.
    virtual uint8_t GetSpectatorBoost(int32_t /*teamId*/) const { return 0; }
    // The race id of the match team of a side (0 home, else away) of a loaded match.
    virtual bool GetMatchTeamRace(int /*side*/, int32_t& /*raceId*/) const { return false; }

    // ------------------------------------------------------------ data rows
    // The "Skill_Listing" row of a skill id; false when it cannot be read.
    virtual bool LoadSkillRow(int32_t /*skillId*/, CRulesRow& /*out*/) const { return false; }
    // The "Races" row of a race id; false when the database is not open or
    // has no such row (a championship database that is not loaded gives false).
    virtual bool LoadRaceRow(int32_t /*raceId*/, ERaceRowSource /*source*/, CRulesRow& /*out*/) const { return false; }

    // ------------------------------------------------------------ presentation
    // Creates a lasting effect for a player and binds it to the attachment.
    virtual void StartEffect(int32_t /*effectId*/, IMatchCharacter& /*owner*/, SEffectAttachment& /*attachment*/) {}
    // Plays a one-shot effect at the player's position.
    virtual void PlayEffect(int32_t /*effectId*/, IMatchCharacter& /*owner*/) {}
    // Moves an attached effect to its node (plus its height) and shows it.
    virtual void PositionEffect(SEffectAttachment& /*attachment*/) {}
    // Releases the attachment's effect object (the handle is cleared by the caller).
    virtual void ReleaseEffect(SEffectAttachment& /*attachment*/) {}
    // The player's sound cue of a skill, when the sound manager runs.
    virtual void PlaySkillCue(IMatchCharacter& /*owner*/, int32_t /*skillId*/) {}
    // The zone placeholders of a team below two scene roots (see CZone::Load).
    virtual void FindZonePlaceholders(const void* /*rootA*/, const void* /*rootB*/, const std::string& /*name*/,
                                      int /*teamIndex*/, std::vector<SZonePlaceholder>& /*out*/) const {}
    // A node of that name anywhere below a model's root, or null.
    virtual const void* FindSceneNodeByName(const void* /*root*/, const std::string& /*name*/) const {
        return nullptr;
    }
    // The renderer's weather, fog and glow controls; null without a renderer.
    virtual IWeatherRenderer* GetWeatherRenderer() const { return nullptr; }
};

// The registered host, or a host of defaults.
IMatchRulesHost& GetMatchRulesHost();
// Registers the host (not owned; null: back to the defaults).
void SetMatchRulesHost(IMatchRulesHost* host);

// The match generator of the registered host, or null.
CRandomMersenneTwister* GetMatchRandom();

} // namespace KR
