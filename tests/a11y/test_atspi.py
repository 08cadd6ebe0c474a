#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

"""The program as assistive technology meets it.

Starts the real program on a private X server with a private D-Bus session and the AT-SPI
accessibility bus, then, from outside the process only, reads every window's roles and texts
and compares them with the program's own texts, and walks from the intro window to the store
twice: once through AT-SPI actions (as a screen reader's commands do) and once through key
presses sent to the X server (as a keyboard user does).

With --display wayland it runs inside tests/wayland/session.sh instead: the program is a client
of that private weston, on that session bus, and the keys come from the compositor's seat. With
--display mutter the program is a client of GNOME's mutter, nested in the private X server, which
takes the keys and the screenshots, in a session that says it is GNOME on Wayland with GNOME's
X server at hand; the program chooses its platform as it does there, or takes the one
--platform names (xcb: GNOME's X server). The maximized frame must fill the screen, restored by
GNOME's key lie wholly on it and maximized again fill it; the browser window, minimized and
restored, must leave the workspace below it drawn; and the compositor's close end the program.

With --screen WxH and --window-manager the private X server has that size and openbox; on a
screen of 1280 x 780 the question pages are taller than the frame's workspace.

With --page-server PATH the "names" walk runs too: the store is a page of the tests' page server
whose title and frames have names of many lines, written right to left and cut in half, some
written again later; every name of a document or frame on the bus must be one line as the
program shows a caption.

Usage: test_atspi.py --program PATH --texts PATH [--display x11|wayland|mutter] [--scenario NAME]
                     [--seed N] [--screen WxH] [--window-manager] [--page-server PATH]
                     [--platform NAME]
"""

import argparse
import contextlib
import os
import random
import re
import subprocess
import sys
import tempfile
import time

import a11ysession
from a11ysession import (Environment, Failure, Program, Tree, become_subreaper, check,
                         checked_in, children, describe, do_action, end_all_descendants, find,
                         group_of, has, load_expected, make_plan, poll, role, score_of,
                         stop_process, walk)

# Widget kinds as the texts helper prints them -> the AT-SPI role a screen reader announces.
ROLES = {
    "label": "label",
    "push button": "push button",
    "radio button": "radio button",
    "group": "panel",
    "combo box": "combo box",
    "image": "image",
}

pyatspi = None  # the module a11ysession imports once the private bus exists


def check_window_texts(window, expected, window_name, dynamic=()):
    """Every control of the window is on the bus with its role and its shown text as its name,
    and the bus shows nothing with a text role that the window does not show. The texts of the
    controls in dynamic depend on the run and are checked by the caller."""
    name = expected.window_name(window_name)
    check(name, f"{window_name} has no name for a screen reader")
    check(window.name == name, f"{window_name} is announced as {window.name!r}, not {name!r}")
    wanted = sorted((ROLES[c["kind"]], expected.spoken_name(window_name, c))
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


def top_of(acc):
    return acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y


def check_page_against_table(window, expected, window_name):
    """Each answer group is named by its question and holds that question's answers, top to
    bottom in the table's rows; the question labels show the table's questions."""
    page = expected.page_number(window_name)
    for k in range(expected.questions_on(page)):
        question = expected.question(page, k)
        find(window, "label", question)
        group = find(window, "panel", question)
        radios = sorted((a for a in children(group) if role(a) == "radio button"), key=top_of)
        shown = [a.name for a in radios]
        table = [expected.answer(page, k, row)["caption"]
                 for row in range(1, expected.rows_of(page, k) + 1)]
        check(shown == table, f"{window_name} question {k + 1}: answers {shown}, not {table}")


def check_result(window, expected, total):
    """The score and rating shown are those of the chosen answers, and a screen reader is told
    which is which."""
    check_window_texts(window, expected, "Form4", dynamic=("Label5", "Label7"))
    for band in expected.legend:
        find(window, "label", band["range"])
        find(window, "label", band["description"])
    for value, caption, wanted in (("Label5", "Label4", str(total)),
                                   ("Label7", "Label6", expected.ratings[total])):
        caption_text = expected.text("Form4", caption)
        label = find(window, "label", wanted)
        check(label.description == caption_text,
              f"{value} {wanted!r} is described as {label.description!r}, not {caption_text!r}")
        labelled_by = [r.getTarget(i).name for r in label.getRelationSet()
                       if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                       for i in range(r.getNTargets())]
        check(caption_text in labelled_by,
              f"{value} {wanted!r} is labelled by {labelled_by}, not {caption_text!r}")


def changed_box(before, after, width, height, least=40):
    """The box around the rows and columns in which at least so many pixels differ between two
    screenshots (the pointer alone changes fewer), by more than the level or so that mutter's
    dithered desktop varies by; None where none does."""
    stride = 3 * width
    rows, columns = [], [0] * width
    for y in range(height):
        a, b = before[y * stride:(y + 1) * stride], after[y * stride:(y + 1) * stride]
        if a == b:
            continue
        changed = sorted({i // 3 for i, (p, q) in enumerate(zip(a, b)) if abs(p - q) > 8})
        for x in changed:
            columns[x] += 1
        if len(changed) >= least:
            rows.append(y)
    wide = [x for x in range(width) if columns[x] >= least]
    return (wide[0], rows[0], wide[-1], rows[-1]) if rows and wide else None


# --- the walks ---------------------------------------------------------------------------------


class Walk:
    def __init__(self, environment, program_path, expected, log, rng, arguments=()):
        self.environment = environment
        self.expected = expected
        self.log = log
        self.rng = rng
        self.plan = make_plan(rng, expected)
        self.program = Program(environment, program_path, arguments)
        self.tree = Tree(self.program.application())

    def intro_window(self):
        text = self.expected.button_text("Form1")
        return poll("the intro window", lambda: self.tree.visible_top_level(
            lambda a: role(a) == "push button" and a.name == text))

    def wait_for_child(self, window_name):
        text = self.expected.button_text(window_name)
        window = poll(f"{window_name} in the frame window", lambda: self.tree.child_window(text))
        # Tools that follow what is on screen (flat review, magnifiers) skip what is not showing,
        # and a window taller than the workspace is still on screen.
        for state in (pyatspi.STATE_VISIBLE, pyatspi.STATE_SHOWING):
            check(has(window, state), f"{window_name} is not {pyatspi.stateToString(state)}: "
                                      f"{describe(window)}")
        return window

    def browser_window(self):
        """The child window that shows once the result window has gone: none of the others."""
        others = {self.expected.button_text(name) for name in self.expected.page_windows + ["Form4"]}

        def probe():
            for window in self.tree.children_of_workspace():
                if has(window, pyatspi.STATE_SHOWING) and not any(
                        role(a) == "push button" and a.name in others for a in walk(window)):
                    return window
            return None

        return poll("the browser window in the frame window", probe)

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

    def check_result(self):
        total = score_of(self.plan, self.expected)
        window = self.wait_for_child("Form4")
        check_result(window, self.expected, total)
        self.log(f"Form4: score {total}, {self.expected.ratings[total]!r}")
        return window

    def stop(self):
        self.program.stop()


class ActionWalk(Walk):
    """A screen reader user: reads each window and answers through AT-SPI actions."""

    def run(self):
        self.log(f"plan: {self.plan}")
        intro = self.intro_window()
        check_window_texts(intro, self.expected, "Form1")
        button = find(intro, "push button", self.expected.button_text("Form1"))
        # The window system gives the window the keyboard as it maps: wait for that.
        self.wait_for_focus("the intro button holds the focus", lambda a: a == button)
        do_action(button, "Press")
        frame = poll("the frame window", self.tree.frame_window)
        check(frame.name == self.expected.window_name("MDIForm1"),
              f"the frame window is announced as {frame.name!r}")

        for page_name in self.expected.page_windows:
            window = self.wait_for_child(page_name)
            check(not has(intro, pyatspi.STATE_SHOWING), "the intro window is still showing")
            check_window_texts(window, self.expected, page_name)
            check_page_against_table(window, self.expected, page_name)
            self.answer_page(window, page_name)
            do_action(find(window, "push button", self.expected.button_text(page_name)),
                      "Press")

        result = self.check_result()
        do_action(find(result, "push button", self.expected.button_text("Form4")), "Press")
        self.check_browser(self.browser_window())

    def check_browser(self, browser):
        """The address box is read as what it holds, labelled by its label."""
        label = find(browser, "label", self.expected.text("frmBrowser", "lblAddress"))
        box = find(browser, "combo box", self.expected.text("frmBrowser", "cboAddress"))
        labelled_by = [r.getTarget(i) for r in box.getRelationSet()
                       if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                       for i in range(r.getNTargets())]
        check(label in labelled_by, f"the address box is labelled by "
                                    f"{[describe(a) for a in labelled_by]}, not {describe(label)}")
        self.log(f"frmBrowser: {describe(box)} labelled by {describe(label)}")

    def answer_page(self, window, page_name):
        page = self.expected.page_number(page_name)
        for k, row in enumerate(self.plan[page]):
            group = find(window, "panel", self.expected.question(page, k))
            check(checked_in(group) == [], f"{page_name} question {k + 1} starts answered")
            if row is None:
                continue
            # Now and then the user changes their mind first.
            rows = [self.rng.choice([r for r in range(1, self.expected.rows_of(page, k) + 1)
                                     if r != row]), row] \
                if self.rng.random() < 0.3 else [row]
            for chosen in rows:
                caption = self.expected.answer(page, k, chosen)["caption"]
                do_action(find(group, "radio button", caption), "Toggle")
                poll(f"{caption!r} checked", lambda: checked_in(group) == [caption])
        self.log(f"{page_name}: answered {self.plan[page]}")


# A name that is not one line: control characters, line and paragraph separators, characters
# that reorder the text around them, and halves of characters.
NOT_ONE_LINE = re.compile("[\x00-\x1f\x7f-\x9f\u2028\u2029\u202a-\u202e\u2066-\u2069"
                          "\ud800-\udfff]")
# Written by the page: a line break, a paragraph break, text turned right to left, isolated,
# a bell and a next-line control.
HOSTILE = "line one\u2028line two\u2029\u202erevers\u2066iso\u2069 bell\x07 next\x85end"


def hostile_js(prefix):
    return repr(prefix + " " + HOSTILE)


def html_escaped(text):
    return "".join(f"&#x{ord(c):x};" if ord(c) < 0x20 or ord(c) > 0x7e or c in "<>&\"'" else c
                   for c in text)


class NamesStore:
    """A store page whose documents and frames name themselves in many lines: in the page's
    title, in a frame's title attribute, in the title of a frame's document (of the same
    origin, another origin, written into an empty frame, given inline) and later by script."""

    def __init__(self, page_server):
        self.directory = tempfile.TemporaryDirectory(prefix="rosequill-names-")
        frame = os.path.join(self.directory.name, "frame.html")
        with open(frame, "w") as file:
            file.write(f"<!DOCTYPE html><title>{html_escaped('Frame ' + HOSTILE)}</title><p>a frame")
        main = os.path.join(self.directory.name, "index.html")
        long_title = html_escaped("Names " + HOSTILE + " " + "x" * 9000)
        srcdoc = html_escaped(f"<title>{html_escaped('Inline ' + HOSTILE)}</title><p>inline")
        with open(main, "w") as file:
            file.write(
                f"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{long_title}</title>"
                f"</head><body><p>The names of this page's documents."
                f"<iframe src=\"/frame\" title=\"{html_escaped('Titled ' + HOSTILE)}\"></iframe>"
                f"<iframe id=\"other\"></iframe><iframe srcdoc=\"{srcdoc}\"></iframe>"
                f"<script>\n"
                f"const port = location.port;\n"
                f"document.getElementById('other').src = 'http://localhost:' + port + '/frame';\n"
                f"const empty = document.createElement('iframe'); document.body.append(empty);\n"
                f"empty.contentDocument.title = {hostile_js('Empty')};\n"
                f"setTimeout(() => {{ document.title = {hostile_js('Later')};\n"
                f"  empty.contentDocument.title = {hostile_js('Empty later')}; }}, 1500);\n"
                f"</script></body></html>")
        self.server = subprocess.Popen([page_server, f"/={main}", f"/frame={frame}"],
                                       stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
        self.url = self.server.stdout.readline().strip()
        check(self.url.startswith("http://127.0.0.1:"), "the page server did not start")

    def stop(self):
        stop_process(self.server)
        self.directory.cleanup()


class NamesWalk(ActionWalk):
    """The store as a page that names its documents and frames in many lines: on the bus every
    such name is one line, from the first look to after the page has renamed itself."""

    DOCUMENT_ROLES = ("document web", "document frame", "internal frame", "frame")

    def __init__(self, environment, program_path, expected, log, rng, page_server):
        self.store = NamesStore(page_server)
        super().__init__(environment, program_path, expected, log, rng,
                         ["--store-address", self.store.url])

    def check_browser(self, browser):
        def names():
            return [(role(a), a.name) for a in walk(browser) if role(a) in self.DOCUMENT_ROLES]

        # Every frame's document on the bus, the page's own renamed: seen by then.
        def settled():
            found = names()
            documents = [name for kind, name in found if kind.startswith("document")]
            renamed = any(name.startswith("Later ") for name in documents) and any(
                name.startswith("Empty later ") for name in documents)
            return found if renamed and len(documents) >= 5 else None

        seen = {}
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            found = names()
            for kind, name in found:
                seen.setdefault(name, kind)
            raw = [(kind, name) for kind, name in found if NOT_ONE_LINE.search(name)]
            check(not raw, "names on the bus that are not one line: " +
                  "; ".join(f"{kind} {name[:80]!r}" for kind, name in raw))
            if settled():
                break
            time.sleep(0.1)
        found = settled()
        check(found is not None, "the page's documents did not all come, or the page was not "
                                 f"renamed: {[(k, n[:40]) for k, n in names()]}")
        # A document's title is its text with runs of blanks made one.
        expected = re.sub(" +", " ", "Later " + HOSTILE.translate(
            {0x2028: " ", 0x2029: " ", 0x202e: None, 0x2066: None, 0x2069: None, 0x07: " ",
             0x85: " "}))
        check(any(name == expected for kind, name in found),
              f"the page's name is not its title as one line: {[n[:60] for k, n in found]}")
        self.log(f"frmBrowser: {len(seen)} names of documents and frames, each one line")

    def stop(self):
        super().stop()
        self.store.stop()


class KeyWalk(Walk):
    """A keyboard user: every step a key press on the X server; AT-SPI only observes."""

    def press(self, *keys):
        self.environment.key(*keys)

    def run(self):
        self.log(f"plan: {self.plan}")
        self.intro_window()
        start = self.expected.button_text("Form1")
        self.wait_for_focus("the intro button has the focus",
                            lambda a: role(a) == "push button" and a.name == start)
        self.press(self.rng.choice(["space", "Return"]))

        for page_name in self.expected.page_windows:
            self.wait_for_child(page_name)
            if self.environment.display == "mutter" and page_name == self.expected.page_windows[0]:
                self.check_frame_fills_the_screen()
                self.check_frame_restores_on_screen()
                self.press("super+Up")  # GNOME's key to maximize
                self.check_frame_fills_the_screen()
            self.answer_page(page_name)
            self.press(self.rng.choice(["space", "Return", "KP_Enter"]))

        self.check_result()
        text = self.expected.button_text("Form4")
        self.tab_until(f"Form4: {text!r} has the focus",
                       lambda a: role(a) == "push button" and a.name == text)
        self.press("Return")
        browser = self.browser_window()

        def in_address_box(a):
            return role(a) in ("combo box", "text") and any(b == a for b in walk(browser)) \
                and (role(a) == "combo box" or role(a.parent) == "combo box")

        # From elsewhere in the window: Tab away from the box first if the focus is in it.
        focused = self.wait_for_focus("the focus in the browser window",
                                      lambda a: any(b == a for b in walk(browser)))
        if in_address_box(focused):
            self.press("Tab")
            focused = self.wait_for_focus("Tab leaves the address box",
                                          lambda a: not in_address_box(a))
        self.log(f"frmBrowser: focus on {describe(focused)}; Alt+A")
        self.press("alt+a")
        self.wait_for_focus("Alt+A puts the focus in the address box", in_address_box)
        if self.environment.display == "mutter":
            self.check_browser_minimized_and_restored(browser)
            # The compositor's own close (its Alt+F4), as its title bar's close button asks.
            self.press("alt+F4")
            try:
                status = self.program.process.wait(a11ysession.TIMEOUT)
            except subprocess.TimeoutExpired:
                raise Failure("the program did not end on the compositor's close") from None
            check(status == 0, f"the program ended with status {status} on the close")

    def check_frame_fills_the_screen(self):
        """Maximized by GNOME's compositor, the frame fills the screen: its client area as wide
        as the screen, the workspace's colour to the right and bottom edges. GNOME leaves the
        title bars of Wayland windows to the programs; Qt 6.4's own keeps a 3 px border even
        then, so there the program is an X client, whose title bar GNOME draws (docs/
        ARCHITECTURE.md); Qt 6.7 and later draw GNOME's on Wayland, which has none."""
        width, height = (int(n) for n in self.environment.screen.split("x"))
        frame = self.tree.frame_window()

        def extents():
            return frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

        # The compositor may maximize the frame a moment after it is shown (seen on one busy
        # core, mutter 43 with the program its X client): a frame that never fills the screen
        # fails after the wait.
        asked = time.monotonic()
        with contextlib.suppress(Failure):
            poll("the frame maximized", lambda: extents().width >= width)
        waited = time.monotonic() - asked
        extents = extents()
        check(extents.width == width, f"the maximized frame is {extents.width} x "
                                      f"{extents.height}, the screen {width} x {height}")

        def drawn_maximized():
            # The workspace's lower right, right of the page, in one colour once it is drawn
            # at the maximized size, and the page at its left drawn in another.
            colours = {self.environment.pixel(width - 100, y) for y in (height // 2, height - 60)}
            # Black: not drawn yet (the frame maximized again, on X).
            if len(colours) != 1 or colours == {(0, 0, 0)}:
                return None
            workspace = colours.pop()
            # The workspace is darker than the page on it: the page's brightest of a few points,
            # which a line of text may cross.
            page = max(sum(self.environment.pixel(150, height // 2 + dy)) for dy in range(0, 35, 7))
            return workspace if sum(workspace) < page else None

        workspace = poll("the maximized frame drawn", drawn_maximized)

        def workspace_at(colour):
            # Within a few levels: the workspace's own edge may be a shade off its inside (GTK's
            # palette, with Qt's GTK platform theme); a title bar's border is tens of levels off.
            return all(abs(a - b) <= 8 for a, b in zip(colour, workspace))

        def edge_colours():
            return {"right": self.environment.pixel(width - 1, height - 60),
                    "bottom": self.environment.pixel(width - 100, height - 1)}

        # On a slow machine the screen showed the workspace 100 px from the right edge while the
        # edge itself still showed the desktop (the sanitizer build, mutter 43): a moment to be
        # drawn to the edges; a border that stays fails after it.
        with contextlib.suppress(Failure):
            poll("the maximized frame drawn to its edges",
                 lambda: all(workspace_at(c) for c in edge_colours().values()), timeout=5)
        edges = edge_colours()
        self.log(f"MDIForm1: {extents.width} x {extents.height} on {width} x {height} after "
                 f"{waited:.2f} s; workspace {workspace}, edges {edges}")
        for edge, colour in edges.items():
            check(workspace_at(colour), f"the maximized frame's {edge} edge is {colour}, not the "
                                        f"workspace's {workspace}")
        self.workspace = workspace
        self.title_bar = height - extents.height
        # Wayland tells a client nothing of where its window is: its extents count from the
        # frame's client area, which, maximized, ends at the screen's bottom.
        self.client_top = self.title_bar if extents.y == 0 else 0

    def check_frame_restores_on_screen(self):
        """Restored by GNOME's key, the frame lies wholly on the screen: what differs from the
        empty desktop is at least the frame with its title bar. mutter 48 once put a Wayland
        window that opened maximized with its top-left corner at the screen's centre."""
        width, height = (int(n) for n in self.environment.screen.split("x"))
        frame = self.tree.frame_window()

        def restored():
            extents = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return extents if extents.width < width else None

        def settled():
            # What differs from the empty desktop, the same in two screenshots in a row.
            box = changed_box(self.environment.desktop, self.environment.screenshot(), width,
                              height)
            found.append(box)
            return len(found) > 1 and found[-2] == box

        self.press("super+Down")
        extents = poll("the frame restored", restored)
        found = []
        poll("the restored frame drawn", settled, timeout=10)
        check(found[-1] is not None, "restored, the frame is nowhere on the screen")
        left, top, right, bottom = found[-1]
        self.log(f"MDIForm1: restored {extents.width} x {extents.height}, drawn from {left},{top} "
                 f"to {right},{bottom}")
        # At least the frame with its title bar.
        check(right - left + 1 >= extents.width and
              bottom - top + 1 >= extents.height + self.title_bar,
              f"restored, the frame ({extents.width} x {extents.height} and its title bar) is cut "
              f"by the screen's edge: drawn from {left},{top} to {right},{bottom}")

    def check_browser_minimized_and_restored(self, browser):
        """Minimized and restored by its title bar's buttons, the browser window leaves the
        workspace below it in the workspace's colour, not black (Qt 6.8 on Wayland,
        platform/wholerepaint.h)."""
        width, height = (int(n) for n in self.environment.screen.split("x"))
        workspace = self.workspace

        def extents(acc=browser):
            return acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

        title = extents(next(children(browser))).y - extents().y
        # Fusion's title bar (Qt's style here): buttons as tall as the bar less 6 px, 2 px apart,
        # the last 3 px from its right end; minimize, or restore once minimized, is the third.
        size = title - 6
        for what, done in (("minimized", lambda e: e.height == title),
                           ("restored", lambda e: e.height > title)):
            e = extents()
            self.environment.click(e.x + e.width - 4 - 3 * (size + 2) + size // 2,
                                   self.client_top + e.y + 3 + size // 2)
            poll(f"the browser window {what}", lambda: done(extents()))
        e = extents()
        bottom = self.client_top + e.y + e.height
        points = [(e.x + e.width * i // 4, y) for i in (1, 2, 3)
                  for y in (bottom + 10, (bottom + height) // 2, height - 3)]

        def unlike_workspace():
            shot = self.environment.screenshot()
            colours = {(x, y): tuple(shot[3 * (y * width + x):3 * (y * width + x) + 3])
                       for x, y in points}
            return {point: colour for point, colour in colours.items()
                    if any(abs(a - b) > 8 for a, b in zip(colour, workspace))}

        with contextlib.suppress(Failure):
            poll("the workspace below the browser window drawn", lambda: not unlike_workspace(),
                 timeout=5)
        wrong = unlike_workspace()
        check(not wrong, f"restored at {e.x},{e.y} {e.width} x {e.height}, the browser window "
                         f"leaves the workspace below it unlike its {workspace}: {wrong}")
        self.log(f"frmBrowser: minimized and restored to {e.width} x {e.height}; the workspace "
                 f"below it {workspace}")

    def answer_page(self, page_name):
        page = self.expected.page_number(page_name)
        first = self.expected.answer_by_index(page, 0)["caption"]
        focused = self.wait_for_focus(f"{page_name}: the first focus is on Option1(0)",
                                      lambda a: role(a) == "radio button" and a.name == first)
        for k, row in enumerate(self.plan[page]):
            question = self.expected.question(page, k)
            group = group_of(focused)
            check(group is not None and group.name == question,
                  f"{page_name}: Tab brought the focus to {describe(focused)}, "
                  f"not into question {k + 1}")
            if row is not None:
                focused = self.choose(page, k, focused, row)
            focused = self.tab_out_of(group, answered=row is not None)
        button = self.expected.button_text(page_name)
        check(role(focused) == "push button" and focused.name == button,
              f"{page_name}: after the last question the focus is on {describe(focused)}")
        self.log(f"{page_name}: answered {self.plan[page]}")

    def row_of(self, page, focused):
        answer = self.expected.answer_by_caption(page, focused.name)
        check(answer is not None, f"the focus is on {describe(focused)}, not on an answer")
        return answer["row"]

    def choose(self, page, k, focused, row):
        """Selects the row: either moves there with the arrow keys and presses space, or selects
        the focused answer with space and moves on with the arrows, which select as they go."""
        group = group_of(focused)
        select_first = self.rng.random() < 0.5
        if select_first:
            self.press("space")
            name = focused.name
            poll("space selects the focused answer", lambda: checked_in(group) == [name])
        while self.row_of(page, focused) != row:
            before = focused
            self.press("Down" if self.row_of(page, focused) < row else "Up")
            focused = self.wait_for_focus("the arrow key moves the focus within the question",
                                          lambda a: a != before and group_of(a) == group)
            if select_first:
                name = focused.name
                poll("the arrow key selects as it moves", lambda: checked_in(group) == [name])
        if not select_first:
            self.press("space")
        caption = self.expected.answer(page, k, row)["caption"]
        poll(f"{caption!r} selected alone", lambda: checked_in(group) == [caption])
        return focused

    def tab_out_of(self, group, answered):
        """Presses Tab until the focus leaves the group; an answered question is one tab stop."""
        presses = 0
        focused = self.tree.focused()
        # The last group also holds the page's button: only its answers count as inside.
        while role(focused) == "radio button" and group_of(focused) == group:
            check(presses < 4, f"Tab does not leave {describe(group)}")
            before = focused
            self.press("Tab")
            presses += 1
            focused = self.wait_for_focus("the focus to move on Tab", lambda a: a != before)
        check(not answered or presses == 1,
              f"{presses} presses of Tab to leave the answered question {group.name!r}")
        return focused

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


SCENARIOS = {"actions": ActionWalk, "keys": KeyWalk, "names": NamesWalk}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--texts", required=True)
    parser.add_argument("--display", choices=("x11", "wayland", "mutter"), default="x11")
    parser.add_argument("--scenario", choices=sorted(SCENARIOS), action="append")
    parser.add_argument("--seed", type=int, default=int(os.environ.get("ROSEQUILL_A11Y_SEED",
                                                                       "14")))
    parser.add_argument("--screen", default="1280x1024")
    parser.add_argument("--window-manager", action="store_true")
    parser.add_argument("--page-server")
    parser.add_argument("--platform", help="the program's QT_QPA_PLATFORM")
    args = parser.parse_args()
    scenarios = args.scenario or [name for name in SCENARIOS
                                  if name != "names" or args.page_server]
    if "names" in scenarios and not args.page_server:
        parser.error("the names walk needs --page-server")

    become_subreaper()
    environment = Environment(args.display, args.screen, args.window_manager, args.platform)
    passed = failed = 0
    try:
        expected = load_expected(args.texts, environment)
        environment.start()
        global pyatspi
        pyatspi = a11ysession.pyatspi
        for name in scenarios:
            rng = random.Random(f"{args.seed}-{name}")
            print(f"--- {name} (seed {args.seed})", flush=True)
            walk = None
            try:
                extra = (args.page_server,) if name == "names" else ()
                walk = SCENARIOS[name](environment, args.program, expected,
                                       lambda line: print(line, flush=True), rng, *extra)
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
