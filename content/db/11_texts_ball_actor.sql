-- Texts of the ball actor: the crowd's throw-in, in the match log.
--
-- Strings_Formatted 1336: the throw-in's direction ($RESULT: the candidate
-- cell's index + 1); 1337: its distance in cells ($RESULT: two dice, 2-12).
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (1336, 'LOG_THROW_IN_DIRECTION', 'The crowd throws the ball back in: direction $RESULT'),
    (1337, 'LOG_THROW_IN_DISTANCE', 'The crowd throws the ball back in: distance $RESULT');
