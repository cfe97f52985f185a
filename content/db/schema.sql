-- Krunball Evergild: the 59 tables of the game database.
-- Rows are read with SELECT * and addressed by column position, so the
-- column order of every table is binding. User databases are created by
-- copying these statements ("CREATE TABLE <name> (" is renamed to the
-- target table), so keep that spelling. The game's code holds the same
-- layout (game/DB/SchemaTables.inl); a test compares the two.

CREATE TABLE Races (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStrings_Localized INTEGER,
    idStrings_Localized_Info INTEGER,
    strName TEXT,
    iRerollPrice INTEGER
);

CREATE TABLE Races_StarPlayers (
    ID INTEGER PRIMARY KEY,
    idRaces INTEGER,
    idPlayer_Types INTEGER
);

CREATE TABLE Player_Types (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idRaces INTEGER,
    idPlayer_BaseTypes INTEGER,
    idPlayer_Name_Types INTEGER,
    idStrings_Localized INTEGER,
    strName TEXT,
    Characteristics_fMovementAllowance REAL,
    Characteristics_fStrength REAL,
    Characteristics_fAgility REAL,
    Characteristics_fArmourValue REAL,
    iPrice INTEGER,
    iMaxQuantity INTEGER
);

CREATE TABLE Player_BaseTypes (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    Experience_iPassingCompletion INTEGER,
    Experience_iCasualty INTEGER,
    Experience_iInterception INTEGER,
    Experience_iTouchdown INTEGER,
    Experience_iMVP INTEGER,
    AITraining_idCharacteristics INTEGER
);

CREATE TABLE Player_Type_Skills (
    ID INTEGER PRIMARY KEY,
    idPlayer_Types INTEGER,
    idSkill_Listing INTEGER,
    iOrder INTEGER
);

CREATE TABLE Player_Type_Skill_Categories_Normal (
    ID INTEGER PRIMARY KEY,
    idPlayer_Types INTEGER,
    idSkill_Categories INTEGER,
    iOrder INTEGER
);

CREATE TABLE Player_Type_Skill_Categories_Double (
    ID INTEGER PRIMARY KEY,
    idPlayer_Types INTEGER,
    idSkill_Categories INTEGER,
    iOrder INTEGER
);

CREATE TABLE Player_Type_Skill_Progression (
    ID INTEGER PRIMARY KEY,
    idPlayer_Types INTEGER,
    strSkills TEXT
);

CREATE TABLE Player_Levels (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStrings_Localized INTEGER,
    iLevel INTEGER,
    iMaxExperience INTEGER,
    iPreferredContractDuration INTEGER
);

CREATE TABLE Player_Name_Types (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    iRandomSeed INTEGER,
    iRandomIndex INTEGER
);

CREATE TABLE Player_Names (
    ID INTEGER PRIMARY KEY,
    French TEXT,
    English TEXT,
    Italian TEXT,
    German TEXT,
    Russian TEXT,
    Spanish TEXT,
    Czech TEXT,
    Hungarian TEXT,
    Polish TEXT,
    idPlayer_Name_Types INTEGER,
    iPart INTEGER
);

CREATE TABLE Player_Listing (
    ID INTEGER PRIMARY KEY,
    idPlayer_Names INTEGER,
    strName TEXT,
    idPlayer_Types INTEGER,
    idTeam_Listing INTEGER,
    idTeam_Listing_Previous INTEGER,
    idRaces INTEGER,
    iPlayerColor INTEGER,
    iSkinScalePercent INTEGER,
    iSkinMeshVariant INTEGER,
    iSkinTextureVariant INTEGER,
    fAgeing REAL,
    iNumber INTEGER,
    Characteristics_fMovementAllowance REAL,
    Characteristics_fStrength REAL,
    Characteristics_fAgility REAL,
    Characteristics_fArmourValue REAL,
    idPlayer_Levels INTEGER,
    iExperience INTEGER,
    idEquipment_Listing_Helmet INTEGER,
    idEquipment_Listing_Pauldron INTEGER,
    idEquipment_Listing_Gauntlet INTEGER,
    idEquipment_Listing_Boot INTEGER,
    Durability_iHelmet INTEGER,
    Durability_iPauldron INTEGER,
    Durability_iGauntlet INTEGER,
    Durability_iBoot INTEGER,
    iSalary INTEGER,
    Contract_iDuration INTEGER,
    Contract_iSeasonRemaining INTEGER,
    idNegotiation_Condition_Types INTEGER,
    Negotiation_iRemainingTries INTEGER,
    Negotiation_iConditionDemand INTEGER,
    iValue INTEGER,
    iMatchSuspended INTEGER,
    iNbLevelsUp INTEGER,
    LevelUp_iRollResult INTEGER,
    LevelUp_iRollResult2 INTEGER,
    LevelUp_bDouble INTEGER,
    bGenerated INTEGER,
    bStar INTEGER,
    bEdited INTEGER,
    bDead INTEGER,
    strLevelUp TEXT
);

CREATE TABLE Player_Listing_Names (
    ID INTEGER PRIMARY KEY,
    French TEXT,
    English TEXT,
    Italian TEXT,
    German TEXT,
    Russian TEXT,
    Spanish TEXT,
    Czech TEXT,
    Hungarian TEXT,
    Polish TEXT
);

CREATE TABLE Player_Skills (
    ID INTEGER PRIMARY KEY,
    idPlayer_Listing INTEGER,
    idSkill_Listing INTEGER
);

CREATE TABLE Player_Casualties (
    ID INTEGER PRIMARY KEY,
    idPlayer_Listing INTEGER,
    idPlayer_Casualty_Types INTEGER
);

CREATE TABLE Player_Casualty_Types (
    ID INTEGER PRIMARY KEY,
    idStrings_Localized INTEGER,
    idStrings_Localized_Effect INTEGER,
    idCaracs INTEGER,
    iProbability INTEGER,
    bPersistent INTEGER,
    bNextMatchSuspended INTEGER,
    DATA_CONSTANT TEXT
);

CREATE TABLE Player_Injury_Types (
    ID INTEGER PRIMARY KEY,
    idStrings_Localized INTEGER,
    idStrings_Localized_Effect INTEGER,
    iProbability INTEGER,
    DATA_CONSTANT TEXT
);

CREATE TABLE Skill_Listing (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStrings_Localized INTEGER,
    idStrings_Formatted_Info INTEGER,
    idSkill_Categories INTEGER,
    fBonus REAL,
    bActive INTEGER,
    iCooldown INTEGER,
    iDuration INTEGER,
    AI_iWeight INTEGER
);

CREATE TABLE Skill_Categories (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStrings_Localized INTEGER
);

CREATE TABLE Characteristics (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStrings_Localized INTEGER,
    fMinValue REAL,
    fMaxValue REAL,
    Training_fMaxModifier REAL,
    Training_fMinModifier REAL,
    Training_iAIModifier INTEGER,
    Training_iPrice INTEGER
);

CREATE TABLE Equipment_Listing (
    ID INTEGER PRIMARY KEY,
    idStrings_Localized INTEGER,
    strName TEXT,
    idRaces INTEGER,
    idPlayer_Types INTEGER,
    idEquipment_Types INTEGER,
    idEquipment_Visuals INTEGER,
    iPrice INTEGER,
    idPlayer_Levels INTEGER,
    iDurability INTEGER,
    idCharacteristics_Bonus INTEGER,
    idCharacteristics_Malus INTEGER,
    iQuantifier_Bonus INTEGER,
    iQuantifier_Malus INTEGER,
    bUseable INTEGER,
    fBuffProba REAL,
    bCustom INTEGER
);

CREATE TABLE Equipment_Types (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStringsLocalized INTEGER
);

CREATE TABLE Equipment_Visuals (
    ID INTEGER PRIMARY KEY,
    iSet INTEGER
);

CREATE TABLE Team_Listing (
    ID INTEGER PRIMARY KEY,
    strName TEXT,
    idRaces INTEGER,
    strLogo TEXT,
    iTeamColor INTEGER,
    strLeitmotiv TEXT,
    strBackground TEXT,
    iValue INTEGER,
    iPopularity INTEGER,
    iCash INTEGER,
    iCheerleaders INTEGER,
    iBalms INTEGER,
    bApothecary INTEGER,
    iRerolls INTEGER,
    bEdited INTEGER,
    idTeam_Listing_Filters INTEGER,
    idStrings_Formatted_Background INTEGER,
    idStrings_Localized_Leitmotiv INTEGER,
    iNextPurchase INTEGER,
    iAssistantCoaches INTEGER
);

CREATE TABLE Team_Listing_Names (
    ID INTEGER PRIMARY KEY,
    French TEXT,
    English TEXT,
    Italian TEXT,
    German TEXT,
    Russian TEXT,
    Spanish TEXT,
    Czech TEXT,
    Hungarian TEXT,
    Polish TEXT
);

CREATE TABLE Team_BuyableItems (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStrings_Localized INTEGER,
    iPrice INTEGER,
    iMaxQuantity INTEGER,
    idStrings_Formated INTEGER
);

CREATE TABLE Team_Prestiges (
    ID INTEGER PRIMARY KEY,
    idTeam_Listing INTEGER,
    iPrestige INTEGER
);

CREATE TABLE Team_Sponsors (
    ID INTEGER PRIMARY KEY,
    idSponsor_Names INTEGER,
    idTeam_Listing INTEGER,
    iRelationship INTEGER,
    iWinRatio INTEGER,
    iCurrentWinRatio INTEGER,
    iNbFirstInStatistic INTEGER,
    idSponsor_Objectives INTEGER,
    iObjective INTEGER,
    bSigned INTEGER
);

CREATE TABLE Team_Rankings (
    ID INTEGER PRIMARY KEY,
    idTeam_Listing INTEGER,
    idRule_Types INTEGER,
    iSeason INTEGER,
    iGroup INTEGER,
    iPoints INTEGER,
    iRanking INTEGER,
    iWins INTEGER,
    iDraws INTEGER,
    iLosses INTEGER,
    iTeamValue INTEGER
);

CREATE TABLE Sponsor_Names (
    ID INTEGER PRIMARY KEY,
    strName TEXT
);

CREATE TABLE Sponsor_Objectives (
    ID INTEGER PRIMARY KEY,
    idSponsor_Names INTEGER,
    idStrings_Formatted INTEGER,
    iObjective INTEGER,
    iObjectiveValue INTEGER
);

CREATE TABLE Inducements (
    ID INTEGER PRIMARY KEY,
    strName TEXT,
    idInducement_Types INTEGER,
    idStrings_Localized INTEGER,
    idStrings_Formatted_Info INTEGER,
    idStrings_Formatted_Succeed INTEGER,
    idStrings_Formatted_Failed INTEGER,
    iPrice INTEGER,
    iMaxQuantity INTEGER,
    fBonus REAL,
    DATA_CONSTANT TEXT
);

CREATE TABLE Inducement_Types (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStrings_Localized INTEGER
);

CREATE TABLE Inducements_Listing (
    ID INTEGER PRIMARY KEY,
    idInducements INTEGER,
    iNb INTEGER,
    idPlayer_Listing INTEGER,
    bSuccessful INTEGER
);

CREATE TABLE Negotiation_Condition_Types (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStrings_Formatted INTEGER
);

CREATE TABLE Negotiation_Feedbacks (
    ID INTEGER PRIMARY KEY,
    idNegotiation_Feedback_Types INTEGER,
    idStrings_Localized INTEGER
);

CREATE TABLE Training_Intensity_Types (
    ID INTEGER PRIMARY KEY,
    idStrings_Localized INTEGER,
    Modifier_fProgressSpeed REAL,
    Modifier_fDuration REAL
);

CREATE TABLE Training_Load_Types (
    ID INTEGER PRIMARY KEY,
    idStrings_Localized INTEGER,
    Modifier_fProgressSpeed REAL,
    Modifier_fDuration REAL
);

CREATE TABLE Rule_Listing (
    ID INTEGER PRIMARY KEY,
    DESCRIPTION TEXT,
    idStringsLocalized INTEGER,
    idStringsLocalizedInfo INTEGER,
    strName TEXT,
    bRealTime INTEGER,
    iNbTeams INTEGER,
    idRule_Types INTEGER,
    Championship_iNbGroups INTEGER,
    Championship_iNbMatchsPerGroup INTEGER,
    Cup_iNbGroups INTEGER,
    Cup_iNbMatchsPerGroup INTEGER,
    Playoff_iStartingLevel INTEGER,
    Playoff_iDoubleElimination INTEGER,
    bChallenge INTEGER,
    Reward_iWinner INTEGER,
    Reward_iLoser INTEGER,
    bSponsor INTEGER,
    bBuyExperiencedPlayers INTEGER,
    bDeath INTEGER,
    bAgeing INTEGER,
    bNegociation INTEGER,
    bMagic INTEGER,
    bBribery INTEGER,
    bDoping INTEGER,
    Coups_bCoupDeMain INTEGER,
    Coups_bCoupFiesta INTEGER,
    bPreMatchEvent INTEGER,
    Max_iCheerleaders INTEGER,
    Max_iBalms INTEGER,
    Max_iRerolls INTEGER,
    Max_iPopularity INTEGER,
    Max_iExperienceLevel INTEGER,
    bStarPlayers INTEGER,
    bEquipment INTEGER,
    bCustomEquipment INTEGER,
    iMatchDuration INTEGER,
    MatchDuration_iRT INTEGER,
    MatchDuration_iTT INTEGER,
    idTrophy_Names INTEGER,
    Trophy_strName TEXT,
    idTrophy_Visuals INTEGER,
    bExtendedInducements INTEGER,
    bContracts INTEGER,
    bTraining INTEGER,
    bRacialScrolls INTEGER
);

CREATE TABLE Campaign_Rule_Listing (
    ID INTEGER PRIMARY KEY,
    DESCRIPTION TEXT,
    idStringsLocalized INTEGER,
    idStringsLocalizedInfo INTEGER,
    strName TEXT,
    bRealTime INTEGER,
    iNbTeams INTEGER,
    idRule_Types INTEGER,
    Championship_iNbGroups INTEGER,
    Championship_iNbMatchsPerGroup INTEGER,
    Cup_iNbGroups INTEGER,
    Cup_iNbMatchsPerGroup INTEGER,
    Playoff_iStartingLevel INTEGER,
    Playoff_iDoubleElimination INTEGER,
    bChallenge INTEGER,
    Reward_iWinner INTEGER,
    Reward_iLoser INTEGER,
    bSponsor INTEGER,
    bBuyExperiencedPlayers INTEGER,
    bDeath INTEGER,
    bAgeing INTEGER,
    bNegociation INTEGER,
    bMagic INTEGER,
    bBribery INTEGER,
    bDoping INTEGER,
    Coups_bCoupDeMain INTEGER,
    Coups_bCoupFiesta INTEGER,
    bPreMatchEvent INTEGER,
    Max_iCheerleaders INTEGER,
    Max_iBalms INTEGER,
    Max_iRerolls INTEGER,
    Max_iPopularity INTEGER,
    Max_iExperienceLevel INTEGER,
    bStarPlayers INTEGER,
    bEquipment INTEGER,
    bCustomEquipment INTEGER,
    iMatchDuration INTEGER,
    MatchDuration_iRT INTEGER,
    MatchDuration_iTT INTEGER,
    idTrophy_Names INTEGER,
    Trophy_strName TEXT,
    idTrophy_Visuals INTEGER,
    bExtendedInducements INTEGER,
    bContracts INTEGER,
    bTraining INTEGER,
    bRacialScrolls INTEGER
);

CREATE TABLE Rule_Types (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStrings_Localized INTEGER
);

CREATE TABLE Difficulty_Levels (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStrings_Localized INTEGER
);

CREATE TABLE Campaign_Listing (
    ID INTEGER PRIMARY KEY,
    iPeriod INTEGER,
    strChampionshipRule TEXT,
    strScenario TEXT,
    strSpecialRules TEXT,
    idStrings_Localized_Name INTEGER,
    idStrings_Formatted_Background INTEGER,
    Reward_iMinPrestige INTEGER,
    Reward_iMaxPrestige INTEGER,
    iMinimumRequiredPrestige INTEGER,
    bPlayed INTEGER,
    bUnlocked INTEGER
);

CREATE TABLE Trophy_Listing (
    ID INTEGER PRIMARY KEY,
    strName TEXT,
    idCalendar INTEGER,
    idTeam_Listing INTEGER,
    iSeason INTEGER,
    idRule_Types INTEGER,
    iGroup INTEGER,
    idCampaign_Listing INTEGER
);

CREATE TABLE Calendar (
    ID INTEGER PRIMARY KEY,
    idTeam_Listing_Away INTEGER,
    idTeam_Listing_Home INTEGER,
    Championship_iSeason INTEGER,
    Championship_iDay INTEGER,
    Championship_iGroup INTEGER,
    Championship_idRule_Types INTEGER,
    Championship_iEliminitationLevel INTEGER,
    Playoff_iEliminationLevel INTEGER,
    Playoff_bAwayGame INTEGER,
    Away_iScore INTEGER,
    Away_iReward INTEGER,
    Away_iCashEarned INTEGER,
    Away_iPossessionBall INTEGER,
    Away_Occupation_iOwn INTEGER,
    Away_Occupation_iTheir INTEGER,
    Away_iMVP INTEGER,
    Away_Inflicted_iPasses INTEGER,
    Away_Inflicted_iCatches INTEGER,
    Away_Inflicted_iInterceptions INTEGER,
    Away_Inflicted_iTouchdowns INTEGER,
    Away_Inflicted_iCasualties INTEGER,
    Away_Inflicted_iTackles INTEGER,
    Away_Inflicted_iKO INTEGER,
    Away_Inflicted_iInjuries INTEGER,
    Away_Inflicted_iDead INTEGER,
    Away_Inflicted_iMetersRunning INTEGER,
    Away_Inflicted_iMetersPassing INTEGER,
    Away_Sustained_iPasses INTEGER,
    Away_Sustained_iCatches INTEGER,
    Away_Sustained_iInterceptions INTEGER,
    Away_Sustained_iTouchdowns INTEGER,
    Away_Sustained_iCasualties INTEGER,
    Away_Sustained_iTackles INTEGER,
    Away_Sustained_iKO INTEGER,
    Away_Sustained_iInjuries INTEGER,
    Away_Sustained_iDead INTEGER,
    Away_Sustained_iMetersRunning INTEGER,
    Away_Sustained_iMetersPassing INTEGER,
    Away_iMetersRunning INTEGER,
    Away_iMetersPassing INTEGER,
    Home_iScore INTEGER,
    Home_iReward INTEGER,
    Home_iCashEarned INTEGER,
    Home_iPossessionBall INTEGER,
    Home_Occupation_iOwn INTEGER,
    Home_Occupation_iTheir INTEGER,
    Home_iMVP INTEGER,
    Home_Inflicted_iPasses INTEGER,
    Home_Inflicted_iCatches INTEGER,
    Home_Inflicted_iInterceptions INTEGER,
    Home_Inflicted_iTouchdowns INTEGER,
    Home_Inflicted_iCasualties INTEGER,
    Home_Inflicted_iTackles INTEGER,
    Home_Inflicted_iKO INTEGER,
    Home_Inflicted_iInjuries INTEGER,
    Home_Inflicted_iDead INTEGER,
    Home_Inflicted_iMetersRunning INTEGER,
    Home_Inflicted_iMetersPassing INTEGER,
    Home_Sustained_iPasses INTEGER,
    Home_Sustained_iCatches INTEGER,
    Home_Sustained_iInterceptions INTEGER,
    Home_Sustained_iTouchdowns INTEGER,
    Home_Sustained_iCasualties INTEGER,
    Home_Sustained_iTackles INTEGER,
    Home_Sustained_iKO INTEGER,
    Home_Sustained_iInjuries INTEGER,
    Home_Sustained_iDead INTEGER,
    Home_Sustained_iMetersRunning INTEGER,
    Home_Sustained_iMetersPassing INTEGER,
    Home_iMetersRunning INTEGER,
    Home_iMetersPassing INTEGER,
    iSpectators INTEGER,
    iRating INTEGER,
    bPlayed INTEGER
);

CREATE TABLE SavedGameInfo (
    ID INTEGER PRIMARY KEY,
    strName TEXT,
    strSaveDate TEXT,
    strVersion TEXT,
    Championship_idTeam_Listing INTEGER,
    Championship_strTeamName TEXT,
    Championship_idTeamLogo INTEGER,
    Championship_idRule_Types_Current INTEGER,
    Championship_iCurrentDay INTEGER,
    Championship_iCurrentSeason INTEGER,
    Championship_iTeamCash INTEGER,
    Championship_iTeamValue INTEGER,
    Championship_iTeamPopularity INTEGER,
    Campaign_idCampaign_Listing INTEGER,
    Campaign_bRealTime INTEGER,
    Campaign_iTeamPrestige INTEGER,
    Campaign_iCurrentPeriod INTEGER,
    Match_strSave TEXT,
    Match_idDifficultyLevels INTEGER,
    Match_iStadium INTEGER,
    Match_bDeathZoneEnabled INTEGER,
    iSlot INTEGER,
    strTeamLogo TEXT,
    iLogoRace INTEGER,
    iLogoIndex INTEGER,
    strAvailableRaces TEXT,
    iInMatch INTEGER,
    iRace INTEGER,
    Story_strName TEXT,
    Story_strContext TEXT
);

CREATE TABLE Statistics_Players (
    ID INTEGER PRIMARY KEY,
    idPlayer_Listing INTEGER,
    iMatchPlayed INTEGER,
    iMVP INTEGER,
    Inflicted_iPasses INTEGER,
    Inflicted_iCatches INTEGER,
    Inflicted_iInterceptions INTEGER,
    Inflicted_iTouchdowns INTEGER,
    Inflicted_iCasualties INTEGER,
    Inflicted_iTackles INTEGER,
    Inflicted_iKO INTEGER,
    Inflicted_iStuns INTEGER,
    Inflicted_iInjuries INTEGER,
    Inflicted_iDead INTEGER,
    Inflicted_iMetersRunning INTEGER,
    Inflicted_iMetersPassing INTEGER,
    Sustained_iInterceptions INTEGER,
    Sustained_iCasualties INTEGER,
    Sustained_iTackles INTEGER,
    Sustained_iKO INTEGER,
    Sustained_iStuns INTEGER,
    Sustained_iInjuries INTEGER,
    Sustained_iDead INTEGER
);

CREATE TABLE Statistics_Season_Players (
    ID INTEGER PRIMARY KEY,
    idPlayer_Listing INTEGER,
    iSeason INTEGER,
    iMatchPlayed INTEGER,
    iMVP INTEGER,
    Inflicted_iPasses INTEGER,
    Inflicted_iCatches INTEGER,
    Inflicted_iInterceptions INTEGER,
    Inflicted_iTouchdowns INTEGER,
    Inflicted_iCasualties INTEGER,
    Inflicted_iTackles INTEGER,
    Inflicted_iKO INTEGER,
    Inflicted_iStuns INTEGER,
    Inflicted_iInjuries INTEGER,
    Inflicted_iDead INTEGER,
    Inflicted_iMetersRunning INTEGER,
    Inflicted_iMetersPassing INTEGER,
    Sustained_iInterceptions INTEGER,
    Sustained_iCasualties INTEGER,
    Sustained_iTackles INTEGER,
    Sustained_iKO INTEGER,
    Sustained_iStuns INTEGER,
    Sustained_iInjuries INTEGER,
    Sustained_iDead INTEGER
);

CREATE TABLE Statistics_Teams (
    ID INTEGER PRIMARY KEY,
    idTeam_Listing INTEGER,
    iMatchPlayed INTEGER,
    iMVP INTEGER,
    Inflicted_iPasses INTEGER,
    Inflicted_iCatches INTEGER,
    Inflicted_iInterceptions INTEGER,
    Inflicted_iTouchdowns INTEGER,
    Inflicted_iCasualties INTEGER,
    Inflicted_iTackles INTEGER,
    Inflicted_iKO INTEGER,
    Inflicted_iInjuries INTEGER,
    Inflicted_iDead INTEGER,
    Inflicted_iMetersRunning INTEGER,
    Inflicted_iMetersPassing INTEGER,
    Sustained_iPasses INTEGER,
    Sustained_iCatches INTEGER,
    Sustained_iInterceptions INTEGER,
    Sustained_iTouchdowns INTEGER,
    Sustained_iCasualties INTEGER,
    Sustained_iTackles INTEGER,
    Sustained_iKO INTEGER,
    Sustained_iInjuries INTEGER,
    Sustained_iDead INTEGER,
    Sustained_iMetersRunning INTEGER,
    Sustained_iMetersPassing INTEGER,
    iPoints INTEGER,
    iWins INTEGER,
    iDraws INTEGER,
    iLoss INTEGER,
    iBestMatchRating INTEGER,
    Average_iMatchRating INTEGER,
    Average_iSpectators INTEGER,
    Average_iCashEarned INTEGER,
    iSpectators INTEGER,
    iCashEarned INTEGER,
    iPossessionBall INTEGER,
    Occupation_iOwn INTEGER,
    Occupation_iTheir INTEGER
);

CREATE TABLE Statistics_Season_Teams (
    ID INTEGER PRIMARY KEY,
    idTeam_Listing INTEGER,
    iSeason INTEGER,
    iMatchPlayed INTEGER,
    iMVP INTEGER,
    Inflicted_iPasses INTEGER,
    Inflicted_iCatches INTEGER,
    Inflicted_iInterceptions INTEGER,
    Inflicted_iTouchdowns INTEGER,
    Inflicted_iCasualties INTEGER,
    Inflicted_iTackles INTEGER,
    Inflicted_iKO INTEGER,
    Inflicted_iInjuries INTEGER,
    Inflicted_iDead INTEGER,
    Inflicted_iMetersRunning INTEGER,
    Inflicted_iMetersPassing INTEGER,
    Sustained_iPasses INTEGER,
    Sustained_iCatches INTEGER,
    Sustained_iInterceptions INTEGER,
    Sustained_iTouchdowns INTEGER,
    Sustained_iCasualties INTEGER,
    Sustained_iTackles INTEGER,
    Sustained_iKO INTEGER,
    Sustained_iInjuries INTEGER,
    Sustained_iDead INTEGER,
    Sustained_iMetersRunning INTEGER,
    Sustained_iMetersPassing INTEGER,
    iPoints INTEGER,
    iWins INTEGER,
    iDraws INTEGER,
    iLoss INTEGER,
    iBestMatchRating INTEGER,
    Average_iMatchRating INTEGER,
    Average_iSpectators INTEGER,
    Average_iCashEarned INTEGER,
    iSpectators INTEGER,
    iCashEarned INTEGER,
    iPossessionBall INTEGER,
    Occupation_iOwn INTEGER,
    Occupation_iTheir INTEGER
);

CREATE TABLE Coach (
    ID INTEGER PRIMARY KEY,
    strName TEXT
);

CREATE TABLE AI_Tactics (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idTeam_Listing INTEGER,
    iList_AI_Character_Role_Types TEXT,
    idStrings_Localized INTEGER,
    strName TEXT
);

CREATE TABLE AI_Positions (
    ID INTEGER PRIMARY KEY,
    idAI_Tactics INTEGER,
    iList_Cell TEXT,
    iList_idAI_Character_Role_Types TEXT,
    iRosterNumber INTEGER,
    Attack_idAI_Character_Roles INTEGER,
    Defense_idAI_Character_Roles INTEGER,
    Priority INTEGER
);

CREATE TABLE AI_Character_Roles (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idAI_Character_Role_Types INTEGER,
    idStrings_Localized INTEGER
);

CREATE TABLE AI_Formations (
    ID INTEGER PRIMARY KEY,
    DATA_CONSTANT TEXT,
    idStrings_Localized INTEGER
);

CREATE TABLE Stadiums (
    ID INTEGER PRIMARY KEY,
    idStrings_Localized INTEGER
);

CREATE TABLE Strings_Localized (
    ID INTEGER PRIMARY KEY,
    Label TEXT,
    French TEXT,
    English TEXT,
    Italian TEXT,
    German TEXT,
    Russian TEXT,
    Spanish TEXT,
    Czech TEXT,
    Hungarian TEXT,
    Polish TEXT
);

CREATE TABLE Strings_Formatted (
    ID INTEGER PRIMARY KEY,
    Label TEXT,
    French TEXT,
    English TEXT,
    Italian TEXT,
    German TEXT,
    Russian TEXT,
    Spanish TEXT,
    Czech TEXT,
    Hungarian TEXT,
    Polish TEXT
);

CREATE TABLE Replay_NetCommands (
    ID INTEGER PRIMARY KEY,
    iTurn INTEGER,
    iPlayerIndex INTEGER,
    iType INTEGER,
    iPart1 INTEGER,
    iPart2 INTEGER,
    iPart3 INTEGER,
    iPart4 INTEGER,
    iPart5 INTEGER,
    iPart6 INTEGER,
    iPart7 INTEGER,
    iPart8 INTEGER,
    iPart9 INTEGER,
    iPart10 INTEGER,
    iPart11 INTEGER,
    iPart12 INTEGER
);

