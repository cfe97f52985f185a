#pragma once
// KR::IMatchCharacter: what the rules read and ask of a player on the pitch.
// The character actor implements it; the rules hold players only through it
// (cell occupants, block dice, going for it, skills, buffs, status).

#include <cstddef>
#include <cstdint>
#include <string>

namespace KR {

class CCell;
class CCharacterStatus;
class CSkillsManager;
struct CCharacteristics;

class IMatchCharacter {
public:
    virtual ~IMatchCharacter() = default;

    // The cell the player stands in, or null.
    virtual CCell* GetCell() const = 0;
    // The grid is freeing the cell the player occupies (the match went before
    // its players): forget it.
    virtual void OnCellReleased(CCell* /*cell*/) {}
    // 0 or 1, the index of the player's team in the match; -1 without a team.
    virtual int GetTeamIndex() const = 0;
    // The pitch side of the player's team (1 sets up in rows 1-12 and plays
    // towards row 25, 0 the reverse); -1 without a team.
    virtual int GetTeamSide() const = 0;
    // The text that names the player's team in log texts.
    virtual std::string GetTeamDisplayName() const { return std::string(); }
    // The player's name and shirt number, and whether its 3D model is loaded.
    virtual std::string GetName() const { return std::string(); }
    virtual uint8_t GetNumber() const { return 0; }
    virtual bool HasModel() const { return false; }

    virtual CCharacteristics& GetCharacteristics() = 0;
    virtual const CCharacteristics& GetCharacteristics() const = 0;
    // The status record, or null before the player is initialised.
    virtual CCharacterStatus* GetStatus() const = 0;
    // The skills manager, or null.
    virtual CSkillsManager* GetSkillsManager() const = 0;

    virtual int32_t GetPlayerId() const { return 0; }
    virtual int32_t GetPlayerTypeId() const { return 0; }

    // The cells of the planned path still to walk, the next one first.
    virtual size_t GetPlannedPathLength() const { return 0; }
    virtual CCell* GetPlannedPathCell(size_t /*index*/) const { return nullptr; }
    // Squares the player may still move this turn without going for it.
    virtual uint16_t GetRemainingMoves() const { return 0; }
    // Team-mates able to assist next to a cell: standing, idle, not under Bone
    // Head or Really Stupid, and not held in another opponent's tackle zone.
    virtual int CountAssistingTeamMates(const CCell* /*cell*/) const { return 0; }

    // Floating texts are shown over the player only while this is 0.
    virtual int32_t GetTextSuppression() const { return 0; }
    // Height of the player's effects (metres).
    virtual float GetEffectHeight() const { return 0.0f; }
    // Real time: the running speed is divided by this.
    virtual float GetSpeedDivisor() const { return 1.0f; }
    virtual void SetRunningSpeed(float /*speed*/) {}

    // Skills, answered by the skills manager (false without one).
    virtual bool CanUseSkill(int32_t id, bool checkSwitches) const;
    // When the skill can be used (switches checked): in the turn-based flow the
    // skill's name floats over the player; unless noLog, the in-game log gets
    // entry kind 11 with formatted text 170 (TEAM, CHARA, IDCHARA, SKILL); then
    // the skills manager uses the skill.
    virtual void UseSkill(int32_t id, bool noLog = false, int32_t effectId = -1, bool persistent = false);
    virtual bool IsSkillActivated(int32_t id) const;
};

} // namespace KR
