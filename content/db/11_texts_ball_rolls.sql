-- Texts of the ball's rolls: the modifier pieces of the pass, catch, pick-up
-- and team-mate throw ($MODIFIER: the piece's faces; $WEATHER: a weather
-- label), the range bands, the pass question of the optional skills and
-- the SafeThrow roll's name.
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (1311, 'MODIFIER_STRONG_ARM', '$MODIFIER {strong arm}'),
    (1312, 'MODIFIER_ACCURATE', '$MODIFIER {accurate}'),
    (1313, 'MODIFIER_STUNTY', '$MODIFIER {stunty}'),
    (1314, 'MODIFIER_DISTURBING_PRESENCE_NEAR', '$MODIFIER {disturbing presence}'),
    (1315, 'MODIFIER_EXTRA_ARM', '$MODIFIER {extra arm}'),
    (1316, 'MODIFIER_LONG_LEGS', '$MODIFIER {long legs}'),
    (1320, 'MODIFIER_BALL_GOOD', '$MODIFIER {pass}'),
    (1321, 'MODIFIER_BALL_BAD', '$MODIFIER {scattered ball}'),
    (1322, 'MODIFIER_BALL_NONE', '$MODIFIER {ball}'),
    (1323, 'MODIFIER_BALL_LONG_LEGS', '$MODIFIER {ball, long legs}'),
    (1325, 'MODIFIER_BALL_BOUNCE', '$MODIFIER {bouncing ball}'),
    (1739, 'MODIFIER_WEATHER_NAMED', '$MODIFIER {$WEATHER}'),
    (1748, 'MODIFIER_DIVING_CATCH', '$MODIFIER {diving catch}'),
    (1869, 'QUESTION_PASS_SKILLS', '$PLAYER passes: $DICERESULT $MODIFIER = $RESULTMOD ($REQUIRED+ needed): $SUCCESS. Use a skill?');

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (102523, 'PASS_RANGE_QUICK', '+1 {quick pass}'),
    (102524, 'PASS_RANGE_SHORT', '0 {short pass}'),
    (102525, 'PASS_RANGE_LONG', '-1 {long pass}'),
    (102526, 'PASS_RANGE_BOMB', '-2 {long bomb}'),
    (102527, 'MODIFIER_TACKLE_ZONES_PIECE', ' {tackle zones'),
    (102528, 'MODIFIER_NERVES_OF_STEEL', ' {tackle zones ignored: nerves of steel}'),
    (102529, 'MODIFIER_BIG_HAND', ' {tackle zones ignored: big hand}'),
    (102530, 'MODIFIER_STUNTY_NO_ZONES', ' {tackle zones ignored: stunty}'),
    (102532, 'MODIFIER_STUNTY_SECRET_WEAPON', ', stunty with a secret weapon}'),
    (102533, 'MODIFIER_LONG_LEGS_CLOSE', ', long legs}'),
    (102534, 'MODIFIER_THROW_TEAM_MATE', '-1 {throw team-mate}'),
    (102538, 'ROLL_SAFE_THROW', 'throws safely'),
    (102781, 'WEATHER_VERY_SUNNY', 'very sunny'),
    (102783, 'WEATHER_POURING_RAIN', 'pouring rain');
