#pragma once
// The sound cues of a character: the names of its 78 cue slots, the voice
// cue names built from its voice number, the skill-cue table, and the rules
// that pick a slot (impacts, fouls, passes, footsteps, injury voices). The
// character (ActorCharacterSound.cpp) holds the tickets and plays them; this
// file only names and chooses.
//
// Slots: 0-20 action cues, 21-27 footsteps, 28-33 the six voice cues of the
// character's race and position, 34-77 one cue per skill ("Skill" + the
// skill's name), each skill at its fixed slot whether the character has it
// or not.

#include <cstdint>
#include <string>

namespace KR {

class CDBRow;

enum ECharacterCue : int {
    CUE_IMPACT_HEAVY_ARMOR_LIGHT_FIST = 0,
    CUE_IMPACT_HEAVY_ARMOR_HEAVY_FIST = 1,
    CUE_IMPACT_LIGHT_ARMOR_HEAVY_FIST = 2,
    CUE_IMPACT_LIGHT_ARMOR_LIGHT_FIST = 3,
    CUE_BALL_FAILED_PICK = 4,
    CUE_BALL_PICK = 5,
    CUE_BALL_LOOSE = 6,
    CUE_FOUL_LARGE = 7,
    CUE_FOUL_SMALL = 8,
    CUE_FALL_LARGE = 9,
    CUE_FALL_MED = 10,
    CUE_FALL_SMALL = 11,
    CUE_DODGE = 12,
    CUE_BLOCK = 13,
    CUE_BLITZ = 14,
    CUE_REROLL_MISS = 15,
    CUE_REROLL_WIN = 16,
    CUE_PASS_FAST = 17,
    CUE_PASS_MED = 18,
    CUE_PASS_LONG = 19,
    CUE_GO_FOR_IT = 20,
    CUE_FOOTSTEP_LARGE = 21,
    CUE_FOOTSTEP_MED = 22,
    CUE_FOOTSTEP_SMALL = 23,
    CUE_FOOTSTEP_POGOER = 24,
    CUE_FOOTSTEP_DEATH_ROLLER = 25,
    CUE_FOOTSTEP_GOBLIN_FANATIC = 26,
    CUE_FOOTSTEP_BEAST_OF_MORBRAX = 27,
    CUE_VOICE_DEAD = 28,
    CUE_VOICE_KO = 29,
    CUE_VOICE_HURT = 30,
    CUE_VOICE_WOUND = 31,
    CUE_VOICE_TOUCHDOWN = 32,
    CUE_VOICE_WAIT = 33,
    CUE_FIRST_SKILL = 34,
    CUE_SLOT_COUNT = 78,
};

// The commentary cue the sound actor plays when a star player falls.
constexpr int kStarFallCommentCue = 80;

// The fixed name of a slot: the action, footstep and skill slots; empty for
// the voice slots 28-33 (named after the voice) and outside 0-77.
std::string GetCharacterCueName(int slot);

// The skill-cue table: the slot of a skill's cue (-1 for a skill without
// one), the skill of a skill slot (0 for another slot) and the skill's name
// as its cue spells it.
int GetSkillCueSlot(int32_t skillId);
int32_t GetSkillOfCueSlot(int slot);
std::string GetSkillCueSkillName(int32_t skillId);

// Voices. The voice number is the player-type number of the position, big
// guy or star player whose voice the character has (0: none). Its base is the
// race and position joined ("HumanLineman"); a star player's is the race, "Star"
// and its number ("HumanStar37"), as the match sound sets name them; a number
// without a base has none (empty).
std::string GetVoiceBase(int32_t voiceNumber);
// Base + suffix, or "Common" + suffix for a number without a base.
std::string GetDeadCueName(int32_t voiceNumber);
std::string GetKOCueName(int32_t voiceNumber);
std::string GetHurtCueName(int32_t voiceNumber);
std::string GetWoundCueName(int32_t voiceNumber);
std::string GetTouchDownCueName(int32_t voiceNumber);
std::string GetWaitCueName(int32_t voiceNumber);
// The cue name of a voice slot (28-33) for the number; empty for another slot.
std::string GetVoiceCueName(int32_t voiceNumber, int slot);

// The voice number of a key of the "DATA_CONSTANT" column: "Team_" or
// "BigGuy_" + race + "_" + position give the position's number, "AllStar_" +
// race + "_" + name the star's type id (typeId) when that race fields it;
// any other key 0.
int32_t GetVoiceNumberOfKey(const std::string& key, int32_t typeId);
// The voice number of a player-type row (its "ID" and "DATA_CONSTANT");
// a missing row or key gives 0. False, with the warning "Trying to use a
// null pointer as output", only without an output.
bool GetVoiceNumber(const CDBRow* playerTypeRow, int32_t* out);

// Slot choices.
// A hit: gait class 2 hits hard, armour class 3 is heavy armour.
int GetImpactCueSlot(int gaitClass, int armourClass);
// A kick on the ground.
int GetFoulCueSlot(int gaitClass);
// A pass of that distance: not above fast is fast, else not above med is
// medium, else long.
int GetPassCueSlot(float distance, float fastDistance, float medDistance);
// The footstep of a player type (special gaits by type, else by gait class).
int GetFootstepCueSlot(int32_t playerTypeId, int gaitClass);
// The voice of an injury result (0 stunned: KO, 1 knocked out: Wound, 2
// casualty: Dead); -1 for another result.
int GetInjuryVoiceCueSlot(int injuryResult);

// The footstep detector of a walking model: fed the heights of the two feet
// each frame, it tells which foot has just touched the ground.
class CFootstepTracker {
public:
    static constexpr float kMinStepInterval = 0.3f;  // seconds between two steps of a foot
    static constexpr float kLowFootShare = 0.7f;     // of the height range seen
    static constexpr float kHighFootShare = 0.9f;    // player types 45 and 46

    // The share of the height range under which a foot may step.
    static float GetFootShare(int32_t playerTypeId);
    void Reset() { *this = CFootstepTracker(); }
    // One frame: the feet's heights (left, right), the share and the frame
    // time in ms. stepped[f] tells whether foot f stepped this frame.
    void Update(float leftHeight, float rightHeight, float share, int32_t frameMs, bool stepped[2]);
    float GetClock() const { return m_fClock; }

private:
    float m_fClock = 0.0f;
    float m_afLastStep[2] = {0.0f, 0.0f};
    float m_fLowest = 0.0f;
    float m_fHighest = 0.0f;
    bool m_bSeen = false;
    // Per foot: the height of the last frame and of the frame before.
    float m_afHeights[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
};

} // namespace KR
