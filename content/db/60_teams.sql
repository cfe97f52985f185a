-- Predefined teams and what the data managers read beside them: buyable
-- team items, the characteristics that computer coaches train, the skill
-- categories each player type takes normally or on a double, equipment,
-- generated-name parts, negotiation conditions and sponsors.
--
-- Team_BuyableItems: the IDs are fixed (1 balms, 2 popularity, 3
-- cheerleaders, 11 apothecary, 12 re-roll, 13 assistant coach); a re-roll
-- costs what the team's race says, so item 12 has price 0 here.
--
-- Player_Listing: the predefined players, rookies at level 1 with the
-- standard kit (equipment 2 to 5). Their characteristics, salary and value
-- come from their type: iValue = type price / PlayerValue/Dividor (1000) for
-- a player without skills. Names are repeated in every language column of
-- the *_Names tables so that every language finds them.

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (102052, 'PLAYER_STAR_LABEL', 'Star Player'),
    (210001, 'ITEM_BALMS', 'Healing balm'),
    (210002, 'ITEM_POPULARITY', 'Fan factor'),
    (210003, 'ITEM_CHEERLEADERS', 'Cheerleader'),
    (210011, 'ITEM_APOTHECARY', 'Apothecary'),
    (210012, 'ITEM_REROLL', 'Team re-roll'),
    (210013, 'ITEM_ASSISTANT_COACH', 'Assistant coach'),
    (211001, 'CHARACTERISTIC_MA', 'Movement'),
    (211002, 'CHARACTERISTIC_ST', 'Strength'),
    (211003, 'CHARACTERISTIC_AG', 'Agility'),
    (211004, 'CHARACTERISTIC_AV', 'Armour'),
    (212101, 'EQUIPMENT_HELMET', 'Helmet'),
    (212102, 'EQUIPMENT_PAULDRON', 'Pauldron'),
    (212103, 'EQUIPMENT_GAUNTLET', 'Gauntlet'),
    (212104, 'EQUIPMENT_BOOT', 'Boot'),
    (212202, 'EQUIPMENT_LEATHER_HELMET', 'Leather helmet'),
    (212203, 'EQUIPMENT_LEATHER_PAULDRON', 'Leather pauldron'),
    (212204, 'EQUIPMENT_LEATHER_GAUNTLET', 'Leather gauntlet'),
    (212205, 'EQUIPMENT_LEATHER_BOOT', 'Leather boot'),
    (212206, 'EQUIPMENT_IRON_HELMET', 'Iron helmet'),
    (212207, 'EQUIPMENT_IRON_PAULDRON', 'Iron pauldron'),
    (212208, 'EQUIPMENT_IRON_GAUNTLET', 'Iron gauntlet'),
    (212209, 'EQUIPMENT_IRON_BOOT', 'Iron boot');

INSERT INTO Team_BuyableItems (ID, DATA_CONSTANT, idStrings_Localized, iPrice, iMaxQuantity, idStrings_Formated) VALUES
    (1, 'Balms', 210001, 50000, 2, 0),
    (2, 'Popularity', 210002, 10000, 18, 0),
    (3, 'Cheerleaders', 210003, 10000, 12, 0),
    (11, 'Apothecary', 210011, 50000, 1, 0),
    (12, 'Reroll', 210012, 0, 8, 0),
    (13, 'AssistantCoach', 210013, 10000, 6, 0);

-- Training_iAIModifier: the row (0 .. 12) of the training gain table that a
-- computer coach's training step of the characteristic uses.
INSERT INTO Characteristics (ID, DATA_CONSTANT, idStrings_Localized, fMinValue, fMaxValue, Training_fMaxModifier, Training_fMinModifier, Training_iAIModifier, Training_iPrice) VALUES
    (1, 'MovementAllowance', 211001, 0.0, 100.0, 8.333, 0.0, 5, 20000),
    (2, 'Strength', 211002, 20.0, 120.0, 10.0, 0.0, 3, 30000),
    (3, 'Agility', 211003, 0.0, 100.0, 16.667, 0.0, 4, 30000),
    (4, 'ArmourValue', 211004, 2.777778, 100.0, 13.889, 0.0, 4, 20000);

-- Skill categories: 1 general, 2 agility, 3 strength, 4 passing, 5 mutation.
INSERT INTO Player_Type_Skill_Categories_Normal (ID, idPlayer_Types, idSkill_Categories, iOrder) VALUES
    (1, 1, 1, 1),
    (2, 2, 1, 1), (3, 2, 2, 2),
    (4, 3, 1, 1), (5, 3, 4, 2),
    (6, 4, 1, 1), (7, 4, 3, 2),
    (8, 5, 3, 1),
    (9, 21, 1, 1),
    (10, 22, 2, 1),
    (11, 23, 1, 1), (12, 23, 4, 2),
    (13, 24, 1, 1), (14, 24, 3, 2),
    (15, 25, 1, 1), (16, 25, 3, 2),
    (17, 26, 3, 1),
    (18, 37, 1, 1), (19, 37, 3, 2),
    (20, 99, 1, 1), (21, 99, 2, 2),
    (22, 43, 1, 1), (23, 43, 3, 2),
    (24, 53, 1, 1), (25, 53, 3, 2);

INSERT INTO Player_Type_Skill_Categories_Double (ID, idPlayer_Types, idSkill_Categories, iOrder) VALUES
    (1, 1, 2, 1), (2, 1, 3, 2), (3, 1, 4, 3),
    (4, 2, 3, 1), (5, 2, 4, 2),
    (6, 3, 2, 1), (7, 3, 3, 2),
    (8, 4, 2, 1), (9, 4, 4, 2),
    (10, 5, 1, 1), (11, 5, 2, 2),
    (12, 21, 2, 1), (13, 21, 3, 2), (14, 21, 4, 3),
    (15, 22, 1, 1), (16, 22, 3, 2),
    (17, 23, 2, 1), (18, 23, 3, 2),
    (19, 24, 2, 1), (20, 24, 4, 2),
    (21, 25, 2, 1), (22, 25, 4, 2),
    (23, 26, 1, 1), (24, 26, 2, 2);

-- Equipment: slot kinds 1 helmet, 2 pauldron, 3 gauntlet, 4 boot. Items 2 to
-- 5 are the standard kit at level 1 that the predefined players and the star
-- players wear; every player type also has its own starting kit (level 1,
-- durability 0: it never wears out), ID 1000 + 10 x type + slot. Items 6 to 9
-- are the iron kit of level 3. iSet of Equipment_Visuals: the visual set a
-- character model shows for the item.
INSERT INTO Equipment_Types (ID, DATA_CONSTANT, idStringsLocalized) VALUES
    (1, 'Helmet', 212101),
    (2, 'Pauldron', 212102),
    (3, 'Gauntlet', 212103),
    (4, 'Boot', 212104);

INSERT INTO Equipment_Visuals (ID, iSet) VALUES
    (1, 1),
    (2, 2);

INSERT INTO Equipment_Listing (ID, idStrings_Localized, strName, idRaces, idPlayer_Types, idEquipment_Types, idEquipment_Visuals, iPrice, idPlayer_Levels, iDurability, idCharacteristics_Bonus, idCharacteristics_Malus, iQuantifier_Bonus, iQuantifier_Malus, bUseable, fBuffProba, bCustom) VALUES
    (2, 212202, '', 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0.0, 0),
    (3, 212203, '', 0, 0, 2, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0.0, 0),
    (4, 212204, '', 0, 0, 3, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0.0, 0),
    (5, 212205, '', 0, 0, 4, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0.0, 0),
    (6, 212206, '', 0, 0, 1, 2, 20000, 3, 8, 4, 1, 1, 1, 1, 0.0, 0),
    (7, 212207, '', 0, 0, 2, 2, 20000, 3, 8, 4, 1, 1, 1, 1, 0.0, 0),
    (8, 212208, '', 0, 0, 3, 2, 20000, 3, 8, 2, 3, 1, 1, 1, 0.0, 0),
    (9, 212209, '', 0, 0, 4, 2, 20000, 3, 8, 1, 4, 1, 1, 1, 0.0, 0);

INSERT INTO Equipment_Listing (ID, idStrings_Localized, strName, idRaces, idPlayer_Types, idEquipment_Types, idEquipment_Visuals, iPrice, idPlayer_Levels, iDurability, idCharacteristics_Bonus, idCharacteristics_Malus, iQuantifier_Bonus, iQuantifier_Malus, bUseable, fBuffProba, bCustom)
    SELECT 1000 + 10 * Player_Types.ID + Equipment_Types.ID, 212201 + Equipment_Types.ID, '', Player_Types.idRaces,
           Player_Types.ID, Equipment_Types.ID, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0.0, 0
    FROM Player_Types, Equipment_Types ORDER BY Player_Types.ID, Equipment_Types.ID;

INSERT INTO Negotiation_Condition_Types (ID, DATA_CONSTANT, idStrings_Formatted) VALUES
    (1, 'ContractDuration', 0),
    (2, 'TeamRanking', 0),
    (3, 'TotalPlayersExperience', 0),
    (4, 'MoreOrLessExperience', 0);

-- Negotiation answers: type 1 offer accepted, 2 refused with tries left,
-- 3 refused for the last time.
INSERT INTO Negotiation_Feedbacks (ID, idNegotiation_Feedback_Types, idStrings_Localized) VALUES
    (1, 1, 213001), (2, 1, 213002),
    (3, 2, 213003), (4, 2, 213004),
    (5, 3, 213005), (6, 3, 213006);

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (213001, 'NEGOTIATION_ACCEPTED_1', 'Deal. Where do I sign?'),
    (213002, 'NEGOTIATION_ACCEPTED_2', 'That will do nicely.'),
    (213003, 'NEGOTIATION_REFUSED_1', 'You will have to do better than that.'),
    (213004, 'NEGOTIATION_REFUSED_2', 'My agent would laugh at that offer.'),
    (213005, 'NEGOTIATION_LAST_1', 'I am done talking. Goodbye.'),
    (213006, 'NEGOTIATION_LAST_2', 'Find yourself another player.');

INSERT INTO Sponsor_Names (ID, strName) VALUES
    (1, 'Brassbell Brewery'),
    (2, 'Mossgate Mutual'),
    (3, 'Hightower Forges'),
    (4, 'Redlantern Caravans');

-- iObjective: 1 win ratio, 2 rank among the teams (percent of the teams),
-- 3 first places in statistics, 4 team value growth (percent), 5 popularity,
-- 6 the default objective of a new contract (finish the season).
INSERT INTO Sponsor_Objectives (ID, idSponsor_Names, idStrings_Formatted, iObjective, iObjectiveValue) VALUES
    (1, 0, 0, 50, 40000),
    (2, 0, 0, 25, 60000),
    (3, 0, 0, 2, 50000),
    (4, 0, 0, 10, 80000),
    (5, 0, 0, 6, 30000),
    (6, 0, 0, 0, 20000);
-- Name types and their parts: a generated name is a part 1 followed by a
-- part 2 (the part carries its own space when it wants one).
INSERT INTO Player_Name_Types (ID, DATA_CONSTANT, iRandomSeed, iRandomIndex) VALUES
    (1, 'Human', 0, 0),
    (2, 'Orc', 0, 0),
    (3, 'Goblin', 0, 0),
    (4, 'BigGuy', 0, 0);

INSERT INTO Player_Names (ID, English, idPlayer_Name_Types, iPart) VALUES
    (1, 'Ald', 1, 1),
    (2, 'Bren', 1, 1),
    (3, 'Cor', 1, 1),
    (4, 'Dun', 1, 1),
    (5, 'Ed', 1, 1),
    (6, 'Fal', 1, 1),
    (7, 'Gar', 1, 1),
    (8, 'Hal', 1, 1),
    (9, 'ric', 1, 2),
    (10, ' Stone', 1, 2),
    (11, 'win', 1, 2),
    (12, 'mar', 1, 2),
    (13, 'ton', 1, 2),
    (14, 'wick', 1, 2),
    (15, ' Ashford', 1, 2),
    (16, 'ley', 1, 2),
    (17, 'Gor', 2, 1),
    (18, 'Mog', 2, 1),
    (19, 'Ruk', 2, 1),
    (20, 'Snag', 2, 1),
    (21, 'Urz', 2, 1),
    (22, 'Grub', 2, 1),
    (23, 'Dak', 2, 1),
    (24, 'Zog', 2, 1),
    (25, 'ash', 2, 2),
    (26, 'nak', 2, 2),
    (27, 'gut', 2, 2),
    (28, 'tuz', 2, 2),
    (29, 'bag', 2, 2),
    (30, 'rot', 2, 2),
    (31, 'muk', 2, 2),
    (32, 'grim', 2, 2),
    (33, 'Nik', 3, 1),
    (34, 'Skiv', 3, 1),
    (35, 'Grib', 3, 1),
    (36, 'Zit', 3, 1),
    (37, 'Pok', 3, 1),
    (38, 'Snik', 3, 1),
    (39, 'it', 3, 2),
    (40, 'ler', 3, 2),
    (41, 'nose', 3, 2),
    (42, 'wick', 3, 2),
    (43, 'gob', 3, 2),
    (44, 'tooth', 3, 2),
    (45, 'Mor', 4, 1),
    (46, 'Thud', 4, 1),
    (47, 'Grum', 4, 1),
    (48, 'Bol', 4, 1),
    (49, 'gash', 4, 2),
    (50, 'rock', 4, 2),
    (51, 'belly', 4, 2),
    (52, 'dar', 4, 2);
UPDATE Player_Names SET French = English, Italian = English, German = English, Russian = English, Spanish = English, Czech = English, Hungarian = English, Polish = English;

-- The predefined teams: Human (1) and Orc (4), each with the standard
-- kit, 3 re-rolls and no extras bought; iValue is the players' values plus
-- the re-rolls at the race's price / TeamValueDividor (1000).
INSERT INTO Team_Listing (ID, strName, idRaces, strLogo, iTeamColor, strLeitmotiv, strBackground, iValue, iPopularity, iCash, iCheerleaders, iBalms, bApothecary, iRerolls, bEdited, idTeam_Listing_Filters, idStrings_Formatted_Background, idStrings_Localized_Leitmotiv, iNextPurchase, iAssistantCoaches) VALUES
    (1, 'Greymoor Wardens', 1, 'Greymoor', 2, 'Steady feet, steady hands.', '', 980, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0),
    (2, 'Blackfang Marauders', 4, 'Blackfang', 1, 'Bones break, we don''t.', '', 970, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0);

INSERT INTO Team_Listing_Names (ID, English) VALUES
    (1, 'Greymoor Wardens'),
    (2, 'Blackfang Marauders');
UPDATE Team_Listing_Names SET French = English, Italian = English, German = English, Russian = English, Spanish = English, Czech = English, Hungarian = English, Polish = English;

CREATE TEMP TABLE Predefined_Roster (ID INTEGER PRIMARY KEY, strName TEXT, idPlayer_Types INTEGER, idTeam_Listing INTEGER, iNumber INTEGER);
INSERT INTO Predefined_Roster (ID, strName, idPlayer_Types, idTeam_Listing, iNumber) VALUES
    (1, 'Aldric Thorne', 1, 1, 1),
    (2, 'Bram Holloway', 1, 1, 2),
    (3, 'Cedric Marsh', 1, 1, 3),
    (4, 'Dunstan Vale', 1, 1, 4),
    (5, 'Edwin Harrow', 1, 1, 5),
    (6, 'Garrick Fenn', 1, 1, 6),
    (7, 'Halden Reed', 2, 1, 7),
    (8, 'Merrin Swale', 2, 1, 8),
    (9, 'Osric Lark', 3, 1, 9),
    (10, 'Tobin Crane', 4, 1, 10),
    (11, 'Wystan Cole', 4, 1, 11),
    (12, 'Roderic Hale', 5, 1, 12),
    (13, 'Grashnak', 21, 2, 1),
    (14, 'Mogrut', 21, 2, 2),
    (15, 'Urzgash', 21, 2, 3),
    (16, 'Snagrot', 21, 2, 4),
    (17, 'Dakmuk', 21, 2, 5),
    (18, 'Skivit', 22, 2, 6),
    (19, 'Zogbag', 23, 2, 7),
    (20, 'Gorgrim', 24, 2, 8),
    (21, 'Rukgut', 24, 2, 9),
    (22, 'Grubtuz', 25, 2, 10),
    (23, 'Urznak', 25, 2, 11),
    (24, 'Thudrock', 26, 2, 12);

INSERT INTO Player_Listing (ID, idPlayer_Names, strName, idPlayer_Types, idTeam_Listing, idTeam_Listing_Previous, idRaces, iPlayerColor, iSkinScalePercent, iSkinMeshVariant, iSkinTextureVariant, fAgeing, iNumber, Characteristics_fMovementAllowance, Characteristics_fStrength, Characteristics_fAgility, Characteristics_fArmourValue, idPlayer_Levels, iExperience, idEquipment_Listing_Helmet, idEquipment_Listing_Pauldron, idEquipment_Listing_Gauntlet, idEquipment_Listing_Boot, Durability_iHelmet, Durability_iPauldron, Durability_iGauntlet, Durability_iBoot, iSalary, Contract_iDuration, Contract_iSeasonRemaining, idNegotiation_Condition_Types, Negotiation_iRemainingTries, Negotiation_iConditionDemand, iValue, iMatchSuspended, iNbLevelsUp, LevelUp_iRollResult, LevelUp_iRollResult2, LevelUp_bDouble, bGenerated, bStar, bEdited, bDead, strLevelUp)
    SELECT Predefined_Roster.ID, 0, Predefined_Roster.strName, Player_Types.ID, Predefined_Roster.idTeam_Listing, 0,
           Player_Types.idRaces, 0, 100, 0, 0, 100.0, Predefined_Roster.iNumber,
           Player_Types.Characteristics_fMovementAllowance, Player_Types.Characteristics_fStrength,
           Player_Types.Characteristics_fAgility, Player_Types.Characteristics_fArmourValue,
           1, 0, 2, 3, 4, 5, 0, 0, 0, 0, Player_Types.iPrice, 3, 3, 0, 3, 0, Player_Types.iPrice / 1000,
           0, 0, 0, 0, 0, 0, 0, 0, 0, '()'
    FROM Predefined_Roster JOIN Player_Types ON Player_Types.ID = Predefined_Roster.idPlayer_Types
    ORDER BY Predefined_Roster.ID;

INSERT INTO Player_Listing_Names (ID, English) SELECT ID, strName FROM Predefined_Roster ORDER BY ID;
UPDATE Player_Listing_Names SET French = English, Italian = English, German = English, Russian = English, Spanish = English, Czech = English, Hungarian = English, Polish = English;
DROP TABLE Predefined_Roster;
