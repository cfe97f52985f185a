-- Texts of the block dice, the push destination and the follow-up.

-- 65: the kept block face in the match log; 1871: the optional-skills
-- question of a block; 126: the follow-up question.
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (65, 'LOG_BLOCK_KEPT_FACE', '$TEAM: $CHARA (#$IDCHARA) keeps $DICERESULT'),
    (126, 'ASK_FOLLOW_PUSHED', 'Should $CHARA (#$IDCHARA) follow $PUSHEDCHARA (#$PUSHEDIDCHARA)?'),
    (1871, 'ASK_BLOCK_OPTIONAL_SKILLS', 'Block result: $RESULT. Which skills does $PLAYER use?');
