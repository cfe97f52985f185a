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
-- Rows 2 .. 6 are the offered competitions (names at 208103 + 2 (ID - 2),
-- descriptions one above): a league of 8 in 2 divisions, a league of 16 in
-- 4, a cup of 8 in 2 pools, a grand slam of 16 (league, then cup, then
-- play-off) and a play-off of 8. A group plays return legs when its rounds
-- are fewer than its matches per group.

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
    1, 1, 1, 0),
    (2, 'League8', 208103, 208104, '',
     0, 8, 1,  2, 6, 0, 0,  0, 0, 0,  100000, 50000,
     1, 0, 1, 1, 1, 1, 1, 1,  0, 0, 1,  10, 8, 8, 9, 7,  1, 1, 0,  0, 600, 240,  0, '', 0,  1, 1, 1, 0),
    (3, 'League16', 208105, 208106, '',
     0, 16, 1,  4, 6, 0, 0,  0, 0, 0,  150000, 75000,
     1, 1, 1, 1, 1, 1, 1, 1,  0, 0, 1,  10, 8, 8, 9, 7,  1, 1, 0,  0, 600, 240,  0, '', 0,  1, 1, 1, 0),
    (4, 'Cup8', 208107, 208108, '',
     0, 8, 2,  0, 0, 2, 3,  2, 0, 0,  100000, 50000,
     1, 0, 1, 1, 1, 1, 1, 1,  0, 0, 1,  10, 8, 8, 9, 7,  1, 1, 0,  0, 600, 240,  0, '', 0,  1, 1, 1, 0),
    (5, 'GrandSlam16', 208109, 208110, '',
     0, 16, 3,  2, 14, 4, 3,  4, 0, 0,  200000, 100000,
     1, 1, 1, 1, 1, 1, 1, 1,  0, 0, 1,  10, 8, 8, 9, 7,  1, 1, 0,  0, 600, 240,  0, '', 0,  1, 1, 1, 0),
    (6, 'Playoff8', 208111, 208112, '',
     0, 8, 4,  0, 0, 0, 0,  4, 0, 0,  100000, 50000,
     1, 0, 1, 1, 1, 1, 1, 1,  0, 0, 1,  10, 8, 8, 9, 7,  1, 1, 0,  0, 600, 240,  0, '', 0,  1, 1, 1, 0);

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (207001, 'DIFFICULTY_EASY', 'Easy'),
    (207002, 'DIFFICULTY_MEDIUM', 'Medium'),
    (207003, 'DIFFICULTY_HARD', 'Hard'),
    (208001, 'RULE_TYPE_CHAMPIONSHIP', 'Championship'),
    (208002, 'RULE_TYPE_CUP', 'Cup'),
    (208003, 'RULE_TYPE_GRAND_SLAM', 'Grand Slam'),
    (208004, 'RULE_TYPE_PLAYOFF', 'Play-off'),
    (208101, 'RULE_SET_TEMPLATE', 'Custom rules'),
    (208102, 'RULE_SET_TEMPLATE_INFO', 'A league of eight teams, each meeting the others home and away.'),
    (208103, 'RULE_SET_LEAGUE_8', 'League of eight'),
    (208104, 'RULE_SET_LEAGUE_8_INFO', 'Eight teams in two divisions of four, home and away; the last of the first division and the first of the second change places each season.'),
    (208105, 'RULE_SET_LEAGUE_16', 'League of sixteen'),
    (208106, 'RULE_SET_LEAGUE_16_INFO', 'Sixteen teams in four divisions of four, home and away, with promotion and relegation.'),
    (208107, 'RULE_SET_CUP_8', 'Cup of eight'),
    (208108, 'RULE_SET_CUP_8_INFO', 'Eight teams in two pools of four; the first two of each pool go on to the play-off.'),
    (208109, 'RULE_SET_GRAND_SLAM_16', 'Grand Slam'),
    (208110, 'RULE_SET_GRAND_SLAM_16_INFO', 'Sixteen teams: a league season, then a cup in four pools, then a play-off of eight.'),
    (208111, 'RULE_SET_PLAYOFF_8', 'Play-off of eight'),
    (208112, 'RULE_SET_PLAYOFF_8_INFO', 'Eight teams, knocked out tie by tie until one is left.');
