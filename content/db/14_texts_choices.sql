-- The optional-skill questions and the waits they show (English; the
-- languages file copies them). $CHARA and $IDCHARA name the character the
-- text is about; $RESULTDODGE is the dodger's kept die.
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (398, 'QUESTION_USE_SHADOWING', 'Should $CHARA (#$IDCHARA) use Shadowing?'),
    (402, 'WAIT_SHADOWING', 'The opponent decides whether to shadow $CHARA (#$IDCHARA)...'),
    (503, 'WAIT_TENTACLES', 'The opponent decides whether to hold $CHARA (#$IDCHARA) with Tentacles...'),
    (504, 'QUESTION_USE_TENTACLES', 'Should $CHARA (#$IDCHARA) use Tentacles?'),
    (218, 'QUESTION_USE_DIVING_TACKLE', 'The dodger rolled $RESULTDODGE. Should $CHARA (#$IDCHARA) use Diving Tackle?'),
    (622, 'WAIT_DIVING_TACKLE', 'The opponent decides whether to dive on the dodge of $CHARA (#$IDCHARA)...'),
    (1043, 'QUESTION_USE_STAB', 'Should $CHARA (#$IDCHARA) use Stab?'),
    (1308, 'WAIT_STAB', 'The opponent decides whether $CHARA (#$IDCHARA) uses Stab...'),
    (1951, 'QUESTION_USE_JUGGERNAUT', 'Should $CHARA (#$IDCHARA) use Juggernaut?'),
    (559, 'QUESTION_USE_WRESTLE', 'Should $CHARA (#$IDCHARA) use Wrestle?'),
    (560, 'WAIT_WRESTLE', 'The opponent decides whether $CHARA (#$IDCHARA) uses Wrestle...');

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (102125, 'WAIT_JUGGERNAUT', 'The opponent decides whether to use Juggernaut...');
