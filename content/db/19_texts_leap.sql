-- Texts of the leap, the dive and the team-mate throw.
--
-- Strings_Formatted 1339: one bounce of a thrown team-mate landing on an
-- occupied cell, in the match log ($RESULT: the scatter direction + 1).
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (1339, 'LOG_LANDING_BOUNCE', 'The thrown player bounces off: direction $RESULT');
