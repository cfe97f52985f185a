-- Texts written in English only read the same in every language until they
-- are translated: every language cell still NULL takes the English text.

UPDATE Strings_Localized SET French = English WHERE French IS NULL;
UPDATE Strings_Localized SET Italian = English WHERE Italian IS NULL;
UPDATE Strings_Localized SET German = English WHERE German IS NULL;
UPDATE Strings_Localized SET Russian = English WHERE Russian IS NULL;
UPDATE Strings_Localized SET Spanish = English WHERE Spanish IS NULL;
UPDATE Strings_Localized SET Czech = English WHERE Czech IS NULL;
UPDATE Strings_Localized SET Hungarian = English WHERE Hungarian IS NULL;
UPDATE Strings_Localized SET Polish = English WHERE Polish IS NULL;

UPDATE Strings_Formatted SET French = English WHERE French IS NULL;
UPDATE Strings_Formatted SET Italian = English WHERE Italian IS NULL;
UPDATE Strings_Formatted SET German = English WHERE German IS NULL;
UPDATE Strings_Formatted SET Russian = English WHERE Russian IS NULL;
UPDATE Strings_Formatted SET Spanish = English WHERE Spanish IS NULL;
UPDATE Strings_Formatted SET Czech = English WHERE Czech IS NULL;
UPDATE Strings_Formatted SET Hungarian = English WHERE Hungarian IS NULL;
UPDATE Strings_Formatted SET Polish = English WHERE Polish IS NULL;
