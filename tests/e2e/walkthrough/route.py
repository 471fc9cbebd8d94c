#!/usr/bin/env python3
"""Writes the walkthrough's key script by playing the game headless step by step.

Each step runs brask from the start with the script so far (a few thousand frames take a tenth of a second)
and reads the state it ends in, then adds the keys that take the player to the next place, face an enemy and
fire, open a door, take an exit. The route itself is the list at the bottom: cells as (row, column) of the
map files, counted from 0 at the top left line of the grid.

    route.py GAME_DIR OUT_SCRIPT        # then record it: see README.md in this folder
"""
import json, math, os, subprocess, sys, tempfile

GAME = os.path.abspath(sys.argv[1])
OUT = sys.argv[2]
SEED = 7
ROWS = 24
events = []      # (frame, line)
frame = 1        # the next frame a key may go down on
log = []


def cell(r, c):
    """The middle of a map cell in world units."""
    return 100 * c + 8, (ROWS - 1 - r) * 100 + 50


def script_text(extra=()):
    lines = [f"f{f} {a}" for f, a in sorted(events + list(extra), key=lambda e: e[0])]
    return "\n".join(lines) + "\n"


def probe():
    """The state after every key so far, once the game has run to `frame`."""
    with tempfile.TemporaryDirectory() as d:
        sp = os.path.join(d, "s.txt")
        open(sp, "w").write(script_text())
        env = dict(os.environ, BRASK_VIDEO="headless", BRASK_SEED=str(SEED), BRASK_SCRIPT=sp,
                   BRASK_FRAMES=str(frame), BRASK_DUMP=os.path.join(d, "out"))
        for k in ("BLASTER", "BRASK_WARP", "BRASK_SET", "BRASK_RECORD"):
            env.pop(k, None)
        r = subprocess.run(["./brask", "NOSFX"], cwd=GAME, env=env, capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit(f"brask ended with {r.returncode} at frame {frame}: {r.stdout}{r.stderr}")
        return json.load(open(os.path.join(d, "out", "state.json")))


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
    report("stuck")
    open(OUT, "w").write(script_text())
    sys.exit(f"goto({r},{c}) ended at {s['cameraX']},{s['cameraZ']} frame {frame}")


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


def fight(box, shots=40, near_enough=1e9):
    """Shoots the live enemies inside the box of cells (top, left, bottom, right), nearest first, re-aiming
    before every shot."""
    for _ in range(shots):
        s = probe()
        near = [(math.hypot(x - s["cameraX"], z - s["cameraZ"]), i, x, z) for i, x, z, h in enemies(s)]
        near = [n for n in near if inside(n[2], n[3], box)]
        if not near:
            return s
        d, i, x, z = min(near)
        turn_to(heading(s, x, z))
        if d > near_enough:
            idle(6)   # a shot from afar does little: let it come closer
            continue
        tap("Ctrl", 7)
    return probe()


def open_door(r, c, yaw, code, box=None):
    """Stands in the cell on this side of the door, faces it, and uses it until it moves; then fights
    what waits behind it, inside the box."""
    goto(r, c)
    for _ in range(3):
        turn_to(yaw)
        tap("Space", 2)
        s = probe()
        if s["doorCounter"][str(code)] != 0 or s["doorOpen"][str(code)] != 0:
            if box:
                fight(box)
            idle(40)
            return
        hold("Up", 1)
        idle(12)
    open(OUT, "w").write(script_text())
    sys.exit(f"door {code} did not open at frame {frame}")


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
    open(OUT, "w").write(script_text())
    sys.exit(f"exit at {r},{c} not taken at frame {frame}")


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


# The route ------------------------------------------------------------------------------------------------
exec(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "route_steps.py")).read())

open(OUT, "w").write(script_text())
print(f"{OUT}: {len(events)} events, {frame} frames", file=sys.stderr)
