#!/usr/bin/env python3
"""The game in a real window under Xvfb, played with xdotool: a change in the settings file takes effect
on the next start, a host key the key map binds moves the player as the design key does, and losing the
focus pauses the game (the title says so) until the focus comes back. Skipped (77) without Xvfb or
xdotool. Argument: the game directory the build prepares."""
import json, os, shutil, subprocess, sys, tempfile, time

SKIP = 77
game = os.path.abspath(sys.argv[1])
for tool in ("Xvfb", "xdotool", "xlogo"):
    if shutil.which(tool) is None:
        print(f"no {tool}: skipped")
        sys.exit(SKIP)

work = tempfile.mkdtemp(prefix="brask_window_")
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def start_xvfb():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = os.read(r, 64).decode().strip()
    os.close(r)
    return xvfb, ":" + number


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, env=env, timeout=30).stdout.strip()


def brask_window(p):
    for _ in range(300):
        ids = xdo("search", "--onlyvisible", "--name", "^brask")
        if ids:
            return ids.split()[0]
        if p.poll() is not None:
            return None   # the run ended before its window was seen
        time.sleep(0.1)
    return None


def geometry(window):
    out = xdo("getwindowgeometry", window)
    pos = out.split("Position: ")[1].split(" ")[0]
    size = out.split("Geometry: ")[1].strip()
    return pos, size


def run(config_text, frames, dump, during=None, args=()):
    """Starts brask in a window with the settings given, runs `during(window)` while it plays."""
    cfg = os.path.join(work, "cfg")
    os.makedirs(os.path.join(cfg, "brask"), exist_ok=True)
    if config_text is not None:
        with open(os.path.join(cfg, "brask", "brask.ini"), "w") as f:
            f.write(config_text)
    e = dict(env, XDG_CONFIG_HOME=cfg, BRASK_FRAMES=str(frames), BRASK_DUMP=dump)
    # The window is looked for while the run plays; on a loaded machine xdotool may not see it before a
    # short run is over: such a run is made once more.
    for attempt in (1, 2):
        began = time.monotonic()
        p = subprocess.Popen([os.path.join(sandbox, "brask"), *args, "NOSFX"], cwd=sandbox, env=e,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        result = None
        window = brask_window(p)
        if window is not None:
            xdo("windowfocus", "--sync", window)
            if during is not None:
                result = during(window)
            break
        print(f"no window came (run {attempt} of 2)")
        if attempt == 1:
            p.communicate(timeout=120)
    out, _ = p.communicate(timeout=120)
    if p.returncode != 0:
        print(out)
    return p.returncode, out, time.monotonic() - began, result


env = {k: v for k, v in os.environ.items() if not k.startswith("BRASK_") and k != "BLASTER"}
xvfb, display = start_xvfb()
env["DISPLAY"] = display
sandbox = os.path.join(work, "game")
os.makedirs(sandbox)
shutil.copytree(os.path.join(game, "DATA"), os.path.join(sandbox, "DATA"))
shutil.copy(os.path.join(game, "brask"), sandbox)
try:
    # 1. No file: one is written with every setting; then the window follows the file's edits.
    code, out, _, _ = run(None, 10, os.path.join(work, "d0"))
    ini = os.path.join(work, "cfg", "brask", "brask.ini")
    text = open(ini).read() if os.path.exists(ini) else ""
    check(code == 0 and "[window]" in text and "[pad]" in text and "volume = 100" in text,
          "a missing settings file is written whole at the first start")
    edited = text.replace("width = auto", "width = 640").replace("height = auto", "height = 480") \
                 .replace("x = centred", "x = 10").replace("y = centred", "y = 20")
    _, _, _, geo = run(edited, 20, os.path.join(work, "d1"), geometry)
    check(geo == ("10,20", "640x480"), f"the window opens as the file says: {geo}")
    _, _, _, geo = run(edited.replace("640", "800").replace("480", "600"), 20, os.path.join(work, "d2"), geometry)
    check(geo is not None and geo[1] == "800x600", f"an edit takes effect on the next start: {geo}")

    # 2. The key map: W bound to Up walks as Up does; unbound, W is the wireframe key and walks nowhere.
    def hold(key):
        def during(window):
            time.sleep(2.5)   # past the loading screen
            xdo("keydown", key)
            time.sleep(1.0)
            xdo("keyup", key)
        return during

    def position(dump):
        d = json.load(open(os.path.join(dump, "state.json")))
        return d["cameraX"], d["cameraZ"], d["cameraYaw"]

    start = (300, 2100, 0)
    bound = text.replace("preset = none\n", "preset = none\nW = Up\n")
    run(bound, 150, os.path.join(work, "k1"), hold("w"))
    run(text, 150, os.path.join(work, "k2"), hold("Up"))
    run(text, 150, os.path.join(work, "k3"), hold("w"))
    mapped, design, unmapped = (position(os.path.join(work, d)) for d in ("k1", "k2", "k3"))
    moved = lambda p: (p[0] - start[0], p[1] - start[1])
    check(mapped[2] == 0 and moved(mapped)[1] > 0 and moved(mapped)[0] == 0,
          f"W mapped to Up walks forward: {mapped}")
    check(moved(design)[1] > 0 and (moved(mapped)[1] > 0) == (moved(design)[1] > 0),
          f"as Up itself does: {design}")
    check(unmapped == start, f"W unmapped walks nowhere: {unmapped}")

    # 3. Focus lost for three seconds of a three-second run: paused, said in the title, resumed.
    def steal_focus(window):
        time.sleep(0.8)
        logo = subprocess.Popen(["xlogo"], env=env)
        other = None
        for _ in range(50):
            ids = xdo("search", "--class", "xlogo")
            if ids:
                other = ids.split()[0]
                break
            time.sleep(0.1)
        xdo("windowfocus", "--sync", other)
        time.sleep(0.5)
        paused_title = xdo("getwindowname", window)
        time.sleep(2.5)
        xdo("windowfocus", "--sync", window)
        time.sleep(0.3)
        back_title = xdo("getwindowname", window)
        logo.kill()
        return paused_title, back_title

    code, out, took, titles = run(text, 90, os.path.join(work, "f1"), steal_focus)
    check(titles == ("brask (paused)", "brask"), f"the title says paused, then not: {titles}")
    check(code == 0 and took >= 5.5, f"90 frames took {took:.1f} s with 3 s of them paused")
    # 4. Alt+Enter with no window manager: the window really covers the display, the picture fills it at
    #    4:3, and back in a window everything is as it was. The probe for OpenGL left no threads behind.
    def full_screen(window):
        time.sleep(2.0)
        threads = len(os.listdir(f"/proc/{brask_pid(window)}/task"))
        before = geometry(window)
        xdo("key", "alt+Return")
        time.sleep(0.8)
        full = geometry(window)
        shot = os.path.join(work, "full.png")
        subprocess.run(f"xwd -root -display {display} | convert xwd:- {shot}", shell=True, env=env, check=False)
        pixels = {}
        for x, y in ((640, 10), (640, 1010), (640, 980)):
            pixels[(x, y)] = subprocess.run(["convert", shot, "-format", f"%[pixel:p{{{x},{y}}}]", "info:"],
                                            capture_output=True, text=True).stdout.strip()
        xdo("key", "alt+Return")
        time.sleep(0.8)
        return threads, before, full, geometry(window), pixels

    def brask_pid(window):
        return int(xdo("getwindowpid", window) or subprocess.run(["pgrep", "-n", "-x", "brask"], capture_output=True,
                                                                 text=True).stdout.strip())

    _, _, _, (threads, before, full, back, pixels) = run(text, 150, os.path.join(work, "fs"), full_screen)
    check(threads <= 4, f"{threads} threads in the window, none left by the OpenGL probe")
    check(full == ("0,0", "1280x1024"), f"full screen covers the display: {full}")
    black = lambda p: p in ("black", "srgb(0,0,0)", "rgb(0,0,0)")
    check(black(pixels[(640, 10)]) and black(pixels[(640, 1010)]) and not black(pixels[(640, 980)]),
          f"the picture is laid out for the full screen: {pixels}")
    check(back == before, f"back in the window as before: {back}")
    # Started in full screen (--fullscreen over the file): the display covered, Alt+Enter gives the window.
    def started_full(window):
        time.sleep(1.0)
        full = geometry(window)
        xdo("key", "alt+Return")
        time.sleep(0.8)
        return full, geometry(window)

    _, _, _, (full, back) = run(text, 90, os.path.join(work, "fs2"), started_full, ("--fullscreen",))
    check(full == ("0,0", "1280x1024") and back == ("160,152", "960x720"),
          f"--fullscreen covers the display and Alt+Enter gives the window: {full} {back}")
finally:
    xvfb.kill()
    if not os.environ.get("BRASK_KEEP_RUNS"):
        shutil.rmtree(work, ignore_errors=True)
sys.exit(1 if failures else 0)
