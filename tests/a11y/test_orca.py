#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

"""What a screen reader user hears.

Starts the real program and then Orca on a private X server, D-Bus session and AT-SPI bus
(a11ysession.py). Orca runs with fresh settings of its own and no speech server: it generates
every utterance and writes it to its debug log, and never waits on audio. The quiz is taken by
key presses sent to the X server, from a seeded random answer set, each key waiting for what Orca
says about it, and the test checks what Orca says where it matters: each page as it opens with
its first question and answer, the state of an answer once chosen, the arrow keys within a
question, nothing of a page left said before the next window once its button is pressed, the
result window with the score and rating the program's own scoring gives the chosen answers,
each page's window by Orca's flat review, the store's page by its title as it opens and its text
by flat review, the browser window's address box with its label, and the
page said again once Enter there has loaded it, told of as the focus by the page's new
description, not by the one it replaced. The store is a page of the tests' page server
(rosequill_pageserver), on 127.0.0.1.

With --display wayland it runs inside tests/wayland/session.sh --xwayland: the program is a
client of that weston, the keys come from its seat, and Orca, which sets its keys up through an X
server, has weston's.

With --screen WxH and --window-manager the private X server has that size and openbox: on a
screen of 1280 x 780 the question pages are taller than the frame's workspace, and flat review
still reads them.

Usage: test_orca.py --program PATH --texts PATH [--display x11|wayland] [--seed N]
                    [--screen WxH] [--window-manager]
The seed defaults to ROSEQUILL_ORCA_SEED, else, under CI (CI set), a fixed one, else a random one;
it is printed. ROSEQUILL_ORCA_LOG=FILE
keeps Orca's whole debug log there. Exit status 0: passed, 1: failed, 77: Orca cannot start.
"""

import argparse
import contextlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

from gi.repository import GLib

import a11ysession
from a11ysession import (Environment, Failure, Program, Tree, become_subreaper, check,
                         end_all_descendants, is_child_window, load_expected, make_plan, poll,
                         role, score_of, stop_process, walk)

SKIP = 77
# The answers CI takes every time.
CI_SEED = 14
# Orca and the program share two cores with everything else on a loaded machine.
SPEECH_TIMEOUT = 60.0
POLL_INTERVAL = 0.05

# What Orca logs of every utterance it generates, then its voice: Orca 43 right after the text,
# Orca 48 after a space; flat review in a list. Keys are not echoed (CUSTOMIZATIONS), so each is
# something Orca read.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=[\w-]+)?\s?\[?\{.*\}\]?$")
# Orca's last line before it waits for events: Orca 43's, Orca 48's.
READY = ("ORCA: Starting ATSPI registry.", "ORCA: Starting Atspi main event loop")
NO_SPEECH_SERVER = "SPEECH: Not available"

CUSTOMIZATIONS = '''\
# Fresh settings for one test run: speech generated and logged, braille and sounds off.
from orca import debug, settings

if debug.debugFile:
    # Every line in the log as soon as it is written: the test reads it while Orca runs.
    debug.debugFile.reconfigure(line_buffering=True)
    debug.debugLevel = debug.LEVEL_INFO
settings.enableSpeech = True
settings.onlySpeakDisplayedText = False
settings.speechVerbosityLevel = settings.VERBOSITY_LEVEL_VERBOSE
settings.speakDescription = True
settings.enableBraille = False
settings.enableSound = False
# What the user typed is not what Orca read, and Orca 48 logs both alike.
settings.enableKeyEcho = False
'''

# Orca refuses to start while any other Orca of the same user runs, on whatever display: it asks
# `pgrep -u UID -x orca`. Only an Orca on this test's display would be in the way, so the pgrep
# first on its path lists those alone.
PGREP = '''\
#!/bin/sh
for dir in /proc/[0-9]*; do
    [ "$(cat "$dir/comm" 2>/dev/null)" = orca ] || continue
    if tr '\\0' '\\n' < "$dir/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY"; then
        echo "${dir#/proc/}"
    fi
done
exit 0
'''


STORE_TITLE = "Hollowbrook Gift Store"
STORE_TEXT = "A dozen red roses for Valentine's Day."
# Busy for a moment after each load, as a page with heavy scripts is: the engine describes the
# page loaded again only once the moment is over, and until then still the page it replaces.
STORE_PAGE = (f"<!DOCTYPE html><html lang='en'><head><meta charset='utf-8'><title>{STORE_TITLE}"
              f"</title></head><body><h1>Valentine specials</h1><p>{STORE_TEXT}</p>"
              f"<p><a href='/'>More gifts</a></p><script>addEventListener('load', () => "
              f"setTimeout(() => {{ const end = performance.now() + 600; "
              f"while (performance.now() < end); }}, 0));</script></body></html>")
# Orca's flat review, desktop layout: the next line (keypad 9).
NEXT_LINE = "KP_Page_Up"


def page_document(window):
    """The document of the page the window shows."""
    return next((acc for acc in walk(window) if role(acc) == "document web"), None)


class Skip(Exception):
    pass


class StoreServer:
    """The store's one page, on a loopback port of its own: the tests' page server."""

    def __init__(self, page_server):
        self.directory = tempfile.TemporaryDirectory(prefix="rosequill-store-")
        page = os.path.join(self.directory.name, "index.html")
        with open(page, "w") as file:
            file.write(STORE_PAGE)
        self.server = subprocess.Popen([page_server, f"/={page}"], stdout=subprocess.PIPE,
                                       stdin=subprocess.DEVNULL, text=True)
        self.url = self.server.stdout.readline().strip()
        check(self.url.startswith("http://127.0.0.1:"), "the page server did not start")

    def stop(self):
        stop_process(self.server)
        self.directory.cleanup()


# A radio button's state, said by Orca 43 on its own after the caption, by Orca 48 at its end.
RADIO_STATE = re.compile(r"(not )?selected radio button")
SAID_WITH_STATE = re.compile(r"(?!(?:not )?selected radio button)"
                             r"(.+?) ((?:not )?selected radio button\.?)")


def split_radio_state(utterance):
    """The utterance as Orca 43 says it: a caption and its state are two."""
    match = SAID_WITH_STATE.fullmatch(utterance)
    return [match.group(1), match.group(2)] if match else [utterance]


class SpeechLog:
    """The utterances in Orca's debug log, read as Orca writes them."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = b""
        self.lines = []
        self.utterances = []

    def read(self):
        with contextlib.suppress(FileNotFoundError):
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                data = log.read()
                self.offset += len(data)
            data = self.partial + data
            complete, _, self.partial = data.rpartition(b"\n")
            if complete:
                for line in complete.decode("utf-8", "replace").split("\n"):
                    self.lines.append(line)
                    match = UTTERANCE.search(line)
                    if match:
                        self.utterances.extend(split_radio_state(match.group(1)))
        return self

    def has_line(self, text):
        return any(text in line for line in self.read().lines)

    def mark(self):
        """Where what Orca says next begins."""
        return len(self.read().utterances)

    def since(self, mark):
        return self.read().utterances[mark:]

    def wait(self, what, mark, done, timeout=SPEECH_TIMEOUT, alive=None):
        """Waits until done(utterances since mark) gives a result, and returns it."""
        deadline = time.monotonic() + timeout
        while True:
            heard = self.since(mark)
            result = done(heard)
            if result:
                return result
            if alive is not None:
                alive()
            if time.monotonic() > deadline:
                raise Failure(f"Orca did not say {what}; it said {heard}")
            time.sleep(POLL_INTERVAL)


def bare(utterance):
    # Orca ends a phrase with a full stop where a pause follows a letter or digit.
    return utterance[:-1] if utterance.endswith(".") else utterance


def is_state(utterance):
    return RADIO_STATE.fullmatch(bare(utterance)) is not None


def radio_state(utterance):
    return RADIO_STATE.fullmatch(bare(utterance))


def heard_in_order(heard, *wanted):
    """True when the utterances hold each wanted text, in this order, each as a whole
    utterance (up to Orca's full stop)."""
    position = 0
    for text in wanted:
        while position < len(heard) and bare(heard[position]) != bare(text):
            position += 1
        if position == len(heard):
            return False
        position += 1
    return True


class Focus:
    """What Orca said when the focus moved: the question it entered, if any, and the answer and
    its state, or the push button."""

    def __init__(self, question=None, answer=None, selected=None, button=None):
        self.question = question
        self.answer = answer
        self.selected = selected
        self.button = button

    def __repr__(self):
        return repr({k: v for k, v in vars(self).items() if v is not None})


def focus_in(heard, button_role):
    """The first focus announcement in the utterances, once Orca has said all of it; a push
    button's role is said as button_role."""
    for i, utterance in enumerate(heard):
        if is_state(utterance) and i > 0:
            question = None
            for earlier in heard[:i - 1]:
                if bare(earlier).endswith(" panel"):
                    question = bare(earlier)[:-len(" panel")]
            return Focus(question=question, answer=heard[i - 1],
                         selected=not bare(utterance).startswith("not "))
        if bare(utterance).endswith(f" {button_role}"):
            return Focus(button=bare(utterance)[:-len(f" {button_role}")])
    return None


class FocusEvents:
    """Every object the program says has gained the focus, as AT-SPI hands it to a client, with
    its role as it was then (None for an object already gone)."""

    EVENT = "object:state-changed:focused"

    def __init__(self):
        self.context = GLib.MainContext.default()
        self.told = []
        a11ysession.pyatspi.Registry.registerEventListener(self.on_event, self.EVENT)

    def on_event(self, event):
        if event.detail1:
            try:
                told_role = role(event.source)
            except Exception:  # gone before its event was read
                told_role = None
            self.told.append((event.source, told_role))

    def dispatch(self):
        while self.context.iteration(False):
            pass
        return self

    def documents(self):
        return [source for source, told_role in self.dispatch().told
                if told_role == "document web"]

    def stop(self):
        a11ysession.pyatspi.Registry.deregisterEventListener(self.on_event, self.EVENT)


class Orca:
    def __init__(self, environment):
        runtime = environment.runtime.name
        self.log_path = os.path.join(runtime, "orca-debug.log")
        self.output_path = os.path.join(runtime, "orca-output.log")
        prefs = os.path.join(runtime, "orca-prefs")
        tools = os.path.join(runtime, "bin")
        for directory in (prefs, tools):
            os.makedirs(directory, exist_ok=True)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as file:
            file.write(CUSTOMIZATIONS)
        pgrep = os.path.join(tools, "pgrep")
        with open(pgrep, "w") as file:
            file.write(PGREP)
        os.chmod(pgrep, 0o755)

        env = dict(environment.env)
        env.update({
            "PATH": tools + os.pathsep + env.get("PATH", "/usr/bin:/bin"),
            "XDG_CONFIG_HOME": os.path.join(runtime, "config"),
            "XDG_DATA_HOME": os.path.join(runtime, "data"),
            "XDG_CACHE_HOME": os.path.join(runtime, "cache"),
            "LANG": "C.UTF-8",
            "LANGUAGE": "en",
            # A speech server that is not there, and none started in its place.
            "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(runtime, "no-speech-dispatcher"),
            "SPEECHD_CMD": os.path.join(runtime, "no-speech-dispatcher-command"),
        })
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "LD_PRELOAD"):
            env.pop(name, None)
        self.speech = SpeechLog(self.log_path)
        with open(self.output_path, "w") as output:
            self.process = subprocess.Popen(
                ["orca", "--user-prefs", prefs, "--debug-file", self.log_path,
                 "--disable", "braille"],
                env=env, stdout=output, stderr=subprocess.STDOUT)

    def output(self):
        with open(self.output_path, errors="replace") as output:
            return output.read().strip()

    def log_tail(self, lines=40):
        try:
            with open(self.log_path, errors="replace") as log:
                return "".join(log.readlines()[-lines:])
        except OSError as error:
            return str(error)

    def alive(self):
        check(self.process.poll() is None,
              f"Orca ended ({self.process.returncode}): {self.output()}")

    def wait_until_ready(self):
        deadline = time.monotonic() + SPEECH_TIMEOUT
        while not any(self.speech.has_line(line) for line in READY):
            if self.process.poll() is not None:
                raise Skip(f"Orca could not start (exit status {self.process.returncode}): "
                           f"{self.output()[-2000:]}")
            check(time.monotonic() < deadline,
                  f"Orca did not get ready in {SPEECH_TIMEOUT} s; its output: "
                  f"{self.output()[-2000:]}\nthe end of its log:\n{self.log_tail()}")
            time.sleep(POLL_INTERVAL)
        check(self.speech.has_line(NO_SPEECH_SERVER),
              "Orca found a speech server: it must only log what it says")

    def stop(self):
        stop_process(self.process)


class ListeningWalk:
    """A blind keyboard user: every step a key press on the X server, every next step chosen
    from what Orca said about the last one."""

    def __init__(self, environment, program_path, expected, log, rng, store):
        self.environment = environment
        self.store = store
        self.expected = expected
        self.log = log
        self.rng = rng
        self.plan = make_plan(rng, expected)
        self.program_path = program_path
        self.program = None
        self.tree = None
        self.orca = None
        self.speech = None
        self.mark = 0
        self.button_role = "push button"

    def start(self):
        # The program first, its intro window up and focused: Orca reads the window that is
        # active when it starts, from the tree, whenever the program's first events went out.
        self.program = Program(self.environment, self.program_path,
                               ["--store-address", self.store.url])
        self.tree = Tree(self.program.application())
        start = self.expected.button_text("Form1")
        button = self.wait_for_focus("the intro window's button in focus",
                                     lambda a: role(a) == "push button" and a.name == start)
        # As AT-SPI names the role to Orca: "push button" on Debian 12, "button" on Debian 13.
        self.button_role = button.getLocalizedRoleName()
        self.orca = Orca(self.environment)
        self.speech = self.orca.speech
        self.orca.wait_until_ready()

    def wait_for_focus(self, what, matches):
        """The focused object, once it is one that matches (read from the tree, not from Orca)."""
        def probe():
            focused = self.tree.focused()
            return focused if focused is not None and matches(focused) else None

        return poll(what, probe, SPEECH_TIMEOUT)

    def alive(self):
        self.orca.alive()
        check(self.program.process.poll() is None,
              f"the program ended ({self.program.process.returncode})")

    def press(self, key):
        """Presses the key; what Orca says from here on is the answer to it."""
        self.mark = self.speech.mark()
        self.environment.key(key)

    def hear(self, what, done):
        return self.speech.wait(what, self.mark, done, alive=self.alive)

    def hear_in_order(self, what, *wanted):
        self.hear(what, lambda heard: heard_in_order(heard, *wanted))
        self.log(f"  heard {what}: {self.speech.since(self.mark)}")

    def hear_focus(self, what):
        return self.hear(what, lambda heard: focus_in(heard, self.button_role))

    def run(self):
        self.log(f"plan: {self.plan}")
        frame = self.expected.window_name("Form1")
        start = self.expected.button_text("Form1")
        self.hear_in_order("the intro window", f"{frame} frame", f"{start} {self.button_role}")
        self.press(self.rng.choice(["space", "Return"]))

        left = None
        for page_name in self.expected.page_windows:
            self.answer_page(page_name)
            if left:
                self.check_page_left_unsaid(left, pressed, page_name)
            self.press(self.rng.choice(["space", "Return"]))
            left, pressed = page_name, self.mark

        self.result_window()
        self.check_page_left_unsaid(left, pressed, "Form4")
        self.press("Return")
        self.browser_window()
        heard = self.speech.since(0)
        check(not any("layered pane" in u for u in heard),
              f"Orca read the workspace: {[u for u in heard if 'layered pane' in u]}")

    def answer_page(self, page_name):
        page = self.expected.page_number(page_name)
        window = self.expected.window_name(page_name)
        question = self.expected.question(page, 0)
        first = self.expected.answer_by_index(page, 0)["caption"]
        check(window, f"{page_name} has no name to be read")
        # The page is read as it opens: its name, the first question, its first answer.
        self.hear_in_order(f"{page_name} opening", window, f"{question} panel", first,
                           "not selected radio button")
        focus = focus_in(self.speech.since(self.mark), self.button_role)
        self.review_page(page_name, page)
        for k, row in enumerate(self.plan[page]):
            question = self.expected.question(page, k)
            check(focus.question == question and self.in_question(page, k, focus.answer),
                  f"{page_name}: Orca read {focus} on entering question {k + 1}, not {question!r}")
            check(not focus.selected, f"{page_name} question {k + 1} is read as answered")
            if row is None:
                focus = self.tab_through(page, k, focus)
            else:
                self.choose(page, k, focus, row)
                # An answered question is one stop: one Tab reads the next question or button.
                self.press("Tab")
                focus = self.hear_focus(f"the stop after question {k + 1}")
                check(not self.in_question(page, k, focus.answer),
                      f"{page_name}: Tab stayed in the answered question {k + 1}: {focus}")
        button = self.expected.button_text(page_name)
        check(focus.button == button,
              f"{page_name}: after the last question Orca read {focus}, not {button!r}")
        self.log(f"{page_name}: answered {self.plan[page]}")

    def check_page_left_unsaid(self, page_name, mark, window_name):
        """From the page's button to the next window's name, Orca says nothing of the page left:
        Orca 48 read the last page's first question and an answer, which Qt had focused as it
        hid the page, before the result window."""
        page = self.expected.page_number(page_name)
        texts = [bare(self.expected.question(page, k))
                 for k in range(self.expected.questions_on(page))]
        texts += [bare(a["caption"]) for (p, _, _), a in self.expected.answers.items() if p == page]
        heard = self.speech.since(mark)
        name = self.expected.window_name(window_name)
        before = heard[:next((i for i, u in enumerate(heard) if bare(u) == bare(name)), len(heard))]
        said = [u for u in before if any(text in u for text in texts)]
        check(not said, f"after {page_name}'s button Orca read the page left before {name!r}: "
                        f"{said}")

    def review_page(self, page_name, page):
        """Flat review, which reads only what is on screen, reads the page's window from the
        focused first answer on: the next line is the next answer."""
        self.review_until(page_name, self.expected.answer_by_index(page, 1)["caption"], 4)

    def review_until(self, window_name, text, lines):
        """Flat review, a line at a time, reaches the text within so many lines."""
        for _ in range(lines):
            self.press(NEXT_LINE)
            heard = self.hear("the next line", lambda heard: heard)
            if any(text in u for u in heard):
                self.log(f"{window_name}: flat review read {heard}")
                return
        check(False, f"{window_name}: flat review did not reach {text!r}")

    def rows_read_as(self, page, k, utterance):
        return [row for row in range(1, self.expected.rows_of(page, k) + 1)
                if utterance is not None
                and bare(self.expected.answer(page, k, row)["caption"]) == bare(utterance)]

    def in_question(self, page, k, utterance):
        return bool(self.rows_read_as(page, k, utterance))

    def row_of(self, page, k, utterance):
        rows = self.rows_read_as(page, k, utterance)
        check(rows, f"Orca read {utterance!r}, not an answer of question {k + 1}")
        return rows[0]

    def tab_through(self, page, k, focus):
        """Leaves the question unanswered: Tab stops at each of its answers, read as not
        selected, then moves on."""
        answers = {focus.answer}
        while True:
            self.press("Tab")
            focus = self.hear_focus(f"the next stop in question {k + 1}")
            if not self.in_question(page, k, focus.answer):
                check(len(answers) == 4,
                      f"question {k + 1} left after the stops {sorted(answers)}, not all four")
                return focus
            check(not focus.selected, f"{focus.answer!r} is read as selected")
            answers.add(focus.answer)

    def choose(self, page, k, focus, row):
        """Selects the row: either moves there with the arrow keys and selects with space, or
        selects the answer in focus with space and moves on with the arrows, which select as
        they go. Left and Right move as Up and Down."""
        select_first = self.rng.random() < 0.5
        if select_first:
            self.select(focus.answer)
        current = self.row_of(page, k, focus.answer)
        while current != row:
            down = current < row
            key = self.rng.choice(["Down", "Right"] if down else ["Up", "Left"])
            self.press(key)
            focus = self.hear_focus(f"{key} in question {k + 1}")
            moved_to = self.row_of(page, k, focus.answer)
            check(moved_to == current + (1 if down else -1),
                  f"{key} from row {current} of question {k + 1} read row {moved_to}: {focus}")
            check(focus.selected == select_first,
                  f"{key} read {focus.answer!r} as {'' if focus.selected else 'not '}selected")
            current = moved_to
        if not select_first:
            self.select(focus.answer)
        self.log(f"  question {k + 1}: row {row} "
                 f"({'selected, then moved' if select_first else 'moved, then selected'})")

    def select(self, answer):
        self.press("space")
        self.hear_in_order(f"{answer!r} selected", "selected")

    def result_window(self):
        """The score and rating are read with the button the window opens on, without a key."""
        total = score_of(self.plan, self.expected)
        rating = self.expected.ratings[total]
        result = " ".join([self.expected.text("Form4", "Label4"), str(total),
                           self.expected.text("Form4", "Label6"), rating])
        button = self.expected.button_text("Form4")
        self.hear_in_order("the result window", self.expected.window_name("Form4"),
                           f"{button} {self.button_role}", result)
        self.log(f"Form4: score {total}, {rating!r}")

    def browser_window(self):
        """The store's page is said by its title as it opens, its text is read by flat review, the
        address box is read with its label, reached with Alt+A, and the page is said again once
        Enter there has loaded it, and told of by its own description."""
        def window_of(acc):
            while acc is not None and not is_child_window(acc):
                acc = acc.parent
            return acc

        def in_browser(acc):
            window = window_of(acc)
            return window is not None and any(role(a) == "combo box" for a in walk(window))

        def in_address_box(acc):
            return role(acc) == "combo box" or (role(acc) == "text" and acc.parent is not None
                                                and role(acc.parent) == "combo box")

        def said(text):
            return lambda heard: [u for u in heard if text in u]

        # Heard since the button was pressed.
        self.hear("the store page's title as it opens", said(STORE_TITLE))
        self.log(f"frmBrowser: heard {self.speech.since(self.mark)}")
        focused = self.wait_for_focus("the focus in the browser window", in_browser)
        check(not in_address_box(focused), "the address box kept the focus from the page")
        self.review_until("frmBrowser", STORE_TEXT, 8)

        label = self.expected.text("frmBrowser", "lblAddress")
        self.press("alt+a")
        heard = self.hear("the address box with its label",
                          lambda heard: [u for u in heard if bare(u).startswith(label)
                                         and "combo box" in u])
        self.log(f"frmBrowser: heard {heard}")
        browser = window_of(focused)
        former = page_document(browser)
        events = FocusEvents()
        try:
            self.press("Return")
            self.hear("the page loaded by Enter in the address box", said(STORE_TITLE))
            self.log(f"frmBrowser: Enter, heard {self.speech.since(self.mark)}")

            # The page told of is the page loaded, not the description of the page it replaced,
            # which goes: a screen reader that reads that one a moment late says nothing.
            def told_of_the_loaded_page():
                current = page_document(browser)
                told = events.documents()
                return current is not None and current != former and told and told[-1] == current

            try:
                poll("the page loaded by Enter told of as the focus", told_of_the_loaded_page,
                     SPEECH_TIMEOUT)
            except Failure:
                raise Failure(f"the program told of the documents "
                              f"{[str(d) for d in events.documents()]} as the "
                              f"focus after Enter; the page's is {page_document(browser)}, the "
                              f"one it replaced {former}") from None
        finally:
            events.stop()


    def stop(self):
        if self.program is not None:
            self.program.stop()
        if self.orca is not None:
            self.orca.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--texts", required=True)
    parser.add_argument("--page-server", required=True)
    parser.add_argument("--seed", type=int, default=os.environ.get("ROSEQUILL_ORCA_SEED"))
    parser.add_argument("--display", choices=("x11", "wayland"), default="x11")
    parser.add_argument("--screen", default="1280x1024")
    parser.add_argument("--window-manager", action="store_true")
    args = parser.parse_args()
    if args.seed is not None:
        seed = args.seed
    elif os.environ.get("CI"):
        seed = CI_SEED  # a run of CI is repeated as it was
    else:
        seed = random.SystemRandom().randrange(1 << 31)

    if shutil.which("orca") is None:
        print("SKIP: Orca is not installed (Debian package orca)", flush=True)
        return SKIP

    become_subreaper()
    environment = Environment(args.display, args.screen, args.window_manager)
    store = StoreServer(args.page_server)
    walk_ = None
    status = 1
    try:
        expected = load_expected(args.texts, environment)
        environment.start()
        print(f"--- seed {seed} (ROSEQUILL_ORCA_SEED={seed} takes the same answers)", flush=True)
        walk_ = ListeningWalk(environment, args.program, expected,
                              lambda line: print(line, flush=True), random.Random(seed), store)
        walk_.start()
        walk_.run()
        print("PASS", flush=True)
        status = 0
    except Skip as reason:
        print(f"SKIP: {reason}", flush=True)
        status = SKIP
    except Failure as error:
        print(f"FAIL (seed {seed}): {error}", flush=True)
        if walk_ is not None and walk_.speech is not None:
            print("Orca said:\n  " + "\n  ".join(walk_.speech.since(0)), flush=True)
    finally:
        if walk_ is not None:
            walk_.stop()
        end_all_descendants()
        if walk_ is not None and walk_.orca is not None and os.environ.get("ROSEQUILL_ORCA_LOG"):
            shutil.copy(walk_.orca.log_path, os.environ["ROSEQUILL_ORCA_LOG"])
        environment.runtime.cleanup()
        store.stop()
    return status


if __name__ == "__main__":
    sys.exit(main())
