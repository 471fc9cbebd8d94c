# Stage 3 starts the game again and restores slot 1: the start of level 3. The fights go on until their box
# is clear and switch weapons when one runs dry, so the steps do not hang on what stage 2 leaves.
restore(1)
report("restored")

# Level 3, part 1: the start room's enemy (the one from the long corridor comes too), the machine gun, the
# machine-gun rounds down the corridor, south through door 2 into the works (two big enemies, key x), back
# up, the health in the pocket room, and west by exit 7.
fight((1, 20, 7, 37), 80, 450)
report("start room")
path((3, 28), (4, 27))
report("machine gun")
path((3, 33), (4, 34), (5, 34), (6, 34), (6, 25), (6, 24))
report("machine-gun rounds")
path((7, 28), (7, 29))
open_door(8, 29, 180, 22)
report("door 2")
path((9, 29), (11, 29))
fight((12, 21, 21, 37), 80, 450)
# An enemy too far off to be drawn stands still: in among the machines for whatever is left.
path((14, 29))
fight((12, 21, 21, 37), 40, 450)
path((17, 29))
fight((12, 21, 21, 37), 80, 450)
report("works")
path((17, 30), (18, 29), (18, 23), (20, 23), (21, 22))
report("key x")
path((18, 23), (18, 29), (17, 29), (12, 29), (10, 29))
open_door(9, 29, 0, 22)
path((8, 29), (7, 29), (7, 34), (8, 34), (9, 34), (10, 35), (10, 36))
report("health 3.1")
# Along row 6: the picture on the corridor's south wall at (7,32) stands out into the way.
path((9, 34), (8, 34), (7, 34), (6, 33), (6, 25), (7, 22), (7, 21))
take_exit(7, 21, 270)
report("3.2")

# Level 3, part 2: in through door 1 into the market hall (an enemy, the health, the supply pack, pistol rounds), west
# along its north side into the gallery (its two enemies come up to meet the player; key y in its corner),
# down the gallery into the yard (the big enemy, the barrel, key z, the health) and east by exit 5 back into
# 3.1. Door 0 between the hall and the yard is not needed.
fight((2, 11, 9, 19), 80, 450)
report("market hall")
path((7, 18), (8, 18), (8, 13), (8, 12))
report("pack")
path((4, 15), (3, 17))
report("rounds")
path((3, 12), (3, 7))
fight((1, 1, 14, 19), 80, 450)
report("gallery")
path((3, 3), (1, 1))
report("key y")
path((3, 2), (14, 2), (16, 2))
fight((15, 1, 20, 18), 80, 450)
# The big enemy may stand too far off to be drawn: out into the yard for it.
path((17, 5))
fight((15, 1, 20, 18), 80, 450)
report("yard")
# Not yet played again from here since the yard's second fight came in (the keys stop at the yard): these
# steps reached the end in earlier runs from (16,2); (17,3) keeps clear of the wall's corner at (18,5).
path((17, 3), (18, 3), (20, 4))
report("key z")
path((17, 1))
report("health")
path((17, 2), (17, 9), (16, 10), (16, 18))
take_exit(16, 18, 90)
report("back in 3.1")
path((16, 21))
# Insert with the three keys ends the last level: the ending screen ("The game is complete"), a key once
# every key is let go, and the game ends by itself.
end_game()
