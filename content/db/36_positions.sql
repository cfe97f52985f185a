-- Starting skills of the Human and Orc positions, in the order they are
-- listed (iOrder). Skill ids: 6 Catch, 7 Dodge, 13 MightyBlow, 18
-- AlwaysHungry, 19 Regeneration, 30 Block, 31 BoneHead, 44 Loner, 47 Pass,
-- 51 ReallyStupid, 52 RightStuff, 59 Stunty, 61 SureHands, 63 ThickSkull,
-- 64 ThrowTeamMate.

INSERT INTO Player_Type_Skills (ID, idPlayer_Types, idSkill_Listing, iOrder) VALUES
    -- Human Catcher, Thrower, Blitzer, Ogre.
    (1, 2, 6, 1),
    (2, 2, 7, 2),
    (3, 3, 61, 1),
    (4, 3, 47, 2),
    (5, 4, 30, 1),
    (6, 5, 44, 1),
    (7, 5, 31, 2),
    (8, 5, 13, 3),
    (9, 5, 63, 4),
    (10, 5, 64, 5),
    -- Orc Goblin, Thrower, Blitzer, Troll.
    (11, 22, 7, 1),
    (12, 22, 52, 2),
    (13, 22, 59, 3),
    (14, 23, 61, 1),
    (15, 23, 47, 2),
    (16, 25, 30, 1),
    (17, 26, 44, 1),
    (18, 26, 18, 2),
    (19, 26, 13, 3),
    (20, 26, 51, 4),
    (21, 26, 19, 5),
    (22, 26, 64, 6);
