-- Texts of the skill and trait rolls: the roll names (the $ACTION of the
-- roll's log line), the contest throws' detail pieces (the movement unit,
-- the opponent mark) and the lost-control modifier pieces (the text after
-- the modifier's faces; WildAnimal's piece closes the "{" its faces open).
INSERT INTO Strings_Localized (ID, Label, English) VALUES
    (10, 'UNIT_MOVEMENT', 'MA'),
    (469, 'ROLL_CHAINSAW', 'starts the chainsaw'),
    (472, 'ROLL_IS_HUNGRY', 'holds its hunger'),
    (473, 'ROLL_TRY_TO_EAT', 'tries to eat a team-mate'),
    (492, 'ROLL_TENTACLES', 'breaks free of the tentacles'),
    (511, 'ROLL_SHADOWING', 'shakes off the shadower'),
    (821, 'ROLL_DAUNTLESS', 'dauntless'),
    (102246, 'ROLL_OPPONENT', 'opponent'),
    (102531, 'MODIFIER_REALLY_STUPID_HELP', '2 {team-mate help}'),
    (102535, 'MODIFIER_WILD_ANIMAL_BLOCK', 'block}'),
    (102536, 'MODIFIER_WILD_ANIMAL_BLITZ', 'blitz}'),
    (102539, 'ROLL_FOUL_APPEARANCE', 'faces a foul appearance'),
    (102630, 'ROLL_HYPNOTIC_GAZE', 'hypnotic gaze'),
    (102815, 'ROLL_BLOOD_LUST', 'blood lust'),
    (103163, 'ROLL_ANIMOSITY', 'animosity');
