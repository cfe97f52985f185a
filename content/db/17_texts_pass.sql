-- Texts of the pass and the hand-off.
--
-- Floating texts over the thrower after its pass roll (899 accurate, 898
-- inaccurate, 897 fumbled) and over an interceptor whose roll failed (900).
-- The failed catch (901) is the catch's text. Strings_Formatted 1338 is the
-- match-log line of one scatter draw of an inaccurate pass or a thrown
-- team-mate: $RESULT is the direction, 1 to 8.
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (897, 'FLOATING_PASS_FUMBLED', 'Fumble!'),
    (898, 'FLOATING_PASS_INACCURATE', 'Inaccurate!'),
    (899, 'FLOATING_PASS_ACCURATE', 'Accurate!'),
    (900, 'FLOATING_INTERCEPTION_MISSED', 'Interception missed!');

INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (1338, 'LOG_SCATTER', 'The ball scatters: direction $RESULT');
