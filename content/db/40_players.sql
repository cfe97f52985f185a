-- Player levels, casualty types and injury types.
--
-- Player_Levels: iMaxExperience is the highest experience total of the
-- level; iPreferredContractDuration the contract length (seasons) that
-- players of the level ask for. Names at 204000 + level.
--
-- Player_Casualty_Types: iProbability is cumulative over 1..100 in table
-- order; the last row is death. idCaracs: 0 none, 1 MA, 2 ST, 3 AG, 4 AV.
-- bPersistent marks the niggling injuries. Names at 205000 + id, effects at
-- 205100 + id.
--
-- Player_Injury_Types: in order, iProbability of row 2 is the lowest
-- two-dice total that knocks out and that of row 3 the lowest that is a
-- casualty (the match configuration may replace them per key). Names at
-- 206000 + id, effects at 206100 + id.

INSERT INTO Player_Levels (ID, DATA_CONSTANT, idStrings_Localized, iLevel, iMaxExperience, iPreferredContractDuration) VALUES
    (1, 'Rookie', 204001, 1, 5, 1),
    (2, 'Experienced', 204002, 2, 15, 2),
    (3, 'Veteran', 204003, 3, 30, 2),
    (4, 'EmergingStar', 204004, 4, 50, 3),
    (5, 'Star', 204005, 5, 75, 3),
    (6, 'SuperStar', 204006, 6, 175, 4),
    (7, 'Legend', 204007, 7, 999999, 5);

INSERT INTO Player_Casualty_Types (ID, idStrings_Localized, idStrings_Localized_Effect, idCaracs, iProbability, bPersistent, bNextMatchSuspended, DATA_CONSTANT) VALUES
    (1, 205001, 205101, 0, 50, 0, 0, 'BadlyHurt'),
    (2, 205002, 205102, 0, 52, 0, 1, 'BrokenRibs'),
    (3, 205003, 205103, 0, 54, 0, 1, 'GroinStrain'),
    (4, 205004, 205104, 0, 56, 0, 1, 'GougedEye'),
    (5, 205005, 205105, 0, 58, 0, 1, 'BrokenJaw'),
    (6, 205006, 205106, 0, 60, 0, 1, 'FracturedArm'),
    (7, 205007, 205107, 0, 62, 0, 1, 'FracturedLeg'),
    (8, 205008, 205108, 0, 64, 0, 1, 'SmashedHand'),
    (9, 205009, 205109, 0, 66, 0, 1, 'PinchedNerve'),
    (10, 205010, 205110, 0, 68, 1, 1, 'DamagedBack'),
    (11, 205011, 205111, 0, 70, 1, 1, 'SmashedKnee'),
    (12, 205012, 205112, 1, 72, 0, 1, 'SmashedHip'),
    (13, 205013, 205113, 1, 74, 0, 1, 'SmashedAnkle'),
    (14, 205014, 205114, 4, 76, 0, 1, 'SeriousConcussion'),
    (15, 205015, 205115, 4, 78, 0, 1, 'FracturedSkull'),
    (16, 205016, 205116, 3, 80, 0, 1, 'BrokenNeck'),
    (17, 205017, 205117, 2, 83, 0, 1, 'SmashedCollarBone'),
    (18, 205018, 205118, 0, 100, 0, 0, 'Dead');

INSERT INTO Player_Injury_Types (ID, idStrings_Localized, idStrings_Localized_Effect, iProbability, DATA_CONSTANT) VALUES
    (1, 206001, 206101, 2, 'Stunned'),
    (2, 206002, 206102, 8, 'KO'),
    (3, 206003, 206103, 10, 'Casualty');

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (204001, 'PLAYER_LEVEL_ROOKIE', 'Rookie'),
    (204002, 'PLAYER_LEVEL_EXPERIENCED', 'Experienced'),
    (204003, 'PLAYER_LEVEL_VETERAN', 'Veteran'),
    (204004, 'PLAYER_LEVEL_EMERGINGSTAR', 'Emerging Star'),
    (204005, 'PLAYER_LEVEL_STAR', 'Star'),
    (204006, 'PLAYER_LEVEL_SUPERSTAR', 'Super Star'),
    (204007, 'PLAYER_LEVEL_LEGEND', 'Legend'),
    (205001, 'CASUALTY_BADLYHURT', 'Badly Hurt'),
    (205101, 'CASUALTY_BADLYHURT_EFFECT', 'No lasting effect'),
    (205002, 'CASUALTY_BROKENRIBS', 'Broken Ribs'),
    (205102, 'CASUALTY_BROKENRIBS_EFFECT', 'Misses the next match'),
    (205003, 'CASUALTY_GROINSTRAIN', 'Groin Strain'),
    (205103, 'CASUALTY_GROINSTRAIN_EFFECT', 'Misses the next match'),
    (205004, 'CASUALTY_GOUGEDEYE', 'Gouged Eye'),
    (205104, 'CASUALTY_GOUGEDEYE_EFFECT', 'Misses the next match'),
    (205005, 'CASUALTY_BROKENJAW', 'Broken Jaw'),
    (205105, 'CASUALTY_BROKENJAW_EFFECT', 'Misses the next match'),
    (205006, 'CASUALTY_FRACTUREDARM', 'Fractured Arm'),
    (205106, 'CASUALTY_FRACTUREDARM_EFFECT', 'Misses the next match'),
    (205007, 'CASUALTY_FRACTUREDLEG', 'Fractured Leg'),
    (205107, 'CASUALTY_FRACTUREDLEG_EFFECT', 'Misses the next match'),
    (205008, 'CASUALTY_SMASHEDHAND', 'Smashed Hand'),
    (205108, 'CASUALTY_SMASHEDHAND_EFFECT', 'Misses the next match'),
    (205009, 'CASUALTY_PINCHEDNERVE', 'Pinched Nerve'),
    (205109, 'CASUALTY_PINCHEDNERVE_EFFECT', 'Misses the next match'),
    (205010, 'CASUALTY_DAMAGEDBACK', 'Damaged Back'),
    (205110, 'CASUALTY_DAMAGEDBACK_EFFECT', 'Niggling injury'),
    (205011, 'CASUALTY_SMASHEDKNEE', 'Smashed Knee'),
    (205111, 'CASUALTY_SMASHEDKNEE_EFFECT', 'Niggling injury'),
    (205012, 'CASUALTY_SMASHEDHIP', 'Smashed Hip'),
    (205112, 'CASUALTY_SMASHEDHIP_EFFECT', 'Loses 1 movement'),
    (205013, 'CASUALTY_SMASHEDANKLE', 'Smashed Ankle'),
    (205113, 'CASUALTY_SMASHEDANKLE_EFFECT', 'Loses 1 movement'),
    (205014, 'CASUALTY_SERIOUSCONCUSSION', 'Serious Concussion'),
    (205114, 'CASUALTY_SERIOUSCONCUSSION_EFFECT', 'Loses 1 armour'),
    (205015, 'CASUALTY_FRACTUREDSKULL', 'Fractured Skull'),
    (205115, 'CASUALTY_FRACTUREDSKULL_EFFECT', 'Loses 1 armour'),
    (205016, 'CASUALTY_BROKENNECK', 'Broken Neck'),
    (205116, 'CASUALTY_BROKENNECK_EFFECT', 'Loses 1 agility'),
    (205017, 'CASUALTY_SMASHEDCOLLARBONE', 'Smashed Collar Bone'),
    (205117, 'CASUALTY_SMASHEDCOLLARBONE_EFFECT', 'Loses 1 strength'),
    (205018, 'CASUALTY_DEAD', 'Dead'),
    (205118, 'CASUALTY_DEAD_EFFECT', 'Dead'),
    (206001, 'INJURY_STUNNED', 'Stunned'),
    (206101, 'INJURY_STUNNED_EFFECT', 'Lies face down for a turn'),
    (206002, 'INJURY_KO', 'Knocked Out'),
    (206102, 'INJURY_KO_EFFECT', 'Leaves the pitch until the next kick-off'),
    (206003, 'INJURY_CASUALTY', 'Casualty'),
    (206103, 'INJURY_CASUALTY_EFFECT', 'Carried off to the dugout');
