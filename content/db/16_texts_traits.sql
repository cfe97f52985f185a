-- Texts of the traits, blood lust, the gaze and the skill contests.
--
-- Strings_Formatted 505: a tentacles or shadowing contest under older rules
-- (both sides roll): the user ($NAMECHARAC) against the mover
-- ($NAMETARGET); 1759: a shadowing contest under current rules (the mover's
-- roll alone). $SKILLRESULT is the result word (102239 caught, 102240 got
-- away).
INSERT INTO Strings_Formatted (ID, Label, English) VALUES
    (505, 'LOG_SKILL_CONTEST', '$TEAMCHARAC: $NAMECHARAC (#$IDCHARAC) $RESULTCHARAC against $TEAMTARGET: $NAMETARGET (#$IDTARGET) $RESULTTARGET: $SKILLRESULT'),
    (1759, 'LOG_SHADOWING_CONTEST', '$TEAMCHARAC: $NAMECHARAC (#$IDCHARAC) tries to shake off the shadower: $RESULTCHARAC, $SKILLRESULT');
