# Stage 2 starts the game again and restores slot 1: the start of level 2.
restore(1)
report("restored")

# Level 2, part 1: the north cave (its enemy, the pistol rounds, the supply pack), south through the door into the west cave
# (key x), east through the door into the rifle's cave and back, then the exit east.
fight((1, 1, 8, 17), 80, 450)
path((2, 8), (2, 16))
report("pack")
path((7, 10), (7, 3), (8, 5))
open_door(8, 5, 180, 20)
fight((10, 1, 21, 11), 80, 450)
report("west cave")
path((11, 5), (19, 8), (20, 9))
report("key x")
path((15, 9), (15, 11))
open_door(15, 11, 90, 23)
fight((10, 13, 21, 19), 80, 450)
report("rifle cave")
path((15, 14), (17, 16))
report("rifle")
tap("1", 2)   # the pistol again: the rifle's few rounds are kept for the big enemy of part 2
# Back out through the rifle's cave door (it has closed behind the player), north through door 0 and east
# across the north cave to the exit.
path((15, 14), (15, 13))
open_door(15, 13, 270, 23)
path((15, 11), (11, 5), (10, 5))
open_door(10, 5, 0, 20)
path((8, 5), (7, 9), (7, 16), (5, 17))
take_exit(5, 18, 90)
report("part 2")

# Level 2, part 2: in at the west end of the upper room, key y in its corner, east through the gap into the
# east room (an enemy, key z, the health).
goto(3, 21)
report("key y")
path((5, 25), (5, 29))
fight((2, 20, 13, 37), 80, 450)
path((5, 31), (9, 32))
report("east room")
path((9, 33), (11, 35), (12, 36))
report("key z")
path((9, 33), (6, 32), (5, 32))
report("health")
# West again to door 2 in the upper room's south wall. A save first: the player opens the door and lets the
# lower room's enemies kill them, the death brings back this save, and the second time they fight.
path((5, 29), (6, 25))
walk_into(10, 25)   # the gap to the door between the walls' corners is narrow: come at it square
save(2)
open_door(9, 25, 180, 22)
report("door 2 open")
path((11, 25), (13, 23))   # beside the first enemy, on its row: it walks up and fires
die((11, 20, 21, 29))
report("restored after death")
# Back at the door with the health of the save: open it again and fight the lower room with the rifle.
turn_to(180)
use(40)
if probe()["doorOpen"]["22"] != 1:
    give_up("door 2 did not open again after the restore")
tap("2", 2)
fight((11, 20, 21, 29), 80, 450)
report("lower room")
path((11, 25), (13, 26), (15, 26), (16, 29))
report("rifle rounds")
# West along the room's middle to the exit back into part 1.
path((17, 25), (17, 22))
take_exit(17, 21, 270)
report("back in 2.1")
path((17, 19))
report("keys")
end_level()
report("level 3")
# The level is saved as it begins, in slot 1: the next stage starts the game again and restores it.
save(1)
idle(60)
