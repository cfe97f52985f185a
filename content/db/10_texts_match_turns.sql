-- Texts of the turns of a turn-based match.
--
-- 829 opens the turnover box. 101437 and 101438 are the quest-track lines of
-- a human side's special turn after the blitz and the quick-snap kick-off
-- events. 102330 warns of the last turns of the match, 102419 of the last
-- turns while the scores are level (the match may go into prolongation), and
-- 102331 that prolongation is due. 103248 and 103247 are the quest-track
-- lines of the wizard window between two turns (a human caster, another
-- caster).
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (829, 'MATCH_TURNOVER', 'Turnover!'),
    (101437, 'QUEST_BLITZ_TURN', 'Blitz! Your team plays a free turn.'),
    (101438, 'QUEST_QUICK_SNAP_TURN', 'Quick snap! Each of your players may move one square.'),
    (102330, 'MATCH_LAST_TURNS', 'Only three turns left in the match!'),
    (102331, 'MATCH_PROLONGATION', 'The scores are level: prolongation!'),
    (102419, 'MATCH_LAST_TURNS_LEVEL', 'Three turns left and the scores are level: prolongation looms!'),
    (103247, 'QUEST_WIZARD_WINDOW_OPPONENT', 'The opposing coach may call the wizard.'),
    (103248, 'QUEST_WIZARD_WINDOW', 'You may call your wizard before the next turn.');
