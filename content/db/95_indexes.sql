-- Indexes of the main database. Texts are looked up by label one statement
-- at a time when they are not preloaded; without an index each lookup reads
-- the whole table. (User databases copy table definitions only, so these stay
-- in the main database.)

CREATE INDEX Strings_Localized_Label ON Strings_Localized (Label);
CREATE INDEX Strings_Formatted_Label ON Strings_Formatted (Label);
