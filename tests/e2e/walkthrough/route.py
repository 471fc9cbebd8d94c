#!/usr/bin/env python3
"""Writes the key script of one stage of the walkthrough by playing the game headless step by step.

Each step runs brask from the start with the script so far (a few thousand frames take a tenth of a second)
and reads the state it ends in, then adds the keys that take the player to the next place, face an enemy and
fire, open a door, take an exit. The route is a file of steps (stage1.py, ...): cells as (row, column) of the
map files, counted from 0 at the top left line of the grid.

A stage after the first starts where the one before left the game directory: START_DIR holds the TEMP and
SAVES folders of DATA as that stage's recorded run left them (walkthrough.sh passes them on), and the stage
begins with a restore.

    route.py GAME_DIR STEPS OUT_SCRIPT [START_DIR]     # walkthrough.sh runs it: see README.md here
"""
import json, math, os, shutil, subprocess, sys, tempfile

GAME = os.path.abspath(sys.argv[1])
STEPS = os.path.abspath(sys.argv[2])
OUT = sys.argv[3]
START = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
SEED = 7
# The game runs in a private copy: its saves and sprite state go back to the stage's start before every run.
SANDBOX = tempfile.mkdtemp(prefix="route-")
shutil.copytree(os.path.join(GAME, "DATA"), os.path.join(SANDBOX, "DATA"))
shutil.copy2(os.path.join(GAME, "brask"), SANDBOX)
ROWS = 24
events = []      # (frame, line); the frame may be "N.W", the W-th wait inside frame N
frame = 1        # the next frame a key may go down on
log = []


def cell(r, c):
    """The middle of a map cell in world units."""
    return 100 * c + 8, (ROWS - 1 - r) * 100 + 50


def script_text(extra=()):
    lines = [f"f{f} {a}" for f, a in sorted(events + list(extra), key=lambda e: float(e[0]))]
    return "\n".join(lines) + f"\n# frames: {frame}\n"


def reset_sandbox():
    for folder in ("TEMP", "SAVES", "SCREENS"):
        path = os.path.join(SANDBOX, "DATA", folder)
        shutil.rmtree(path, ignore_errors=True)
        if START and os.path.isdir(os.path.join(START, folder)):
            shutil.copytree(os.path.join(START, folder), path)
        else:
            os.mkdir(path)


def probe(extra=()):
    """The state after every key so far (and the extra events), once the game has run to `frame` or ended
    by itself; "dumped" lists the files the run wrote into its dump folder."""
    reset_sandbox()
    with tempfile.TemporaryDirectory() as d:
        sp = os.path.join(d, "s.txt")
        open(sp, "w").write(script_text(extra))
        env = dict(os.environ, BRASK_VIDEO="headless", BRASK_SEED=str(SEED), BRASK_SCRIPT=sp,
                   BRASK_FRAMES=str(frame), BRASK_DUMP=os.path.join(d, "out"))
        for k in ("BLASTER", "BRASK_WARP", "BRASK_SET", "BRASK_RECORD"):
            env.pop(k, None)
        r = subprocess.run(["./brask", "NOSFX"], cwd=SANDBOX, env=env, capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit(f"brask ended with {r.returncode} at frame {frame}: {r.stdout}{r.stderr}")
        s = json.load(open(os.path.join(d, "out", "state.json")))
        s["dumped"] = sorted(os.listdir(os.path.join(d, "out")))
        return s


def hold(key, n):
    """The key held for n frames from the next one."""
    global frame
    events.append((frame, f"down {key}"))
    events.append((frame + n, f"up {key}"))
    frame += n


def tap(key, wait=1):
    global frame
    events.append((frame, f"tap {key}"))
    frame += wait


def idle(n):
    global frame
    frame += n


def turn_to(yaw):
    for _ in range(3):
        s = probe()
        delta = (yaw - s["cameraYaw"]) % 360
        if delta == 0:
            return s
        if delta <= 180:
            hold("Right", max(1, delta // 3))
        else:
            hold("Left", max(1, (360 - delta) // 3))
    return probe()


def heading(s, tx, tz):
    return (round(math.degrees(math.atan2(tx - s["cameraX"], tz - s["cameraZ"])) / 3) * 3) % 360


def goto(r, c, tol=40):
    tx, tz = cell(r, c)
    for _ in range(5):
        s = probe()
        d = math.hypot(tx - s["cameraX"], tz - s["cameraZ"])
        if d < tol:
            return s
        turn_to(heading(s, tx, tz))
        hold("Up", max(1, round((d - 66) / 12)))
        idle(12)
    s = probe()
    give_up(f"goto({r},{c}) ended at {s['cameraX']},{s['cameraZ']}")


def walk_into(r, c):
    """Walks straight at the middle of cell (r, c), a closed door or a wall, until it stops the player: a
    narrow gap between two walls' corners, where goto's tolerance may leave the player on a corner, is
    entered square this way."""
    s = probe()
    tx, tz = cell(r, c)
    turn_to(heading(s, tx, tz))
    hold("Up", max(1, round(math.hypot(tx - s["cameraX"], tz - s["cameraZ"]) / 12)))
    idle(12)
    return probe()


def path(*cells):
    for rc in cells:
        goto(*rc)


def face(yaw):
    turn_to(yaw)


def use(wait=30):
    tap("Space", wait)


def enemies(s):
    out = []
    for i, sp in enumerate(s["sprites"]):
        if 321 <= sp[6] <= 323 and sp[4] > 0 and sp[5] not in (16, 24):
            vs = [s["spriteVertices"][v - 1] for v in sp[:3]]
            out.append((i, sum(v[0] for v in vs) / 3, sum(v[2] for v in vs) / 3, sp[4]))
    return out


def inside(x, z, box):
    r0, c0, r1, c1 = box
    x0, z1 = cell(r0, c0)
    x1, z0 = cell(r1, c1)
    return x0 - 50 <= x <= x1 + 50 and z0 - 50 <= z <= z1 + 50


def arm(s):
    """With the held weapon out of rounds, the owned one with the most rounds instead (keys 1, 2, 3)."""
    w = s["currentWeapon"]
    if w != 0 and s["ammo"][str(w)] > 0:
        return
    armed = [(s["ammo"][str(k)], k) for k in (3, 2, 1) if s["weaponOwned"][str(k)] and s["ammo"][str(k)] > 0]
    if armed:
        tap(str(max(armed)[1]), 2)


def fight(box, shots=40, near_enough=1e9):
    """Shoots the live enemies inside the box of cells (top, left, bottom, right), nearest first, re-aiming
    before every shot."""
    for _ in range(shots):
        s = probe()
        near = [(math.hypot(x - s["cameraX"], z - s["cameraZ"]), i, x, z) for i, x, z, h in enemies(s)]
        near = [n for n in near if inside(n[2], n[3], box)]
        if not near:
            return s
        if s["currentWeapon"] > 1 and s["ammo"][str(s["currentWeapon"])] == 0:
            tap("1", 2)   # out of rounds for this weapon: the pistol
            s = probe()
        d, i, x, z = min(near)
        arm(s)
        turn_to(heading(s, x, z))
        if d > near_enough:
            idle(6)   # a shot from afar does little: let it come closer
            continue
        tap("Ctrl", 10 if s["currentWeapon"] == 2 else 7)   # the rifle fires every 9 frames
    return probe()


def open_door(r, c, yaw, code, box=None):
    """Stands in the cell on this side of the door, faces it, and uses it until it moves; then fights
    what waits behind it, inside the box."""
    goto(r, c)
    # A door left open earlier may close in the player's face: let it close first (it cannot be reopened
    # before it is shut), then open it afresh.
    for _ in range(12):
        s = probe()
        if s["doorCounter"][str(code)] == 0 and s["doorOpen"][str(code)] == 0:
            break
        idle(30)
    for _ in range(3):
        turn_to(yaw)
        tap("Space", 2)
        s = probe()
        if s["doorCounter"][str(code)] > 0 or s["doorOpen"][str(code)] != 0:
            if box:
                fight(box)
            idle(40)
            return
        hold("Up", 1)
        idle(12)
    give_up(f"door {code} did not open")


def take_exit(r, c, yaw):
    goto(r, c, tol=30)
    turn_to(yaw)
    s = probe()
    part = s["currentPart"]
    for _ in range(3):
        tap("Space", 2)
        s = probe()
        if s["currentPart"] != part:
            idle(30)
            return
        hold("Up", 1)
        idle(12)
    give_up(f"exit at {r},{c} not taken")


def shoot_at(r, c, shots=1):
    s = probe()
    tx, tz = cell(r, c)
    turn_to(heading(s, tx, tz))
    for _ in range(shots):
        tap("Ctrl", 10)


def report(tag):
    s = probe()
    print(f"{tag}: frame {frame} level {s['currentLevel']}.{s['currentPart']} at {s['cameraX']},{s['cameraZ']} "
          f"yaw {s['cameraYaw']} barrels {[sp[5] for sp in s['sprites'] if sp[6] == 300]} live {[(e[0], round(e[1]), round(e[2]), e[3]) for e in enemies(s)]} health {s['health']} ammo {s['ammo']} keys {s['keyHeld']}", file=sys.stderr)
    return s


def save(slot):
    """F1..F4: the game and the part's sprites into the slot (the message stands for 50 retraces)."""
    tap(f"F{slot}", 2)


def restore(slot):
    """F5..F8: the slot's game back, in whatever level and part it was saved."""
    before = probe()
    tap(f"F{slot + 4}", 2)
    s = probe()
    if (s["currentLevel"], s["currentPart"], s["cameraX"], s["cameraZ"]) == \
       (before["currentLevel"], before["currentPart"], before["cameraX"], before["cameraZ"]):
        give_up(f"the restore of slot {slot} changed nothing")
    return s


def need_three_keys():
    s = probe()
    if [s["keyHeld"][k] for k in "123"] != [1, 1, 1]:
        give_up(f"Insert without the three keys: {s['keyHeld']}")


def end_level():
    """Insert with the three keys held: the next level's part 1 (or the ending after the last level)."""
    need_three_keys()
    tap("Insert", 40)
    return probe()


def end_game(key="Enter", wait=300):
    """Insert with the three keys after the last level: the ending screen, which waits until every key is
    let go and then for a press of KEY (here in the WAIT-th wait of the Insert's frame). The game then ends
    by itself in that frame, with exit code 0: a state asked for in the next frame must never be written."""
    need_three_keys()
    global frame
    last = frame
    events.append((last, "tap Insert"))
    events.append((f"{last}.{wait}", f"tap {key}"))
    frame += 30
    if "after.json" in probe([(last + 1, "state after")])["dumped"]:
        give_up(f"the game went on after the Insert of frame {last}")
    return last


def die(box, frames=3000):
    """Stands still, without firing, facing the nearest enemy inside the box, until the enemies have killed
    the player: the death sequence then restores the slot saved last (its health is the sign)."""
    s = probe()
    for _ in range(frames // 30):
        near = [(math.hypot(x - s["cameraX"], z - s["cameraZ"]), x, z) for i, x, z, h in enemies(s)
                if inside(x, z, box)]
        if near:
            turn_to(heading(s, *min(near)[1:]))
        idle(30)
        after = probe()
        if after["health"] > s["health"]:
            return after
        s = after
    give_up("the player did not die")


def give_up(why):
    report("stuck")
    open(OUT, "w").write(script_text())
    sys.exit(f"{why} at frame {frame}")


# The route ------------------------------------------------------------------------------------------------
exec(open(STEPS).read())

open(OUT, "w").write(script_text())
print(f"{OUT}: {len(events)} events, {frame} frames", file=sys.stderr)
shutil.rmtree(SANDBOX, ignore_errors=True)
