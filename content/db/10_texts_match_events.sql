-- Texts of the kick-off events: the events' names in the log, their
-- explanations, the master chef and the hints of the event states.

-- Strings_Localized: the events' names (the log line 41 shows them), the
-- hints of the free turn and its end, and the quest line of the kicking
-- side's second placement.
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (249, 'KICKOFF_EVENT_GET_THE_REF', 'Get the Ref'),
    (250, 'KICKOFF_EVENT_RIOT', 'Riot'),
    (253, 'KICKOFF_EVENT_HIGH_KICK', 'High Kick'),
    (254, 'KICKOFF_EVENT_PERFECT_DEFENCE', 'Perfect Defence'),
    (255, 'KICKOFF_EVENT_CHEERING_FANS', 'Cheering Fans'),
    (256, 'KICKOFF_EVENT_THROW_A_ROCK', 'Throw a Rock'),
    (257, 'KICKOFF_EVENT_PITCH_INVASION', 'Pitch Invasion'),
    (916, 'KICKOFF_EVENT_WEATHER_CHANGE', 'Changing Weather'),
    (917, 'KICKOFF_EVENT_COACHING', 'Brilliant Coaching'),
    (918, 'KICKOFF_EVENT_QUICK_SNAP', 'Quick Snap!'),
    (919, 'KICKOFF_EVENT_BLITZ', 'Blitz!'),
    (369, 'HINT_KICKOFF_RESUMES', 'The kick-off resumes.'),
    (101360, 'HINT_KICKOFF_FREE_TURN', 'Free turn: move your players before the ball lands.'),
    (101436, 'QUEST_KICKOFF_PLACE_AGAIN', 'Perfect Defence: place your team again.');

-- Strings_Formatted: the log line of the event ($ENGAGEMENTEVENTNAME), the
-- box around an explanation ($EXPLAIN), the explanations (named values
-- $TEAM, $CHARACTER, $TEAM1, $TEAM2, $DICE1, $DICE2, $FAME1, $FAME2,
-- $CHEERLEADERS1, $CHEERLEADERS2, $ASSISTANT1, $ASSISTANT2, $RESULT1,
-- $RESULT2, $RESULT, $NB_TURN, $TIME, $RIOT_DURATION, $REFEREE_ACTION,
-- $WEATHER), the riot's pieces, the weather kinds and the master chef.
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (41, 'LOG_KICKOFF_EVENT', 'Kick-off event: $ENGAGEMENTEVENTNAME'),
    (133, 'KICKOFF_EVENT_BOX', '$EXPLAIN'),
    (8, 'EXPLAIN_GET_THE_REF', 'Get the Ref: the fans take care of the referee. Each team gets a free bribe.'),
    (1340, 'EXPLAIN_RIOT', 'Riot ($RESULT): the referee $REFEREE_ACTION $RIOT_DURATION.'),
    (12, 'EXPLAIN_PERFECT_DEFENCE', 'Perfect Defence: the kicking team may place its players again.'),
    (11, 'EXPLAIN_HIGH_KICK', 'High Kick: $TEAM may put one player under the ball.'),
    (1341, 'EXPLAIN_CHEERING_FANS', 'Cheering Fans: $TEAM1 $DICE1+$FAME1+$CHEERLEADERS1=$RESULT1, $TEAM2 $DICE2+$FAME2+$CHEERLEADERS2=$RESULT2. $TEAM gets a re-roll.'),
    (507, 'EXPLAIN_WEATHER_CHANGE', 'Changing Weather: $DICE1+$DICE2=$RESULT, $WEATHER.'),
    (1342, 'EXPLAIN_COACHING', 'Brilliant Coaching: $TEAM1 $DICE1+$FAME1+$ASSISTANT1=$RESULT1, $TEAM2 $DICE2+$FAME2+$ASSISTANT2=$RESULT2. $TEAM gets a re-roll.'),
    (509, 'EXPLAIN_QUICK_SNAP', 'Quick Snap! $TEAM may move each player one square.'),
    (510, 'EXPLAIN_BLITZ', 'Blitz! $TEAM gets a free turn.'),
    (1343, 'EXPLAIN_THROW_A_ROCK', 'Throw a Rock: $TEAM1 $DICE1+$FAME1=$RESULT1, $TEAM2 $DICE2+$FAME2=$RESULT2. The rock hits $CHARACTER.'),
    (1344, 'EXPLAIN_PITCH_INVASION', 'Pitch Invasion: the fans of $TEAM1 ($FAME1) and $TEAM2 ($FAME2) storm the pitch.'),
    (16, 'RIOT_DURATION_TURNS', '$NB_TURN turn(s)'),
    (774, 'RIOT_DURATION_TIME', '$TIME seconds'),
    (784, 'RIOT_REFEREE_ADDS', 'adds'),
    (786, 'RIOT_REFEREE_REMOVES', 'takes off'),
    (1552, 'KICKOFF_WEATHER_SWELTERING_HEAT', 'Sweltering Heat'),
    (1553, 'KICKOFF_WEATHER_VERY_SUNNY', 'Very Sunny'),
    (1554, 'KICKOFF_WEATHER_NICE', 'Nice'),
    (1555, 'KICKOFF_WEATHER_POURING_RAIN', 'Pouring Rain'),
    (1556, 'KICKOFF_WEATHER_BLIZZARD', 'Blizzard'),
    (1558, 'LOG_MASTER_CHEF', '$TEAM: master chef $DICERESULT $DICE2RESULT $DICE3RESULT, $RESULT1 re-roll(s) won, $RESULT2 taken from $TEAM2'),
    (1736, 'MASTER_CHEF_BOX', 'Halfling Master Chef'),
    (1737, 'MASTER_CHEF_BOX_TEAM', ' - $TEAM: $DICERESULT $DICE2RESULT $DICE3RESULT, $RESULT1 re-roll(s) won, $RESULT2 taken from $TEAM2');
