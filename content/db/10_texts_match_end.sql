-- Texts of the end of a drive and of the match: the touchdown, half time,
-- the final whistle and the touchdown replay.
--
-- Strings_Formatted 50: the touchdown line of the in-game log ($CHARA the
-- scorer, $IDCHARA his number on two digits, $TEAM his team).
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (50, 'LOG_TOUCHDOWN', '$TEAM: $CHARA (#$IDCHARA) scores a touchdown!');

-- Strings_Localized 339: the half-time line of the in-game log; 340: the
-- touchdown announcement; 341: the half-time announcement; 377: the end of
-- the match; 102807: shown while the other side watches its replay.
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (339, 'LOG_HALF_TIME', 'Half time'),
    (340, 'MSG_TOUCHDOWN', 'Touchdown!'),
    (341, 'MSG_HALF_TIME', 'Half time!'),
    (377, 'MSG_MATCH_OVER', 'The match is over'),
    (102807, 'MSG_WAIT_REPLAY', 'Please wait: your opponent is watching the replay');
