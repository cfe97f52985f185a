-- The texts of the sponsor objectives and of the buyable team items, and
-- their links from "Sponsor_Objectives" (idStrings_Formatted) and
-- "Team_BuyableItems" (idStrings_Formated). An objective text shows its
-- target as the sponsor manager hands it out: $OBJECTIVE is already absolute
-- for objectives 2 (teams of the championship) and 4 (team value), and
-- $VALUE is what meeting it is worth.

INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (214001, 'SPONSOR_OBJECTIVE_WIN_RATIO', 'Win $OBJECTIVE% of your matches ($VALUE)'),
    (214002, 'SPONSOR_OBJECTIVE_RANKING', 'Finish among the top $OBJECTIVE teams ($VALUE)'),
    (214003, 'SPONSOR_OBJECTIVE_STATISTICS', 'Lead $OBJECTIVE statistics of the championship ($VALUE)'),
    (214004, 'SPONSOR_OBJECTIVE_TEAM_VALUE', 'Raise the team value to $OBJECTIVE ($VALUE)'),
    (214005, 'SPONSOR_OBJECTIVE_POPULARITY', 'Reach a fan factor of $OBJECTIVE ($VALUE)'),
    (214006, 'SPONSOR_OBJECTIVE_SEASON', 'Play the season to its end ($VALUE)'),
    (214101, 'ITEM_BALMS_INFO', 'Heals a knocked-out or stunned player during a match. $PRICE each.'),
    (214102, 'ITEM_POPULARITY_INFO', 'More fans in the stands and more gate money. $PRICE a point.'),
    (214103, 'ITEM_CHEERLEADERS_INFO', 'Cheerleaders lift the crowd behind the team. $PRICE each.'),
    (214111, 'ITEM_APOTHECARY_INFO', 'Tends one casualty per match. $PRICE.'),
    (214112, 'ITEM_REROLL_INFO', 'One more team re-roll per half. $PRICE each for this race.'),
    (214113, 'ITEM_ASSISTANT_COACH_INFO', 'Sharper tactics on the sideline. $PRICE each.');

UPDATE Sponsor_Objectives SET idStrings_Formatted = 214000 + ID;
UPDATE Team_BuyableItems SET idStrings_Formated = 214100 + ID;
