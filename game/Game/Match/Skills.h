#pragma once
// Skills of the players on the pitch.
//
// A skill id is 1..87 (0: no skill). Every player owns one CSkillsManager that
// holds its skills for the match as CSkill objects indexed by id, their
// cool-downs and "already used" marks for both match flows, three switches per
// skill (bit 0 off for the match, bit 1 off for this turn, bit 2 ask the coach
// before use) and the skill's visual effect while it is active. Rule code asks
// the player (IMatchCharacter::CanUseSkill, UseSkill, IsSkillActivated), which
// forwards here.
//
// Skills come from the main database's "Skill_Listing" rows (reached through
// "Player_Skills" and "Player_Type_Skills"): Load fetches them through the
// character manager, LoadFromRows takes rows already read.

#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "game/Game/Match/EffectAttachment.h"
#include "game/Game/Match/RulesRow.h"

namespace KR {

class CDatabase;
class CManagerCharacter;
class IMatchCharacter;
struct CMatchPlayer;
using CMatchPlayerInit = CMatchPlayer;

// Where Load takes a player's skills from: the character manager with the
// database of the player's team, or the rows the match record already holds,
// and the match's skill list for the player's type.
struct CSkillsLoadSource {
    const CManagerCharacter* m_pCharacters = nullptr;
    CDatabase* m_pDatabase = nullptr;
    const CMatchPlayerInit* m_pRecord = nullptr;
    std::vector<int32_t> m_listedIds;
};

enum ESkillId : int32_t {
    SKILL_NONE = 0,
    SKILL_STRIP_BALL = 1,
    SKILL_INCREASE_STRENGTH = 2,
    SKILL_INCREASE_AGILITY = 3,
    SKILL_INCREASE_MOVEMENT = 4,
    SKILL_INCREASE_ARMOUR = 5,
    SKILL_CATCH = 6,
    SKILL_DODGE = 7,
    SKILL_SPRINT = 8,
    SKILL_PASS_BLOCK = 9,
    SKILL_FOUL_APPEARANCE = 10,
    SKILL_LEAP = 11,
    SKILL_EXTRA_ARM = 12,
    SKILL_MIGHTY_BLOW = 13,
    SKILL_LEADER = 14,
    SKILL_HORNS = 15,
    SKILL_TWO_HEADS = 16,
    SKILL_STAND_FIRM = 17,
    SKILL_ALWAYS_HUNGRY = 18,
    SKILL_REGENERATION = 19,
    SKILL_TAKE_ROOT = 20,
    SKILL_ACCURATE = 21,
    SKILL_BREAK_TACKLE = 22,
    SKILL_SNEAKY_GIT = 23,
    SKILL_CHAINSAW = 25,
    SKILL_DAUNTLESS = 26,
    SKILL_DIRTY_PLAYER = 27,
    SKILL_DIVING_CATCH = 28,
    SKILL_DUMP_OFF = 29,
    SKILL_BLOCK = 30,
    SKILL_BONE_HEAD = 31,
    SKILL_LONG_LEGS = 32,
    SKILL_DISTURBING_PRESENCE = 33,
    SKILL_DIVING_TACKLE = 34,
    SKILL_FEND = 35,
    SKILL_FRENZY = 36,
    SKILL_GRAB = 37,
    SKILL_GUARD = 38,
    SKILL_HAIL_MARY_PASS = 39,
    SKILL_JUGGERNAUT = 40,
    SKILL_JUMP_UP = 41,
    SKILL_LONER = 44,
    SKILL_NERVES_OF_STEEL = 45,
    SKILL_NO_HANDS = 46,
    SKILL_PASS = 47,
    SKILL_PILING_ON = 48,
    SKILL_PREHENSIVE_TAIL = 49,
    SKILL_PRO = 50,
    SKILL_REALLY_STUPID = 51,
    SKILL_RIGHT_STUFF = 52,
    SKILL_SAFE_THROW = 53,
    SKILL_SECRET_WEAPON = 54,
    SKILL_SHADOWING = 55,
    SKILL_SIDE_STEP = 56,
    SKILL_TACKLE = 57,
    SKILL_STRONG_ARM = 58,
    SKILL_STUNTY = 59,
    SKILL_SURE_FEET = 60,
    SKILL_SURE_HANDS = 61,
    SKILL_THICK_SKULL = 63,
    SKILL_THROW_TEAM_MATE = 64,
    SKILL_WILD_ANIMAL = 67,
    SKILL_WRESTLE = 68,
    SKILL_TENTACLES = 69,
    SKILL_MULTIPLE_BLOCK = 70,
    SKILL_KICK = 71,
    SKILL_KICK_OFF_RETURN = 72,
    SKILL_BIG_HAND = 74,
    SKILL_CLAW = 75,
    SKILL_BALL_CHAIN = 76,
    SKILL_STAB = 77,
    SKILL_HYPNOTIC_GAZE = 78,
    SKILL_STAKES = 79,
    SKILL_BOMBARDIER = 80,
    SKILL_DECAY = 81,
    SKILL_MORBRAXS_ROT = 82,
    SKILL_TITCHY = 83,
    SKILL_REZAV_LUST = 84,
    SKILL_FAN_FAVOURITE = 85,
    SKILL_ANIMOSITY = 86,
    // The manager's own second Dodge, used against a block (Tackle cancels it).
    SKILL_DODGE_IN_BLOCK = 87,
};

constexpr int32_t SKILL_SLOT_COUNT = 88;
constexpr int32_t SKILL_ID_MAX = 87;

inline bool IsValidSkillId(int32_t id) { return id >= 1 && id <= SKILL_ID_MAX; }

// The key naming a skill in settings and data files ("Dodge", "Sprint" ...);
// empty for ids without a key (24, 42, 43, 62, 65, 66, 73, 87 and out of range).
const char* GetSkillKeyName(int32_t id);
// The id of a key (case-insensitive), or 0.
int32_t GetSkillIdFromKey(const std::string& key);

// Skills that can never be switched off ("Enabled" is ignored for them).
bool IsSkillAlwaysEnabled(int32_t id);
// Skills used without asking the coach ("Ask" is ignored for them).
bool IsSkillNeverAsked(int32_t id);
// Skills whose bonus is a characteristic increase (2, 3, 4, 5).
bool IsCharacteristicIncreaseSkillId(int32_t id);
// Localised text naming a characteristic-increase skill (343 ST, 344 AG,
// 342 MA, 345 AV); 0 for other ids.
int32_t GetCharacteristicIncreaseTextId(int32_t id);
// The player's sound cue goes with the use of the skill in this flow.
bool HasSkillCue(int32_t id, bool realTime);

// Columns of a "Skill_Listing" row (0-based positions).
enum ESkillListingColumn : size_t {
    SKILL_COL_ID = 0,
    SKILL_COL_NAME_TEXT = 2,        // idStrings_Localized
    SKILL_COL_INFO_TEXT = 3,        // idStrings_Formatted_Info
    SKILL_COL_CATEGORY = 4,         // idSkill_Categories
    SKILL_COL_BONUS = 5,            // fBonus
    SKILL_COL_COOLDOWN = 7,         // iCooldown (seconds)
    SKILL_COL_DURATION = 8,         // iDuration (seconds)
    SKILL_COL_COUNT = 9,
};
// Skills of this category show no visual effect when used.
constexpr int32_t SKILL_CATEGORY_NO_EFFECT = 5;

// A skill summary for the head-up display.
class CSkillInfo {
public:
    virtual ~CSkillInfo() = default;

    int32_t m_iId = 0;
    int32_t m_iNameTextId = 0;
    int32_t m_iInfoTextId = 0;
    float m_fBonus = 0.0f;
    int32_t m_iCooldownMs = 0;
    bool m_bTemporary = false;
    bool m_bUnlisted = false;
};

bool IsCharacteristicIncreaseSkill(const CSkillInfo& info);
// The whole number shown for a bonus: the strength scale for 2, 15 and 70, the
// agility scale for the agility-like skills, the movement scale for 4, the
// bonus truncated otherwise.
int GetSkillDisplayValue(int32_t id, float bonus);
// -1 for null, else the display value of the info's id and bonus.
int GetSkillInfoDisplayValue(const CSkillInfo* info);

// Animosity refuses a hand-off or pass from a to b: a can use Animosity and a
// is of type 123 while b is not, or a is of type 124-126 while b is none of them.
bool IsAnimosityRefused(const IMatchCharacter* a, const IMatchCharacter* b);

// One skill of a player.
class CSkill {
public:
    struct SDefinition {
        int32_t m_iNameTextId = 0;
        int32_t m_iInfoTextId = 0;
        int32_t m_iCooldownMs = 0;
        float m_fBonus = 0.0f;
        int32_t m_iDurationMs = 0;
        bool m_bTemporary = false;
        bool m_bUnlisted = false;
        bool m_bNoEffect = false;
    };

    explicit CSkill(const SDefinition& definition);
    virtual ~CSkill() = default;
    CSkill(const CSkill&) = delete;
    CSkill& operator=(const CSkill&) = delete;

    // Shows the effect while the skill is activated, releases it otherwise.
    virtual bool RefreshEffect();
    // Counts the cool-down down while it runs (and, in real time, the activation).
    virtual bool UpdateTimers(int32_t dt);
    // No cool-down; or real time: the cool-down is over; turn-based: the
    // skill's turn has come.
    virtual bool IsAvailable() const;
    virtual float GetBonus() const { return m_def.m_fBonus; }
    virtual bool IsActivated() const { return m_iActivation != 0; }
    // Marks used (the cool-down starts, or the skill waits for the next turn)
    // or clears the mark.
    virtual void SetUsed(bool used);
    // On: activated without limit; off: not activated.
    virtual void SetActivated(bool on);
    // When available: activated for its duration and marked used.
    virtual void MarkUsed();
    virtual void GetName(std::string& out) const;
    virtual int32_t GetNameTextId() const { return m_def.m_iNameTextId; }
    virtual int32_t GetInfoTextId() const { return m_def.m_iInfoTextId; }
    virtual bool HasNoEffect() const { return m_def.m_bNoEffect; }
    virtual int32_t GetCooldown() const { return m_def.m_iCooldownMs; }
    virtual int32_t GetDuration() const { return m_def.m_iDurationMs; }
    virtual bool IsTemporary() const { return m_def.m_bTemporary; }
    virtual bool IsUnlisted() const { return m_def.m_bUnlisted; }

    // Effect -1: none; persistent: a lasting effect on the player (kept while
    // one is shown); otherwise a one-shot effect at the player's position.
    void StartEffect(int32_t effectId, IMatchCharacter* owner, bool persistent);

    void AddBonus(float bonus) { m_def.m_fBonus += bonus; }
    int32_t GetCooldownTimer() const { return m_iCooldownTimerMs; }
    int32_t GetActivation() const { return m_iActivation; }
    int32_t GetUsableFromTurn() const { return m_iUsableFromTurn; }
    void SetUsableFromTurn(int32_t turn) { m_iUsableFromTurn = turn; }
    SEffectAttachment& GetEffectAttachment() { return m_effect; }

private:
    SDefinition m_def;
    int32_t m_iCooldownTimerMs = 0;
    int32_t m_iActivation = 0;      // 0 off, -1 without limit, else ms left
    int32_t m_iUsableFromTurn = -1;
    SEffectAttachment m_effect;
};

class CSkillsManager {
    SDK_DECLARE_ROOT_CLASS(CSkillsManager)
public:
    // Switch bits.
    static constexpr int SWITCH_OFF_FOR_MATCH = 0;
    static constexpr int SWITCH_OFF_FOR_TURN = 1;
    static constexpr int SWITCH_ASK = 2;

    CSkillsManager() = default;
    virtual ~CSkillsManager();
    CSkillsManager(const CSkillsManager&) = delete;
    CSkillsManager& operator=(const CSkillsManager&) = delete;

    // Builds the player's skills from its "Skill_Listing" rows (its own skills
    // and its type's, in order) and the ids of the match's skill list for its
    // type (a skill absent from it is marked unlisted). Skills and switches
    // start empty. Rows with an id outside 1..87 are skipped; a repeated
    // characteristic increase adds its bonus; another repeated id keeps the
    // first row. Dodge brings the second Dodge (87). False for a null owner or
    // a row lacking a column (logged with its id; nothing is kept then).
    virtual bool LoadFromRows(IMatchCharacter* owner, const std::vector<CRulesRow>& rows,
                              const std::vector<int32_t>& listedIds);
    // The player's "Skill_Listing" rows from the character manager (the
    // record's rows when there is one, else the player's own skills and its
    // type's, by the owner's player and type IDs), then LoadFromRows. False
    // for a null owner, without a character manager or when the rows cannot
    // be read.
    virtual bool Load(IMatchCharacter* owner, const CSkillsLoadSource& source);
    // Deletes every skill; the owner becomes null; the switches are kept.
    virtual int Clear();
    virtual bool RefreshEffects();
    virtual bool UpdateTimers(int32_t& dt);
    virtual bool HasSkill(int32_t id) const;
    // False for an unknown or absent skill, or (check) a skill switched off
    // for the match or the turn; otherwise the skill's availability.
    virtual bool CanUseSkill(int32_t id, bool checkSwitches) const;
    virtual float GetBonus(int32_t id) const;
    // When usable: marks the skill used, starts its effect (unless the skill
    // shows none) and plays the player's cue for it.
    virtual void UseSkill(int32_t id, int32_t effectId = -1, bool persistent = false);
    virtual bool IsSkillActivated(int32_t id) const;
    virtual void SetSkillUsed(int32_t id, bool used);
    virtual void SetSkillActivated(int32_t id, bool on);
    virtual void GetSkillName(int32_t id, std::string& out) const;
    // Appends one record per present skill of ids 1..86 in id order; true.
    virtual bool GetSkillInfos(std::vector<CSkillInfo>& out) const;

    // Sets or clears a switch bit (0..31); false for an unknown id.
    bool SetSkillSwitch(int32_t id, int bit, bool on);
    bool IsSkillBlocked(int32_t id, int bit) const;
    // Clears a bit for ids 1..86 (the second Dodge keeps it).
    void ClearSkillSwitchForAll(int bit);
    // Every skill may be used again this turn.
    void ResetTurnLimits();
    // Grants (on) a skill for the rest of the match, read from its
    // "Skill_Listing" row, or takes back (off) a granted one; skills of the
    // player's own rows are never taken back. False when the row is missing
    // (logged with the id).
    bool SetTemporarySkill(int32_t id, bool on);

    CSkill* GetSkill(int32_t id) const { return IsValidSkillId(id) ? m_apSkills[id] : nullptr; }
    IMatchCharacter* GetOwner() const { return m_pOwner; }

private:
    static bool ReadDefinition(const CRulesRow& row, int32_t& id, CSkill::SDefinition& def);
    void DeleteSkills();

    CSkill* m_apSkills[SKILL_SLOT_COUNT] = {};
    uint32_t m_auSwitches[SKILL_SLOT_COUNT] = {};
    IMatchCharacter* m_pOwner = nullptr;
};

} // namespace KR
