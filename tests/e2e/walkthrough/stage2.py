# Stage 2 starts the game again and restores slot 1: the start of level 2.
restore(1)
report("restored")

# Level 2, part 1: the north cave (its enemy, the supply pack), south through the door into the west cave
# (key x), east through the door into the rifle's cave and back, then the exit east.
fight((1, 1, 8, 17), 80, 450)
path((2, 8), (2, 16))
report("pack")
path((7, 10), (7, 3), (8, 5))
open_door(8, 5, 180, 20)
fight((10, 1, 21, 11), 80, 450)
report("west cave")
# Not yet played through: the steps on from here are the plan, not checked.
# path((11, 5), (19, 8), (20, 9))
# report("key x 2")
# path((15, 11))
# open_door(15, 12, 90, 23)
# fight((10, 13, 21, 19), 80, 450)
# path((15, 14), (17, 16))
# report("rifle")
