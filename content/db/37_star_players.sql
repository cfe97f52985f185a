-- Star players of the Human and Orc teams: their character types (the key's
-- last part is the star's name, also the name of the star's model folder),
-- the races that may hire them (Races_StarPlayers) and their skills.
-- Characteristics on the scales of 35_player_types.sql.

INSERT INTO Player_Types (ID, DATA_CONSTANT, idRaces, idPlayer_BaseTypes, idPlayer_Name_Types, idStrings_Localized, strName, Characteristics_fMovementAllowance, Characteristics_fStrength, Characteristics_fAgility, Characteristics_fArmourValue, iPrice, iMaxQuantity) VALUES
    -- MA ST AG AV: 7 4 3 8; 8 3 4 7; 5 5 2 9; 6 4 3 9.
    (37, 'AllStar_Human_AldricVane', 1, 7, 0, 209037, 'Aldric Vane', 58.333, 60.0, 50.001, 72.22, 150000, 1),
    (99, 'AllStar_Human_MirellaSwift', 1, 7, 0, 209099, 'Mirella Swift', 66.667, 50.0, 66.668, 58.33, 120000, 1),
    (43, 'AllStar_Orc_GruzzakIronjaw', 4, 7, 0, 209043, 'Gruzzak Ironjaw', 41.667, 70.0, 33.334, 83.33, 160000, 1),
    (53, 'AllStar_Orc_SkarnokBlackhide', 4, 7, 0, 209053, 'Skarnok Blackhide', 50.0, 60.0, 50.001, 83.33, 150000, 1);

INSERT INTO Races_StarPlayers (ID, idRaces, idPlayer_Types) VALUES
    (1, 1, 37),
    (2, 1, 99),
    (3, 4, 43),
    (4, 4, 53);

-- Skill ids: 6 Catch, 7 Dodge, 8 Sprint, 13 MightyBlow, 17 StandFirm,
-- 30 Block, 36 Frenzy, 40 Juggernaut, 44 Loner, 60 SureFeet.
INSERT INTO Player_Type_Skills (ID, idPlayer_Types, idSkill_Listing, iOrder) VALUES
    (101, 37, 44, 1),
    (102, 37, 30, 2),
    (103, 37, 13, 3),
    (104, 99, 44, 1),
    (105, 99, 6, 2),
    (106, 99, 7, 3),
    (107, 99, 8, 4),
    (108, 99, 60, 5),
    (109, 43, 44, 1),
    (110, 43, 30, 2),
    (111, 43, 13, 3),
    (112, 43, 17, 4),
    (113, 53, 44, 1),
    (114, 53, 30, 2),
    (115, 53, 36, 3),
    (116, 53, 40, 4);

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (209037, 'PLAYER_TYPE_STAR_ALDRICVANE', 'Aldric Vane'),
    (209099, 'PLAYER_TYPE_STAR_MIRELLASWIFT', 'Mirella Swift'),
    (209043, 'PLAYER_TYPE_STAR_GRUZZAKIRONJAW', 'Gruzzak Ironjaw'),
    (209053, 'PLAYER_TYPE_STAR_SKARNOKBLACKHIDE', 'Skarnok Blackhide');
