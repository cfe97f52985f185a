-- Texts of the leap, the dive and the team-mate throw.
--
-- Strings_Formatted 1339: one bounce in the match log, of the ball or of a
-- thrown team-mate landing on an occupied cell ($RESULT: the scatter
-- direction + 1).
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (1339, 'LOG_BOUNCE', 'Bounce: direction $RESULT');
