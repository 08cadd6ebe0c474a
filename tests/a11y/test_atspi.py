#!/usr/bin/python3
"""The program as assistive technology meets it.

Starts the real program on a private X server with a private D-Bus session and the AT-SPI
accessibility bus, then, from outside the process only, reads every window's roles and texts
and compares them with the program's own texts, and walks from the intro window to the store
twice: once through AT-SPI actions (as a screen reader's commands do) and once through key
presses sent to the X server (as a keyboard user does).

Usage: test_atspi.py --program PATH --texts PATH [--scenario NAME] [--seed N]
"""

import argparse
import contextlib
import ctypes
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0
POLL_INTERVAL = 0.02

# Widget kinds as the texts helper prints them -> the AT-SPI role a screen reader announces.
ROLES = {
    "label": "label",
    "push button": "push button",
    "radio button": "radio button",
    "group": "panel",
    "combo box": "combo box",
    "image": "image",
}

pyatspi = None  # imported once the private X server and bus exist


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


def without_mnemonic(text):
    return text.replace("&&", "\0").replace("&", "").replace("\0", "&")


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


class Environment:
    """A private X server, D-Bus session and runtime directory."""

    def __init__(self):
        self.runtime = tempfile.TemporaryDirectory(prefix="rosequill-a11y-")
        os.chmod(self.runtime.name, 0o700)
        self.env = dict(os.environ)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                     "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_FONT_DPI", "QT_STYLE_OVERRIDE"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = self.runtime.name
        self.env["HOME"] = self.runtime.name
        self.env["NO_AT_BRIDGE"] = "0"

    def start(self):
        read_end, write_end = os.pipe()
        self.xserver = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=self.env)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        check(number, "Xvfb did not start")
        self.env["DISPLAY"] = f":{number}"

        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env, text=True)
        address = self.bus.stdout.readline().strip()
        check(address, "dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # The AT-SPI library reads both when it first connects.
        os.environ.update({k: self.env[k] for k in
                           ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "30", *keys], env=self.env, check=True,
                       stdout=subprocess.DEVNULL)


class Program:
    def __init__(self, environment, path):
        env = dict(environment.env)
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "QT_ACCESSIBILITY": "1"})
        if "ASAN_OPTIONS" in env:
            # libxkbcommon-x11 hands strndup a counted buffer with no terminator, which strict
            # string checks take for an overflow on every start on X.
            env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        self.process = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL)

    def application(self):
        def find():
            check(self.process.poll() is None, f"the program ended ({self.process.returncode})")
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            return None

        return poll("the program on the accessibility bus", find)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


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
    return acc.getRoleName()


def describe(acc):
    return f"{role(acc)} {acc.name!r}"


def dump(acc, depth=0):
    states = [s.value_nick for s in acc.getState().getStates()]
    lines = ["  " * depth + f"{describe(acc)} {acc.description!r} {states}"]
    for child in children(acc):
        lines.extend(dump(child, depth + 1))
    return lines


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
        """The frame window: the top-level that holds the workspace."""
        return self.visible_top_level(lambda a: role(a) == "layered pane")

    def children_of_workspace(self):
        frame = self.frame_window()
        if frame is None:
            return []
        workspace = next(a for a in walk(frame) if role(a) == "layered pane")
        return [c for c in children(workspace) if role(c) == "frame"]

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


class Expected:
    def __init__(self, texts):
        self.windows = {w["name"]: w for w in texts["windows"]}

    def controls(self, window_name):
        return self.windows[window_name]["controls"]

    def caption(self, window_name):
        return self.windows[window_name]["caption"]

    def control(self, window_name, control_name):
        for control in self.controls(window_name):
            if control["name"] == control_name:
                return control
        raise Failure(f"{window_name} has no {control_name}")

    def button_text(self, window_name):
        return without_mnemonic(self.control(window_name, "Command1")["text"])

    @staticmethod
    def spoken_name(control):
        return without_mnemonic(control["text"]) or control["accessibleName"]


def check_window_texts(window, expected, window_name, dynamic=()):
    """Every control of the window is on the bus with its role and its shown text as its name,
    and the bus shows nothing with a text role that the window does not show."""
    check(window.name == expected.caption(window_name),
          f"{window_name} is announced as {window.name!r}, not {expected.caption(window_name)!r}")
    wanted = sorted((ROLES[c["kind"]], Expected.spoken_name(c))
                    for c in expected.controls(window_name) if c["name"] not in dynamic)
    text_roles = {ROLES[c["kind"]] for c in expected.controls(window_name)}
    seen = sorted((role(a), a.name) for a in walk(window) if a is not window
                  and role(a) in text_roles)
    for item in wanted:
        check(item in seen, f"{window_name}: {item[0]} {item[1]!r} is not on the bus")
        seen.remove(item)
    check(len(seen) == len(dynamic),
          f"{window_name}: the bus shows more than the window: {seen}")
    for acc in walk(window):
        if role(acc) in ROLES.values():
            check(acc.name, f"{window_name}: a {role(acc)} without a name")


# --- the walks ---------------------------------------------------------------------------------


class Walk:
    def __init__(self, environment, program_path, expected, log):
        self.environment = environment
        self.expected = expected
        self.log = log
        self.program = Program(environment, program_path)
        self.tree = Tree(self.program.application())

    def intro_window(self):
        text = self.expected.button_text("Form1")
        return poll("the intro window", lambda: self.tree.visible_top_level(
            lambda a: role(a) == "push button" and a.name == text))

    def wait_for_child(self, window_name):
        text = self.expected.button_text(window_name)
        return poll(f"{window_name} in the frame window", lambda: self.tree.child_window(text))

    def wait_for_focus(self, what, matches):
        def probe():
            focused = self.tree.focused()
            return focused if focused is not None and matches(focused) else None

        try:
            return poll(what, probe, timeout=5)
        except Failure:
            focused = self.tree.focused()
            raise Failure(f"{what}; focus is on "
                          f"{describe(focused) if focused is not None else 'nothing'}")

    def stop(self):
        self.program.stop()


class ActionWalk(Walk):
    """A screen reader user: reads each window and presses buttons through AT-SPI actions."""

    def run(self):
        intro = self.intro_window()
        check_window_texts(intro, self.expected, "Form1")
        button = find(intro, "push button", self.expected.button_text("Form1"))
        check(has(button, pyatspi.STATE_FOCUSED), "the intro button does not hold the focus")
        do_action(button, "Press")

        for page in ("Form2", "Form3", "Form4"):
            window = self.wait_for_child(page)
            check(not has(intro, pyatspi.STATE_SHOWING), "the intro window is still showing")
            check_window_texts(window, self.expected, page)
            do_action(find(window, "push button", self.expected.button_text(page)), "Press")
            self.log(f"{page}: texts checked, pressed {self.expected.button_text(page)!r}")


class KeyWalk(Walk):
    """A keyboard user: every step a key press on the X server; AT-SPI only observes."""

    def press(self, *keys):
        self.log(f"  keys: {' '.join(keys)}")
        self.environment.key(*keys)

    def run(self):
        intro = self.intro_window()
        start = self.expected.button_text("Form1")
        self.wait_for_focus("the intro button has the focus",
                            lambda a: role(a) == "push button" and a.name == start)
        self.press("space")

        for page, key in (("Form2", "Return"), ("Form3", "space"), ("Form4", "Return")):
            self.wait_for_child(page)
            text = self.expected.button_text(page)
            self.tab_until(f"{page}: {text!r} has the focus",
                           lambda a: role(a) == "push button" and a.name == text)
            self.press(key)
            self.log(f"{page}: {key} on {text!r}")

    def tab_until(self, what, matches, limit=40):
        """Presses Tab until the focus is on an object that matches, waiting for each move."""
        focused = self.wait_for_focus("the focus in the window", lambda a: True)
        for _ in range(limit):
            if matches(focused):
                return focused
            before = focused
            self.press("Tab")
            focused = self.wait_for_focus("the focus to move on Tab", lambda a: a != before)
        raise Failure(f"{what}: not reached in {limit} presses of Tab")


SCENARIOS = {"actions": ActionWalk, "keys": KeyWalk}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--texts", required=True)
    parser.add_argument("--scenario", choices=sorted(SCENARIOS), action="append")
    parser.add_argument("--seed", type=int, default=int(os.environ.get("ROSEQUILL_A11Y_SEED",
                                                                       "14")))
    args = parser.parse_args()
    scenarios = args.scenario or list(SCENARIOS)

    become_subreaper()
    environment = Environment()
    passed = failed = 0
    try:
        helper_env = dict(environment.env, QT_QPA_PLATFORM="offscreen")
        expected = Expected(json.loads(subprocess.run(
            [args.texts], env=helper_env, check=True, stdout=subprocess.PIPE).stdout))
        environment.start()
        global pyatspi
        import pyatspi as loaded
        pyatspi = loaded
        for name in scenarios:
            rng = random.Random(f"{args.seed}-{name}")
            print(f"--- {name} (seed {args.seed})", flush=True)
            walk = None
            try:
                walk = SCENARIOS[name](environment, args.program, expected,
                                       lambda line: print(line, flush=True))
                walk.rng = rng
                walk.run()
                passed += 1
                print(f"PASS {name}", flush=True)
            except Failure as error:
                failed += 1
                print(f"FAIL {name}: {error}", flush=True)
                if walk is not None:
                    with contextlib.suppress(Exception):
                        print(walk.tree.dump(), flush=True)
            finally:
                if walk is not None:
                    walk.stop()
    finally:
        end_all_descendants()
        environment.runtime.cleanup()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 and passed == len(scenarios) else 1


if __name__ == "__main__":
    sys.exit(main())
