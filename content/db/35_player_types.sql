-- Player base types and the character types of the Human and Orc teams.
--
-- Player_BaseTypes: the experience a player of the base type earns for a
-- completed pass, a casualty, an interception, a touchdown and the MVP award,
-- and the characteristic (1 MA, 2 ST, 3 AG, 4 AV) that computer coaches train.
--
-- Player_Types: ID is the character type of the match rules and DATA_CONSTANT
-- its key (<Team|BigGuy|AllStar>_<race>_<type>). The four characteristics are
-- stored on the internal scales: movement 50 + (MA - 6) * 25 / 3, strength
-- 20 + 10 * ST, agility 16.667 * AG, armour the chance in percent that two
-- dice total at most AV (7: 58.33, 8: 72.22, 9: 83.33). iMaxQuantity is the
-- most players of the type a team may hold. Names at 209000 + type id.
-- strName stays empty: only star players carry a name of their own (their
-- display name is the star-player label). idPlayer_Name_Types: the name type of generated players (60_teams.sql):
-- 1 human, 2 orc, 3 goblin, 4 big guy.

INSERT INTO Player_BaseTypes (ID, DATA_CONSTANT, Experience_iPassingCompletion, Experience_iCasualty, Experience_iInterception, Experience_iTouchdown, Experience_iMVP, AITraining_idCharacteristics) VALUES
    (1, 'Lineman', 1, 2, 2, 3, 5, 2),
    (2, 'Catcher', 1, 2, 2, 3, 5, 3),
    (3, 'Thrower', 1, 2, 2, 3, 5, 3),
    (4, 'Blitzer', 1, 2, 2, 3, 5, 1),
    (5, 'Blocker', 1, 2, 2, 3, 5, 2),
    (6, 'BigGuy', 1, 2, 2, 3, 5, 2),
    (7, 'StarPlayer', 1, 2, 2, 3, 5, 3);

INSERT INTO Player_Types (ID, DATA_CONSTANT, idRaces, idPlayer_BaseTypes, idPlayer_Name_Types, idStrings_Localized, strName, Characteristics_fMovementAllowance, Characteristics_fStrength, Characteristics_fAgility, Characteristics_fArmourValue, iPrice, iMaxQuantity) VALUES
    -- Human: MA ST AG AV 6 3 3 8, 8 2 3 7, 6 3 3 8, 7 3 3 8; Ogre 5 5 2 9.
    (1, 'Team_Human_Lineman', 1, 1, 1, 209001, '', 50.0, 50.0, 50.001, 72.22, 50000, 16),
    (2, 'Team_Human_Catcher', 1, 2, 1, 209002, '', 66.667, 40.0, 50.001, 58.33, 70000, 4),
    (3, 'Team_Human_Thrower', 1, 3, 1, 209003, '', 50.0, 50.0, 50.001, 72.22, 70000, 2),
    (4, 'Team_Human_Blitzer', 1, 4, 1, 209004, '', 58.333, 50.0, 50.001, 72.22, 90000, 4),
    (5, 'BigGuy_Human_Ogre', 1, 6, 4, 209005, '', 41.667, 70.0, 33.334, 83.33, 140000, 1),
    -- Orc: 5 3 3 9, Goblin 6 2 3 7, Thrower 5 3 3 8, Black Orc 4 4 2 9,
    -- Blitzer 6 3 3 9; Troll 4 5 1 9.
    (21, 'Team_Orc_Lineman', 4, 1, 2, 209021, '', 41.667, 50.0, 50.001, 83.33, 50000, 16),
    (22, 'Team_Orc_Goblin', 4, 2, 3, 209022, '', 50.0, 40.0, 50.001, 58.33, 40000, 4),
    (23, 'Team_Orc_Thrower', 4, 3, 2, 209023, '', 41.667, 50.0, 50.001, 72.22, 70000, 2),
    (24, 'Team_Orc_BlackBlocker', 4, 5, 2, 209024, '', 33.333, 60.0, 33.334, 83.33, 80000, 4),
    (25, 'Team_Orc_Blitzer', 4, 4, 2, 209025, '', 50.0, 50.0, 50.001, 83.33, 80000, 4),
    (26, 'BigGuy_Orc_Troll', 4, 6, 4, 209026, '', 33.333, 70.0, 16.667, 83.33, 110000, 1);

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (209001, 'PLAYER_TYPE_HUMAN_LINEMAN', 'Human Lineman'),
    (209002, 'PLAYER_TYPE_HUMAN_CATCHER', 'Human Catcher'),
    (209003, 'PLAYER_TYPE_HUMAN_THROWER', 'Human Thrower'),
    (209004, 'PLAYER_TYPE_HUMAN_BLITZER', 'Human Blitzer'),
    (209005, 'PLAYER_TYPE_HUMAN_OGRE', 'Ogre'),
    (209021, 'PLAYER_TYPE_ORC_LINEMAN', 'Orc Lineman'),
    (209022, 'PLAYER_TYPE_ORC_GOBLIN', 'Goblin'),
    (209023, 'PLAYER_TYPE_ORC_THROWER', 'Orc Thrower'),
    (209024, 'PLAYER_TYPE_ORC_BLACKBLOCKER', 'Black Orc Blocker'),
    (209025, 'PLAYER_TYPE_ORC_BLITZER', 'Orc Blitzer'),
    (209026, 'PLAYER_TYPE_ORC_TROLL', 'Troll');
