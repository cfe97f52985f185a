-- Pre-match training: the load and intensity types a coach chooses before a
-- session. Modifier_fDuration (seconds) is added to the session's default
-- duration ("Match/Training/DefaultDuration"); Modifier_fProgressSpeed is
-- the menus' speed factor of the charging bar. The training percentage
-- itself follows from the IDs (1 light, 2 normal, 3 heavy). Names at
-- 226000 + 10 x kind + id (kind 0 loads, 1 intensities).

INSERT INTO Training_Load_Types (ID, idStrings_Localized, Modifier_fProgressSpeed, Modifier_fDuration) VALUES
    (1, 226001, 1.0, -1.0),
    (2, 226002, 1.25, 0.0),
    (3, 226003, 1.5, 1.0);

INSERT INTO Training_Intensity_Types (ID, idStrings_Localized, Modifier_fProgressSpeed, Modifier_fDuration) VALUES
    (1, 226011, 1.0, -0.5),
    (2, 226012, 1.25, 0.0),
    (3, 226013, 1.5, 0.5);

INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (226001, 'TRAINING_LOAD_LIGHT', 'Light load'),
    (226002, 'TRAINING_LOAD_NORMAL', 'Normal load'),
    (226003, 'TRAINING_LOAD_HEAVY', 'Heavy load'),
    (226011, 'TRAINING_INTENSITY_LOW', 'Low intensity'),
    (226012, 'TRAINING_INTENSITY_MEDIUM', 'Medium intensity'),
    (226013, 'TRAINING_INTENSITY_HIGH', 'High intensity');
