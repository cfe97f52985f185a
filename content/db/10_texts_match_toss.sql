-- Texts of the coin toss, the weather roll and the drive start (English;
-- the languages file copies them).
--
-- In-game log lines (formatted): 1065 the call is asked ($TEAM1 and $TEAM2
-- the teams' names, $SHORTTEAM1 and $SHORTTEAM2 their shown names), 30 the
-- call ($TEAM, $TOSSRESULT one of 240/241), 36 the role chosen by the toss
-- winner ($TEAM, $ENGAGEMENTROLE one of 242/243), 1658 the weather roll
-- ($DICE1, $DICE2, $RESULT, $WEATHER one of 102780 to 102784), 1720 the
-- sponsor cheerleaders' bonus in a knocked-out recovery roll ($MODIFIER).
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (1065, 'LOG_TOSS_CALL_ASKED', '$TEAM1 ($SHORTTEAM1) meet $TEAM2 ($SHORTTEAM2): heads or tails?'),
    (30, 'LOG_TOSS_CALL', '$TEAM calls $TOSSRESULT.'),
    (36, 'LOG_TOSS_ROLE', '$TEAM chooses to $ENGAGEMENTROLE.'),
    (1658, 'LOG_WEATHER', 'Weather: $DICE1 + $DICE2 = $RESULT, $WEATHER.'),
    (1720, 'LOG_SPONSOR_CHEERLEADERS_BONUS', '+$MODIFIER sponsor cheerleaders');

-- The faces of the coin, the kick-off roles, the weathers and the name of
-- the knocked-out recovery roll (the $ACTION of its log line). 102781 and
-- 102783 come with the ball's rolls.
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (240, 'TOSS_HEADS', 'heads'),
    (241, 'TOSS_TAILS', 'tails'),
    (242, 'ROLE_KICK', 'kick'),
    (243, 'ROLE_RECEIVE', 'receive'),
    (1075, 'ROLL_KNOCKED_OUT_RECOVERY', 'recovery'),
    (102780, 'WEATHER_SWELTERING_HEAT', 'sweltering heat'),
    (102782, 'WEATHER_NICE', 'nice'),
    (102784, 'WEATHER_BLIZZARD', 'blizzard');
