-- Difficulty levels, rule types and the template rule set.
--
-- Difficulty_Levels: the key names the computer opponent's configuration
-- node of the level. Names at 207000 + id.
--
-- Rule_Types: 1 championship (league), 2 cup, 3 grand slam (league, then
-- cup), 4 play-off; the key is the one the match loading looks for. Names at
-- 208000 + id.
--
-- Rule_Listing: row 1 is the template rule set that new rule-set saves copy
-- and then overwrite; its name and description are at 208101 and 208102.

INSERT INTO Difficulty_Levels (ID, DATA_CONSTANT, idStrings_Localized) VALUES
    (1, 'Easy', 207001),
    (2, 'Medium', 207002),
    (3, 'Hard', 207003);

INSERT INTO Rule_Types (ID, DATA_CONSTANT, idStrings_Localized) VALUES
    (1, 'Rule_Championship', 208001),
    (2, 'Rule_Cup', 208002),
    (3, 'Rule_GrandChelem', 208003),
    (4, 'Rule_Playoff', 208004);

INSERT INTO Rule_Listing (
    ID, DESCRIPTION, idStringsLocalized, idStringsLocalizedInfo, strName,
    bRealTime, iNbTeams, idRule_Types,
    Championship_iNbGroups, Championship_iNbMatchsPerGroup, Cup_iNbGroups, Cup_iNbMatchsPerGroup,
    Playoff_iStartingLevel, Playoff_iDoubleElimination, bChallenge,
    Reward_iWinner, Reward_iLoser,
    bSponsor, bBuyExperiencedPlayers, bDeath, bAgeing, bNegociation, bMagic, bBribery, bDoping,
    Coups_bCoupDeMain, Coups_bCoupFiesta, bPreMatchEvent,
    Max_iCheerleaders, Max_iBalms, Max_iRerolls, Max_iPopularity, Max_iExperienceLevel,
    bStarPlayers, bEquipment, bCustomEquipment,
    iMatchDuration, MatchDuration_iRT, MatchDuration_iTT,
    idTrophy_Names, Trophy_strName, idTrophy_Visuals,
    bExtendedInducements, bContracts, bTraining, bRacialScrolls)
VALUES (
    1, 'Template', 208101, 208102, '',
    0, 8, 1,
    1, 2, 0, 0,
    0, 0, 0,
    100000, 50000,
    1, 0, 1, 1, 1, 1, 1, 1,
    0, 0, 1,
    10, 8, 8, 9, 7,
    1, 1, 0,
    0, 600, 240,
    0, '', 0,
    1, 1, 1, 0);

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (207001, 'DIFFICULTY_EASY', 'Easy'),
    (207002, 'DIFFICULTY_MEDIUM', 'Medium'),
    (207003, 'DIFFICULTY_HARD', 'Hard'),
    (208001, 'RULE_TYPE_CHAMPIONSHIP', 'Championship'),
    (208002, 'RULE_TYPE_CUP', 'Cup'),
    (208003, 'RULE_TYPE_GRAND_SLAM', 'Grand Slam'),
    (208004, 'RULE_TYPE_PLAYOFF', 'Play-off'),
    (208101, 'RULE_SET_TEMPLATE', 'Custom rules'),
    (208102, 'RULE_SET_TEMPLATE_INFO', 'A league of eight teams, each meeting the others home and away.');
