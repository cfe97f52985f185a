-- Campaign_Rule_Listing: the championship rules of the campaign
-- championships, found by their strName (Campaign_Listing's
-- strChampionshipRule names one). The campaign copies iNbTeams ..
-- Playoff_iDoubleElimination and the rewards into the rules of the period's
-- championship; the other columns follow Rule_Listing. Names at 227000.

INSERT INTO Campaign_Rule_Listing (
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
VALUES
    (1, 'Village league', 227001, 227002, 'Campaign_VillageLeague',
     0, 8, 1,
     1, 14, 0, 0,
     0, 0, 0,
     100000, 50000,
     1, 0, 1, 1, 1, 1, 1, 1,
     0, 0, 1,
     10, 8, 8, 9, 7,
     1, 1, 0,
     0, 600, 240,
     0, '', 0,
     1, 1, 1, 0),
    (2, 'Harvest cup', 227003, 227004, 'Campaign_HarvestCup',
     0, 8, 2,
     0, 0, 2, 3,
     2, 0, 0,
     150000, 60000,
     1, 0, 1, 1, 1, 1, 1, 1,
     0, 0, 1,
     10, 8, 8, 9, 7,
     1, 1, 0,
     0, 600, 240,
     0, '', 0,
     1, 1, 1, 0),
    (3, 'Evergild play-off', 227005, 227006, 'Campaign_EvergildPlayoff',
     0, 8, 4,
     0, 0, 0, 0,
     4, 0, 0,
     250000, 80000,
     1, 1, 1, 1, 1, 1, 1, 1,
     0, 0, 1,
     10, 8, 8, 9, 7,
     1, 1, 0,
     0, 600, 240,
     0, '', 0,
     1, 1, 1, 0);

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (227001, 'CAMPAIGN_RULE_VILLAGE_LEAGUE', 'Village league'),
    (227002, 'CAMPAIGN_RULE_VILLAGE_LEAGUE_INFO', 'Eight teams of the valley meet twice each in one league.'),
    (227003, 'CAMPAIGN_RULE_HARVEST_CUP', 'Harvest cup'),
    (227004, 'CAMPAIGN_RULE_HARVEST_CUP_INFO', 'Two pools of four, then the best of each pool fight it out.'),
    (227005, 'CAMPAIGN_RULE_EVERGILD_PLAYOFF', 'Evergild play-off'),
    (227006, 'CAMPAIGN_RULE_EVERGILD_PLAYOFF_INFO', 'Eight teams, one defeat and you go home.');
