#pragma once
// The names of the model pieces that carry the visual of a skill (78, in the
// order of the skill decoration): a character model may hold one piece of
// each name, hidden until the character has that mutation.

namespace KR {

inline constexpr const char* kSkillPieceNameList[78] = {
    "Accurate", "AlwaysHungry", "Animosity", "BallChain", "BigHand", "Block", "RezavLust", "BoneHead",
    "BreakTackle", "Catch", "Chainsaw", "Claw", "Dauntless", "Decay", "DirtyPlayer", "DisturbingPresence",
    "DivingCatch", "DivingTackle", "Dodge", "DumpOff", "ExtraArm", "FanFavourite", "Fend", "FoulAppearance",
    "Frenzy", "Grab", "Guard", "HailMaryPass", "Horns", "HypnoticGaze", "IncreaseAgility", "IncreaseArmour",
    "IncreaseMovement", "IncreaseStrength", "Juggernaut", "JumpUp", "Kick", "KickOffReturn", "Leader", "Leap",
    "Loner", "LongLegs", "MightyBlow", "MultipleBlock", "NervesOfSteel", "NoHands", "MorbraxsRot", "Pass",
    "PassBlock", "PilingOn", "PrehensiveTail", "Pro", "ReallyStupid", "Regeneration", "RightStuff", "SafeThrow",
    "SecretWeapon", "Shadowing", "SideStep", "SneakyGit", "Sprint", "Stab", "Stakes", "StandFirm", "StripBall",
    "StrongArm", "Stunty", "SureFeet", "SureHands", "Tackle", "TakeRoot", "Tentacles", "ThickSkull",
    "ThrowTeamMate", "Titchy", "TwoHeads", "WildAnimal", "Wrestle"};

} // namespace KR
