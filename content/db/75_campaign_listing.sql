-- Campaign_Listing: the championships of the campaign map. A cycle has four
-- periods (the "Campaign" node's "NbPeriods"); each period offers three
-- championships, one per campaign rule (strChampionshipRule names a
-- Campaign_Rule_Listing strName). The player plays one of the unlocked ones
-- of the period; the others are simulated among the remaining teams. The
-- first of a finished championship gains Reward_iMaxPrestige, the last
-- Reward_iMinPrestige; a championship unlocks once the player's prestige
-- reaches iMinimumRequiredPrestige (those needing 0 start unlocked).
-- Names and backgrounds at 227100.

INSERT INTO Campaign_Listing (
    ID, iPeriod, strChampionshipRule, strScenario, strSpecialRules,
    idStrings_Localized_Name, idStrings_Formatted_Background,
    Reward_iMinPrestige, Reward_iMaxPrestige, iMinimumRequiredPrestige, bPlayed, bUnlocked)
VALUES
    (1, 1, 'Campaign_VillageLeague', '', '', 227101, 227102, 0, 20, 0, 0, 1),
    (2, 1, 'Campaign_HarvestCup', '', '', 227103, 227104, 0, 25, 0, 0, 1),
    (3, 1, 'Campaign_EvergildPlayoff', '', '', 227105, 227106, 0, 40, 30, 0, 0),
    (4, 2, 'Campaign_VillageLeague', '', '', 227107, 227108, 0, 25, 0, 0, 1),
    (5, 2, 'Campaign_HarvestCup', '', '', 227109, 227110, 0, 30, 20, 0, 0),
    (6, 2, 'Campaign_EvergildPlayoff', '', '', 227111, 227112, 0, 45, 50, 0, 0),
    (7, 3, 'Campaign_VillageLeague', '', '', 227113, 227114, 0, 30, 10, 0, 0),
    (8, 3, 'Campaign_HarvestCup', '', '', 227115, 227116, -5, 35, 40, 0, 0),
    (9, 3, 'Campaign_EvergildPlayoff', '', '', 227117, 227118, -10, 50, 70, 0, 0),
    (10, 4, 'Campaign_VillageLeague', '', '', 227119, 227120, 0, 35, 20, 0, 0),
    (11, 4, 'Campaign_HarvestCup', '', '', 227121, 227122, -5, 40, 60, 0, 0),
    (12, 4, 'Campaign_EvergildPlayoff', '', '', 227123, 227124, -15, 60, 90, 0, 0);

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (227101, 'CAMPAIGN_MUDWATER_LEAGUE', 'Mudwater league'),
    (227102, 'CAMPAIGN_MUDWATER_LEAGUE_INFO', 'Spring rains turn the river meadows into pitches. Eight teams slog it out.'),
    (227103, 'CAMPAIGN_SOWING_CUP', 'Sowing cup'),
    (227104, 'CAMPAIGN_SOWING_CUP_INFO', 'The farmers bet their seed corn on this cup. Do not lose it for them.'),
    (227105, 'CAMPAIGN_THAW_PLAYOFF', 'Thaw play-off'),
    (227106, 'CAMPAIGN_THAW_PLAYOFF_INFO', 'Only teams with a name are asked to the first knock-out of the year.'),
    (227107, 'CAMPAIGN_HIGHSUN_LEAGUE', 'Highsun league'),
    (227108, 'CAMPAIGN_HIGHSUN_LEAGUE_INFO', 'Long days, dry pitches and crowds that never go home.'),
    (227109, 'CAMPAIGN_TOLLBRIDGE_CUP', 'Tollbridge cup'),
    (227110, 'CAMPAIGN_TOLLBRIDGE_CUP_INFO', 'The bridge keepers pay well; the bridge keepers also bribe well.'),
    (227111, 'CAMPAIGN_SOLSTICE_PLAYOFF', 'Solstice play-off'),
    (227112, 'CAMPAIGN_SOLSTICE_PLAYOFF_INFO', 'One night, eight teams, one trophy of molten gold.'),
    (227113, 'CAMPAIGN_GOLDLEAF_LEAGUE', 'Goldleaf league'),
    (227114, 'CAMPAIGN_GOLDLEAF_LEAGUE_INFO', 'The orchards of Evergild host the league of the falling leaves.'),
    (227115, 'CAMPAIGN_CIDERPRESS_CUP', 'Ciderpress cup'),
    (227116, 'CAMPAIGN_CIDERPRESS_CUP_INFO', 'Played between barrels. The referees are rarely sober.'),
    (227117, 'CAMPAIGN_HUNTERS_MOON_PLAYOFF', 'Hunter''s moon play-off'),
    (227118, 'CAMPAIGN_HUNTERS_MOON_PLAYOFF_INFO', 'Under the red moon the best teams of the autumn hunt each other.'),
    (227119, 'CAMPAIGN_FROSTBITE_LEAGUE', 'Frostbite league'),
    (227120, 'CAMPAIGN_FROSTBITE_LEAGUE_INFO', 'Frozen ground, frozen fingers, hot tempers.'),
    (227121, 'CAMPAIGN_LONGNIGHT_CUP', 'Longnight cup'),
    (227122, 'CAMPAIGN_LONGNIGHT_CUP_INFO', 'Torches around the pitch and wolves beyond them.'),
    (227123, 'CAMPAIGN_EVERGILD_CROWN', 'Evergild crown'),
    (227124, 'CAMPAIGN_EVERGILD_CROWN_INFO', 'The last knock-out of the year decides who rules the Evergild pitches.');
