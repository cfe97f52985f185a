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
