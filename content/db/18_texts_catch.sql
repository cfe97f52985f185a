-- Texts of the catch and the pick-up.
--
-- Floating texts over a player whose pick-up failed: 901 when the ball came
-- to him (it bounced or was dropped into his cell), 101481 when he ran onto
-- it. The experience awards of a completed pass, an interception and a
-- touchdown use the award texts 1066, 1067 and 102282 to 102285.
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (901, 'FLOATING_CATCH_MISSED', 'Missed!'),
    (101481, 'FLOATING_PICK_UP_MISSED', 'Fumbled the pick-up!');
