# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

"""What the tests that meet the program from outside share: a private X server with its own
D-Bus session (scripts/x11-session, as for every X11 test) and AT-SPI bus (or, on Wayland, the
private weston and bus that tests/wayland/session.sh runs the test in, or GNOME's mutter nested
in the private X server), the program started on
them, its accessible tree read fresh on every question, the program's own texts and scoring
(from the rosequill_texts helper), and the processes all of it leaves behind, ended at the end.
"""

import contextlib
import ctypes
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wayland"))
import control  # noqa: E402  the keys of the Wayland test seat

TIMEOUT = 20.0

HERE = os.path.dirname(os.path.abspath(__file__))
X11_SESSION = os.path.join(HERE, "..", "..", "scripts", "x11-session")
MUTTER_SOCKET = "rosequill-mutter"
POLL_INTERVAL = 0.02

pyatspi = None  # imported once the private X server and bus exist



def stop_process(process):
    """Ends a process of ours: asked first, killed if it does not go."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def poll(what, probe, timeout=TIMEOUT):
    """Returns the first true result of probe(); fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except Failure as error:
            last = error
        except Exception as error:  # an object that vanished between two calls
            last = error
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}" + (f": {last}" if last else ""))
        time.sleep(POLL_INTERVAL)


# --- processes -------------------------------------------------------------------------------


def become_subreaper():
    # Orphans of the bus launcher and the program come back to us and are reaped at the end.
    PR_SET_CHILD_SUBREAPER = 36
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def descendants():
    """Process ids whose parent chain leads to this process."""
    me = os.getpid()
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            parents[int(entry)] = int(fields[1])
        except (OSError, IndexError, ValueError):
            continue
    found = []
    for pid in parents:
        p = pid
        while p in parents and p not in (0, 1):
            p = parents[p]
            if p == me:
                found.append(pid)
                break
    return found


def end_all_descendants():
    for sig in (signal.SIGTERM, signal.SIGKILL):
        pids = descendants()
        for pid in pids:
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, sig)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            with contextlib.suppress(ChildProcessError):
                while os.waitpid(-1, os.WNOHANG)[0] > 0:
                    pass
            if not descendants():
                return
            time.sleep(POLL_INTERVAL)
    check(not descendants(), f"processes left behind: {descendants()}")


# What tests/wayland/session.sh hands its command: the private compositor, bus and seat.
WAYLAND_SESSION = ("WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS",
                   "ROSEQUILL_WESTON_CONTROL")


class Environment:
    """A private X server, D-Bus session and runtime directory; or, with display "wayland", the
    private compositor and bus that session.sh started."""

    def __init__(self, display="x11", screen="1280x1024", window_manager=False, platform=None):
        self.display = display
        self.screen = screen
        self.window_manager = window_manager
        # The program's platform where the desktop's choice is not the one to test (mutter).
        self.platform = platform
        self.runtime = tempfile.TemporaryDirectory(prefix="rosequill-a11y-")
        os.chmod(self.runtime.name, 0o700)
        self.env = dict(os.environ)
        # Nothing of the caller's desktop: a display, buses or scaling of its own.
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                     "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_FONT_DPI",
                     "QT_STYLE_OVERRIDE", "ROSEQUILL_WESTON_CONTROL"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = self.runtime.name
        self.env["HOME"] = self.runtime.name
        self.env["NO_AT_BRIDGE"] = "0"
        if display == "wayland":
            missing = [name for name in WAYLAND_SESSION if not os.environ.get(name)]
            check(not missing, f"not inside tests/wayland/session.sh: no {', '.join(missing)}")
            self.env.update({name: os.environ[name] for name in WAYLAND_SESSION})
            # weston's X server, where session.sh started one, for the X clients around the
            # program (the screen reader); the program itself is a Wayland client.
            if os.environ.get("DISPLAY"):
                self.env["DISPLAY"] = os.environ["DISPLAY"]

    def start(self):
        if self.display == "wayland":
            os.environ.update({k: self.env[k] for k in
                               ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
            self.import_pyatspi()
            return
        self.start_x11()
        if self.display == "mutter":
            self.start_mutter()
        self.import_pyatspi()

    def start_x11(self):
        # The private X session of every X11 test, script and benchmark; it ends with its input.
        self.session = subprocess.Popen(
            [X11_SESSION, "--screen", self.screen, "--noreset", "--serve"]
            + (["--window-manager"] if self.window_manager else []),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=None, env=self.env, text=True)
        said = {}
        for line in self.session.stdout:
            line = line.strip()
            if line == "ready":
                break
            name, _, value = line.partition("=")
            said[name] = value
        check(said.get("DISPLAY") and said.get("DBUS_SESSION_BUS_ADDRESS"),
              "the X session did not start")
        self.env["DISPLAY"] = said["DISPLAY"]
        self.env["DBUS_SESSION_BUS_ADDRESS"] = said["DBUS_SESSION_BUS_ADDRESS"]
        # The AT-SPI library reads both when it first connects.
        os.environ.update({k: self.env[k] for k in
                           ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})

    def start_mutter(self):
        """GNOME's compositor, nested: its screen is a window of the private X server, which
        shows what it draws and hands it the keys; the program is its client, in a session that
        says it is GNOME on Wayland, with GNOME's X server (XWayland) at hand, as GNOME's
        sessions are."""
        env = dict(self.env, MUTTER_DEBUG_DUMMY_MODE_SPECS=self.screen,
                   XDG_CONFIG_HOME=os.path.join(self.runtime.name, "mutter-config"))
        log_path = os.path.join(self.runtime.name, "mutter.log")
        self.mutter_log = open(log_path, "w")
        self.mutter = subprocess.Popen(
            ["mutter", "--nested", "--wayland", "--wayland-display", MUTTER_SOCKET],
            env=env, stdout=self.mutter_log, stderr=subprocess.STDOUT)
        socket = os.path.join(self.runtime.name, MUTTER_SOCKET)

        def x_display():
            # mutter names its XWayland's display in its log, and keeps the key to it in the
            # runtime folder.
            check(self.mutter.poll() is None, f"mutter ended ({self.mutter.returncode})")
            if not os.path.exists(socket):
                return None
            with open(log_path) as log:
                said = [line.split("Using public X11 display ", 1)[1].split(",")[0].strip()
                        for line in log if "Using public X11 display " in line]
            keys = [name for name in os.listdir(self.runtime.name)
                    if name.startswith(".mutter-Xwaylandauth.")]
            return (said[0], os.path.join(self.runtime.name, keys[0])) if said and keys else None

        self.gnome_display, self.gnome_authority = poll("mutter's Wayland socket and X display",
                                                        x_display)
        self.env.update({"WAYLAND_DISPLAY": MUTTER_SOCKET, "XDG_CURRENT_DESKTOP": "GNOME",
                         "XDG_SESSION_TYPE": "wayland"})
        # Its window is at the server's origin; the X server gives the keys to the window under
        # the pointer. Until it has seen a button of that pointer, mutter 48 nested moves its own
        # pointer but tells its clients (GTK's too) of no motion, and a click lands where the
        # pointer last entered a window: one click on the empty desktop first.
        subprocess.run(["xdotool", "mousemove", "20", "20", "click", "1"], env=self.env,
                       check=True)
        # The empty desktop, to tell a window from it: once mutter has drawn it, black before.
        width, height = (int(n) for n in self.screen.split("x"))
        middle = 3 * (height // 2 * width + width // 2)

        def drawn():
            first, second = self.screenshot(), self.screenshot()
            return first if first == second and first[middle:middle + 3] != bytes(3) else None

        self.desktop = poll("mutter's desktop drawn", drawn)

    @staticmethod
    def import_pyatspi():
        global pyatspi
        import pyatspi as loaded
        pyatspi = loaded

    def key(self, *keys):
        if self.display == "wayland":
            for combination in keys:
                control.press(combination, self.env["ROSEQUILL_WESTON_CONTROL"])
                time.sleep(0.03)
            return
        subprocess.run(["xdotool", "key", "--delay", "30", *keys], env=self.env, check=True,
                       stdout=subprocess.DEVNULL)

    def click(self, x, y):
        """A click of the X server's pointer once it has rested there a moment, as a hand's
        does. Clicked at once, the browser window's buttons did not leave the workspace black
        on Qt 6.8 without platform/wholerepaint (0 of 6 runs; 12 of 12 so)."""
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "sleep", "0.3", "click", "1"],
                       env=self.env, check=True)

    def screenshot(self):
        """The private X server's screen, as rows of (red, green, blue) bytes."""
        return subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                              env=self.env, check=True, capture_output=True).stdout

    def pixel(self, x, y):
        """The colour at a point of the private X server's screen, as (red, green, blue)."""
        shot = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth",
                               "8", "rgb:-"], env=self.env, check=True, capture_output=True)
        return tuple(shot.stdout[:3])


class Program:
    def __init__(self, environment, path, arguments=()):
        env = dict(environment.env)
        env.update({"QT_QPA_PLATFORM": "xcb" if environment.display == "x11" else "wayland",
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"})
        if environment.display == "wayland":
            env.pop("DISPLAY", None)
        if environment.display == "mutter":
            # As in GNOME's session: the program chooses its platform itself, unless told.
            env.pop("QT_QPA_PLATFORM")
            env.update({"DISPLAY": environment.gnome_display,
                        "XAUTHORITY": environment.gnome_authority})
        if environment.platform:
            env["QT_QPA_PLATFORM"] = environment.platform
        if "ASAN_OPTIONS" in env and environment.display in ("x11", "mutter"):
            # libxkbcommon-x11 hands strndup a counted buffer with no terminator, which strict
            # string checks take for an overflow on every start on X.
            env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        self.process = subprocess.Popen([path, *arguments], env=env, stdout=subprocess.DEVNULL)

    def application(self):
        def find():
            check(self.process.poll() is None, f"the program ended ({self.process.returncode})")
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                # Qt's: on GNOME, Qt's GTK platform theme brings GTK's bridge into the process
                # too, which names an application of its own with nothing in it.
                if (app is not None and app.get_process_id() == self.process.pid
                        and app.get_toolkit_name() == "Qt"):
                    return app
            return None

        return poll("the program on the accessibility bus", find)

    def stop(self):
        stop_process(self.process)


# --- the accessible tree ---------------------------------------------------------------------


def children(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield child


def walk(acc):
    yield acc
    for child in children(acc):
        yield from walk(child)


def has(acc, state):
    return acc.getState().contains(state)


def role(acc):
    """The role's name as Debian 12's AT-SPI (2.46) gives it; Debian 13's (2.56) names a push
    button's role "button"."""
    if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON:
        return "push button"
    return acc.getRoleName()


def describe(acc):
    return f"{role(acc)} {acc.name!r}"


def dump(acc, depth=0):
    states = [s.value_nick for s in acc.getState().getStates()]
    lines = ["  " * depth + f"{describe(acc)} {acc.description!r} {states}"]
    for child in children(acc):
        lines.extend(dump(child, depth + 1))
    return lines


def is_child_window(acc):
    """A window inside another: the frame window's children, in its workspace."""
    return role(acc) == "frame" and acc.parent is not None and role(acc.parent) != "application"


class Tree:
    """The program's accessible objects, read fresh on every question."""

    def __init__(self, app):
        self.app = app

    def refresh(self):
        self.app.clear_cache()
        return self.app

    def top_levels(self):
        return [w for w in children(self.refresh()) if role(w) == "frame"]

    def visible_top_level(self, contains):
        """The showing top-level window holding an object for which contains() is true."""
        for window in self.top_levels():
            if has(window, pyatspi.STATE_SHOWING) and any(contains(a) for a in walk(window)):
                return window
        return None

    def frame_window(self):
        """The frame window: the top-level that holds child windows."""
        return self.visible_top_level(lambda a: is_child_window(a))

    def children_of_workspace(self):
        frame = self.frame_window()
        if frame is None:
            return []
        return [a for a in walk(frame) if is_child_window(a)]

    def child_window(self, button_text):
        """The child window of the frame that holds the push button with that text, while it is
        the one the user sees."""
        for window in self.children_of_workspace():
            for acc in walk(window):
                if (role(acc) == "push button" and acc.name == button_text
                        and has(acc, pyatspi.STATE_VISIBLE)):
                    return window
        return None

    def focused(self):
        """The innermost focused object."""
        found = None
        for acc in walk(self.refresh()):
            if has(acc, pyatspi.STATE_FOCUSED):
                found = acc
        return found

    def dump(self):
        return "\n".join(dump(self.refresh()))


def find(window, role_name, name):
    for acc in walk(window):
        if role(acc) == role_name and acc.name == name:
            return acc
    raise Failure(f"no {role_name} {name!r} in {describe(window)}")


def do_action(acc, wanted):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(wanted in names, f"{describe(acc)} offers {names}, not {wanted!r}")
    check(action.doAction(names.index(wanted)), f"{describe(acc)} refused {wanted!r}")


# --- what the program shows -------------------------------------------------------------------


def load_expected(texts_path, environment):
    """The program's texts as the helper prints them, read without a display."""
    helper_env = dict(environment.env, QT_QPA_PLATFORM="offscreen")
    return Expected(json.loads(subprocess.run(
        [texts_path], env=helper_env, check=True, stdout=subprocess.PIPE).stdout))


class Expected:
    """The windows' texts as the forms show them, and the quiz table they are built from."""

    def __init__(self, texts):
        self.windows = {w["name"]: w for w in texts["windows"]}
        quiz = texts["quiz"]
        self.page_windows = quiz["pageWindows"]
        self.ratings = quiz["ratings"]
        self.legend = quiz["legend"]
        self.questions = {}  # (page, labelIndex) -> question
        self.answers = {}  # (page, labelIndex, row) -> answer
        numbers = {}
        for q in quiz["questions"]:
            self.questions[(q["page"], q["labelIndex"])] = q
            numbers[q["number"]] = q["labelIndex"]
        for a in quiz["answers"]:
            a["labelIndex"] = numbers[a["question"]]
            self.answers[(a["page"], a["labelIndex"], a["row"])] = a

    def controls(self, window_name):
        return self.windows[window_name]["controls"]

    def caption(self, window_name):
        return self.windows[window_name]["caption"]

    def window_name(self, window_name):
        """What a screen reader calls the window: its caption or, while that is empty, the
        name it has for listeners."""
        return self.caption(window_name) or self.windows[window_name]["spokenName"]

    def control(self, window_name, control_name):
        for control in self.controls(window_name):
            if control["name"] == control_name:
                return control
        raise Failure(f"{window_name} has no {control_name}")

    def text(self, window_name, control_name):
        return self.control(window_name, control_name)["text"]

    def button_text(self, window_name):
        return self.text(window_name, "Command1")

    def page_number(self, window_name):
        return self.page_windows.index(window_name) + 1

    def question(self, page, label_index):
        return self.questions[(page, label_index)]["text"]

    def answer(self, page, label_index, row):
        return self.answers[(page, label_index, row)]

    def questions_on(self, page):
        """How many questions the page holds, as the quiz table has it."""
        return sum(1 for (p, _) in self.questions if p == page)

    def rows_of(self, page, label_index):
        """How many answers the question has, as the quiz table has it."""
        return sum(1 for (p, k, _) in self.answers if (p, k) == (page, label_index))

    def answer_by_index(self, page, index):
        return next(a for a in self.answers.values() if a["page"] == page and a["index"] == index)

    def answer_by_caption(self, page, caption):
        for a in self.answers.values():
            if a["page"] == page and a["caption"] == caption:
                return a
        return None

    def spoken_name(self, window_name, control):
        """What a screen reader should say for the control: its text; for an answer group the
        question it belongs to; for a picture its short name."""
        if control["kind"] == "group" and window_name in self.page_windows:
            index = int(control["name"].split("(")[1].rstrip(")"))
            return self.question(self.page_number(window_name), index)
        return control["text"] or control["accessibleName"]


def group_of(acc):
    parent = acc.parent
    return parent if parent is not None and role(parent) == "panel" else None


def checked_in(group):
    return [a.name for a in children(group)
            if role(a) == "radio button" and has(a, pyatspi.STATE_CHECKED)]


def make_plan(rng, expected):
    """A row per question, or None to leave it unanswered; a few unanswered, most answered."""
    def row(page, k):
        rows = list(range(1, expected.rows_of(page, k) + 1))
        return rng.choice(rows + rows + [None])
    return {page: [row(page, k) for k in range(expected.questions_on(page))]
            for page in (1, 2)}


def score_of(plan, expected):
    return sum(expected.answer(page, k, row)["points"]
               for page, rows in plan.items() for k, row in enumerate(rows) if row)


