-- Texts of the kick-off placement: the rule hints and the placing side's
-- hint on the quest track, the wait box while character models load, and
-- the in-game log's line when a team has finished its set-up.
--
-- Strings_Localized 2114-2117: the placement rules not met yet (players on
-- the pitch, on the line of scrimmage, at most two in each wide zone);
-- 101434 and 101435: the kicking and the receiving side place; 102214: the
-- wait box's title while models load.
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (2114, 'PLACEMENT_RULE_ON_FIELD', 'Put eleven players on the pitch, or all you have'),
    (2115, 'PLACEMENT_RULE_LINE_OF_SCRIMMAGE', 'Put at least three players on the line of scrimmage'),
    (2116, 'PLACEMENT_RULE_LEFT_WIDE_ZONE', 'No more than two players in the left wide zone'),
    (2117, 'PLACEMENT_RULE_RIGHT_WIDE_ZONE', 'No more than two players in the right wide zone'),
    (101434, 'PLACEMENT_HINT_KICKING', 'Set up your team to kick off'),
    (101435, 'PLACEMENT_HINT_RECEIVING', 'Set up your team to receive the kick-off'),
    (102214, 'PLACEMENT_LOADING_TITLE', 'Loading players');

-- Strings_Formatted 40: the in-game log's line when a team has finished its
-- set-up ($TEAM: the team's name, $COUNT: its players on the pitch, two
-- digits); 1030: the wait box's line while a model loads ($LOADING: the
-- player's name).
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (40, 'LOG_PLACEMENT_DONE', '$TEAM sets up with $COUNT players'),
    (1030, 'PLACEMENT_LOADING_PLAYER', 'Loading $LOADING');
