-- Texts of the fouls, the real-time fight and the multiple-block questions
-- (English; the languages file copies them into the other columns).

-- The referee's announcements in the match log ($TEAM, $CHARA, $IDCHARA)
-- and the questions of the bribe and of Multiple Block ($CHARA, $IDCHARA).
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (358, 'LOG_SENT_OFF_ARMOUR_DOUBLE', 'The referee saw the foul of $CHARA (#$IDCHARA) of $TEAM (double on the armour roll): sent off!'),
    (511, 'QUESTION_USE_MULTIPLE_BLOCK', 'Does $CHARA (#$IDCHARA) use Multiple Block against a second opponent?'),
    (512, 'WAIT_OPPONENT_MULTIPLE_BLOCK', 'The opponent decides whether $CHARA (#$IDCHARA) uses Multiple Block...'),
    (558, 'QUESTION_BRIBE_REFEREE', 'The referee sends $CHARA (#$IDCHARA) off. Bribe the referee?'),
    (1080, 'LOG_SENT_OFF_INJURY_DOUBLE', 'The referee saw the foul of $CHARA (#$IDCHARA) of $TEAM (double on the injury roll): sent off!');

-- The question of the second block of a Multiple Block.
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (797, 'QUESTION_SECOND_MULTIPLE_BLOCK', 'Make the second block?');
