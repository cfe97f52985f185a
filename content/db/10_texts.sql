-- Texts that the program names by id or label itself.
--
-- Each text table holds one column per language (French, English, Italian,
-- German, Russian, Spanish, Czech, Hungarian, Polish). Rows written with the
-- English text only get it copied into the other languages at the end of
-- the build (90_languages.sql).
--
-- Content texts use their own id ranges so that they never meet the ids the
-- program names: 200000 languages, 201000 races, 202000 skills, 203000 skill
-- categories, 204000 player levels, 205000 casualties, 206000 injuries,
-- 207000 difficulty levels, 208000 rule types and rule sets, 209000 player
-- types, 210000 buyable team items, 211000 characteristics, 212000 equipment,
-- 213000 negotiation answers.

-- Strings_Localized 2: the separator between groups of three digits of an
-- amount; 3 and 4: the day parts before and after noon ($DAY_PART).
INSERT INTO Strings_Localized (ID, Label, French, English, Italian, German, Russian, Spanish, Czech, Hungarian, Polish) VALUES
    (2, 'NUMBER_GROUP_SEPARATOR', ' ', ',', '.', '.', ' ', '.', ' ', ' ', ' '),
    (3, 'DAY_PART_AM', 'AM', 'AM', 'AM', 'AM', 'AM', 'AM', 'AM', 'AM', 'AM'),
    (4, 'DAY_PART_PM', 'PM', 'PM', 'PM', 'PM', 'PM', 'PM', 'PM', 'PM', 'PM');

-- Strings_Formatted 1: an amount ($PRICE, digits grouped); 2: a date; 529: a
-- date with the time of day; 3 and 4: durations (minutes, seconds,
-- hundredths); 5: the time of day ($HOURS_12 runs from 00 to 11).
INSERT INTO Strings_Formatted (ID, Label, French, English, Italian, German, Russian, Spanish, Czech, Hungarian, Polish) VALUES
    (1, 'FORMAT_PRICE', '$PRICE po', '$PRICE gp', '$PRICE mo', '$PRICE GM', '$PRICE зм', '$PRICE mo', '$PRICE zl', '$PRICE at', '$PRICE zm'),
    (2, 'FORMAT_DATE', '$DAY/$MONTH/$YEAR', '$MONTH/$DAY/$YEAR', '$DAY/$MONTH/$YEAR', '$DAY.$MONTH.$YEAR', '$DAY.$MONTH.$YEAR', '$DAY/$MONTH/$YEAR', '$DAY.$MONTH.$YEAR', '$YEAR.$MONTH.$DAY.', '$DAY.$MONTH.$YEAR'),
    (529, 'FORMAT_DATE_TIME', '$DAY/$MONTH/$YEAR $HOUR:$MIN:$SEC', '$MONTH/$DAY/$YEAR $HOUR:$MIN:$SEC', '$DAY/$MONTH/$YEAR $HOUR:$MIN:$SEC', '$DAY.$MONTH.$YEAR $HOUR:$MIN:$SEC', '$DAY.$MONTH.$YEAR $HOUR:$MIN:$SEC', '$DAY/$MONTH/$YEAR $HOUR:$MIN:$SEC', '$DAY.$MONTH.$YEAR $HOUR:$MIN:$SEC', '$YEAR.$MONTH.$DAY. $HOUR:$MIN:$SEC', '$DAY.$MONTH.$YEAR $HOUR:$MIN:$SEC'),
    (3, 'FORMAT_DURATION', '$MINUTES:$SECONDS.$CENTS', '$MINUTES:$SECONDS.$CENTS', '$MINUTES:$SECONDS.$CENTS', '$MINUTES:$SECONDS.$CENTS', '$MINUTES:$SECONDS.$CENTS', '$MINUTES:$SECONDS.$CENTS', '$MINUTES:$SECONDS.$CENTS', '$MINUTES:$SECONDS.$CENTS', '$MINUTES:$SECONDS.$CENTS'),
    (4, 'FORMAT_DURATION_SHORT', '$MINUTES:$SECONDS', '$MINUTES:$SECONDS', '$MINUTES:$SECONDS', '$MINUTES:$SECONDS', '$MINUTES:$SECONDS', '$MINUTES:$SECONDS', '$MINUTES:$SECONDS', '$MINUTES:$SECONDS', '$MINUTES:$SECONDS'),
    (5, 'FORMAT_TIME', '$HOURS_24:$MINUTES', '$HOURS_12:$MINUTES $DAY_PART', '$HOURS_24:$MINUTES', '$HOURS_24:$MINUTES', '$HOURS_24:$MINUTES', '$HOURS_24:$MINUTES', '$HOURS_24:$MINUTES', '$HOURS_24:$MINUTES', '$HOURS_24:$MINUTES');

-- The names of the languages, as the options list shows them: each in its
-- own language, the same in every column.
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (200001, 'LANGUAGE_FRENCH', 'Français'),
    (200002, 'LANGUAGE_ENGLISH', 'English'),
    (200003, 'LANGUAGE_ITALIAN', 'Italiano'),
    (200004, 'LANGUAGE_GERMAN', 'Deutsch'),
    (200005, 'LANGUAGE_RUSSIAN', 'Русский'),
    (200006, 'LANGUAGE_SPANISH', 'Español'),
    (200007, 'LANGUAGE_CZECH', 'Čeština'),
    (200008, 'LANGUAGE_HUNGARIAN', 'Magyar'),
    (200009, 'LANGUAGE_POLISH', 'Polski');

-- Experience awards of a match: the floating text above the player
-- (formatted 1067, $SPP) and the in-game log line (formatted 1066), whose
-- $ACTION is one of the localised action texts 102282 to 102285.
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (1066, 'LOG_EXPERIENCE_AWARD', '$TEAM: $CHARA (#$IDCHARA) earns $SPP SPP for a $ACTION'),
    (1067, 'FLOATING_EXPERIENCE_AWARD', '+$SPP SPP');

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (102282, 'ACTION_TOUCHDOWN', 'touchdown'),
    (102283, 'ACTION_CASUALTY', 'casualty'),
    (102284, 'ACTION_INTERCEPTION', 'interception'),
    (102285, 'ACTION_PASS', 'completed pass');

-- The match log of the rolls (formatted; named values $TEAM, $CHARA,
-- $IDCHARA, $ACTION, $REQUIREDRESULT, $DICERESULT, $DICE2RESULT,
-- $DICE3RESULT, $DETAIL, $SUCCESS, $SKILL, $CONSEQUENCE, $NBREROLLINITIAL,
-- $NBREROLLREMAINING), the modifier pieces of a roll's detail ($MODIFIER)
-- and the heal messages.
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (42, 'LOG_TEAM_REROLL', '$TEAM uses a team re-roll ($NBREROLLREMAINING of $NBREROLLINITIAL left)'),
    (49, 'LOG_ROLL', '$TEAM: $CHARA (#$IDCHARA) $ACTION ($REQUIREDRESULT+): $DETAIL$DICERESULT $SUCCESS'),
    (53, 'LOG_INJURY_ROLL', '$TEAM: $CHARA (#$IDCHARA) $ACTION: $DETAIL$DICERESULT, $CONSEQUENCE'),
    (54, 'LOG_CASUALTY_ROLL', '$TEAM: $CHARA (#$IDCHARA) $ACTION: $DICERESULT ($CONSEQUENCE)'),
    (55, 'LOG_BLOCK_ROLL', '$TEAM: $CHARA (#$IDCHARA) $ACTION: $DICERESULT $DICE2RESULT $DICE3RESULT'),
    (93, 'LOG_SKILL_REROLL', '$TEAM: $CHARA (#$IDCHARA) re-rolls with $SKILL'),
    (170, 'LOG_SKILL_USED', '$TEAM: $CHARA (#$IDCHARA) uses $SKILL'),
    (214, 'LOG_SHADOWING_ROLL', '$TEAM: $CHARA (#$IDCHARA) $ACTION: $DETAIL$DICERESULT $SUCCESS'),
    (215, 'LOG_TENTACLES_ROLL', '$TEAM: $CHARA (#$IDCHARA) $ACTION: $DETAIL$DICERESULT $SUCCESS'),
    (1774, 'LOG_GO_FOR_IT_BLIZZARD', '$TEAM: $CHARA (#$IDCHARA) $ACTION in the blizzard ($REQUIREDRESULT+): $DETAIL$DICERESULT $SUCCESS'),
    (1309, 'MODIFIER_TACKLE_ZONES', '$MODIFIER {tackle zones}'),
    (1310, 'MODIFIER_DISTURBING_PRESENCE', '$MODIFIER {disturbing presence}'),
    (1317, 'MODIFIER_SPRINT', '$MODIFIER {sprint}'),
    (1318, 'MODIFIER_PREHENSIVE_TAILS', '$MODIFIER {prehensile tails}'),
    (1319, 'MODIFIER_TWO_HEADS', '$MODIFIER {two heads}'),
    (1326, 'MODIFIER_WEATHER', '$MODIFIER {weather}'),
    (1327, 'MODIFIER_SURE_FEET', '$MODIFIER {sure feet}'),
    (1747, 'MODIFIER_TITCHY', '$MODIFIER {titchy}'),
    (124, 'MESSAGE_BALM_USED', '$TEAM heals $CHARA (#$IDCHARA) with $NBBALMUSED balm ($NBBALMREMAINING left)'),
    (365, 'MESSAGE_APOTHECARY_CALLED', '$TEAM calls the apothecary for $CHARA (#$IDCHARA)'),
    (366, 'MESSAGE_APOTHECARY_HEALED', 'The apothecary heals $CHARA (#$IDCHARA) of $TEAM'),
    (367, 'MESSAGE_APOTHECARY_BETTER', 'The apothecary eases the injury of $CHARA (#$IDCHARA) of $TEAM'),
    (368, 'MESSAGE_APOTHECARY_NO_BETTER', 'The apothecary cannot help $CHARA (#$IDCHARA) of $TEAM');

-- The names of the rolls (the $ACTION of a roll's log line), the block
-- faces, the injury outcomes and the words a roll's line ends with.
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (271, 'ROLL_GO_FOR_IT', 'goes for it'),
    (272, 'ROLL_PASS', 'passes'),
    (273, 'ROLL_CATCH', 'catches'),
    (274, 'ROLL_PICK_UP', 'picks up the ball'),
    (275, 'ROLL_ARMOUR', 'armour roll'),
    (276, 'ROLL_DODGE', 'dodges'),
    (277, 'ROLL_INJURY', 'injury roll'),
    (278, 'ROLL_CASUALTY', 'casualty roll'),
    (279, 'ROLL_BLOCK', 'blocks'),
    (280, 'BLOCK_FACE_ATTACKER_DOWN', 'attacker down'),
    (281, 'BLOCK_FACE_BOTH_DOWN', 'both down'),
    (282, 'BLOCK_FACE_PUSHED', 'pushed'),
    (283, 'BLOCK_FACE_DEFENDER_STUMBLES', 'defender stumbles'),
    (284, 'BLOCK_FACE_DEFENDER_DOWN', 'defender down'),
    (456, 'ROLL_LEAP', 'leaps'),
    (477, 'ROLL_LANDING', 'lands'),
    (478, 'ROLL_THROW_TEAM_MATE', 'throws a team-mate'),
    (495, 'ROLL_PRO_SKILL', 'Pro roll'),
    (515, 'ROLL_JUMP_UP', 'jumps up'),
    (915, 'ROLL_STAND_UP', 'stands up'),
    (285, 'INJURY_RESULT_STUNNED', 'stunned'),
    (286, 'INJURY_RESULT_KNOCKED_OUT', 'knocked out'),
    (288, 'INJURY_RESULT_CASUALTY', 'casualty'),
    (102239, 'ROLL_SUCCESS', 'success'),
    (102240, 'ROLL_FAILURE', 'failure'),
    (102242, 'ROLL_EXTRA_MODIFIER', 'modifier'),
    (102327, 'ROLL_INJURY_MODIFIER', 'injury modifier'),
    (102492, 'ROLL_NATURAL', '(natural)'),
    (102519, 'ROLL_HAIL_MARY', 'Hail Mary pass'),
    (102520, 'PASS_ACCURATE', 'accurate'),
    (102521, 'PASS_INACCURATE', 'inaccurate'),
    (102522, 'PASS_FUMBLED', 'fumbled'),
    (102537, 'ROLL_PRO', 'Pro');
