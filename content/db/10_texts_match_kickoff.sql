-- Texts of the kick-off: the scatter of the kick in the match log, the
-- touchback notice, the landing line of the quest track, and the
-- announcements of a forfeit when a team has nobody left to field.
--
-- Strings_Formatted 1333: the scatter's direction ($RESULTDIR, 1 to 8);
-- 1334: its distance in cells ($RESULTDIST) with $SKILL the Kick skill's
-- part (text 1335 with $DICE, the distance rolled, or nothing).
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (1333, 'LOG_KICKOFF_DIRECTION', '$TEAM: $CHARA (#$IDCHARA) kicks off: direction $RESULTDIR'),
    (1334, 'LOG_KICKOFF_DISTANCE', '$TEAM: $CHARA (#$IDCHARA) kicks off: distance $RESULTDIST$SKILL'),
    (1335, 'LOG_KICKOFF_KICK_SKILL', ' (Kick: $DICE halved)');

-- Strings_Localized 831: the touchback notice; 101449: the quest track's
-- line while the kick comes down off the pitch.
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (831, 'KICKOFF_TOUCHBACK', 'Touchback! Choose the player who gets the ball.'),
    (101449, 'KICKOFF_LANDING_OUT', 'The ball will land out of bounds: touchback.');

-- Strings_Formatted 1129 to 1132: the forfeit announcements ($TEAM1 the team
-- that cannot field, $TEAM2 the other, $NBTOUCHDOWN the touchdowns awarded,
-- $TURNORTIME text 102380 or 102381).
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (1129, 'FORFEIT_NOBODY', 'Neither team has a player left to field. The match is over.'),
    (1130, 'FORFEIT_TEAM', '$TEAM1 has no player left to field and forfeits: $TEAM2 is awarded $NBTOUCHDOWN touchdown(s).'),
    (1131, 'FORFEIT_KNOCKED_OUT', '$TEAM1 has only knocked-out players: $TEAM2 scores a touchdown and the $TURNORTIME moves on.'),
    (1132, 'FORFEIT_BOTH_KNOCKED_OUT', 'Neither team can field a player: the $TURNORTIME moves on.');

-- Strings_Localized 102380 (real time) and 102381 (turn-based): the word for
-- how the match advances in the forfeit announcements.
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (102380, 'FORFEIT_TIME', 'clock'),
    (102381, 'FORFEIT_TURN', 'turn counter');
