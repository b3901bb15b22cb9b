#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The program as a screen reader's client sees it, through the AT-SPI client library:
# run by accessibility_test.sh, which provides the X server, the session bus and the
# accessibility bus. It listens to every event, as a screen reader does (and so reads
# through the library's cache), drives the program with keys only, and checks the tree.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM = sys.argv[1]
events = []          # (time, type, role, name, detail1) of every event from the program
announced = []       # texts of notifications shown
failures = []


def fail(message):
    failures.append(message)
    print("accessibility test: " + message, file=sys.stderr)


def from_program(event):
    try:
        return event.host_application is not None and event.host_application.name == "puzzle-solver"
    except Exception:
        return False


def on_event(event):
    if not from_program(event):
        return
    try:
        role, name = event.source.getRole(), event.source.name
    except Exception:
        role, name = None, ""
    events.append((time.monotonic(), event.type, role, name, event.detail1))
    if event.type == "object:state-changed:showing" and event.detail1 == 1 and role == pyatspi.ROLE_NOTIFICATION:
        announced.append(name)
    if event.type == "object:announcement":  # Qt 6.8's own
        announced.append(str(event.any_data))


def app():
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and candidate.name == "puzzle-solver":
            return candidate
    return None


def descendants(acc, depth=0):
    yield acc
    if depth < 6:
        for child in acc:
            if child is not None:
                yield from descendants(child, depth + 1)


def find(role, name=None):
    root = app()
    if root is None:
        return None
    for acc in descendants(root):
        if acc.getRole() == role and (name is None or acc.name == name):
            return acc
    return None


def status_texts():
    bar = find(pyatspi.ROLE_STATUS_BAR)
    return [child.name for child in bar] if bar is not None else []


def picture():
    image = find(pyatspi.ROLE_IMAGE)
    return image.name if image is not None else None


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--delay", "60", name], check=True)


def run(script):
    """Runs the steps of a generator on the main loop; each yields the seconds to wait."""
    loop = GLib.MainLoop()

    def resume():
        try:
            GLib.timeout_add(int(next(script) * 1000), resume)
        except StopIteration:
            loop.quit()
        except Exception as error:  # a failed step ends the run
            fail("step failed: %r" % (error,))
            loop.quit()
        return False

    GLib.idle_add(resume)
    loop.run()


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        yield 0.1
    fail("timed out waiting for " + what)
    return False


def steps():
    program = subprocess.Popen([PROGRAM])
    try:
        if not (yield from wait_for(lambda: find(pyatspi.ROLE_STATUS_BAR) is not None, 30, "the program's status bar")):
            return
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Puzzle Solver$"],
                                capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window])
        yield from wait_for(lambda: find(pyatspi.ROLE_IMAGE).getState().contains(pyatspi.STATE_FOCUSED), 10,
                            "the picture to take the focus")
        if status_texts()[:1] != ["Continue Solving Puzzle..."]:
            fail("status bar at start: %r" % status_texts())

        # Disabled items are reached with the arrows and read as unavailable: in search
        # mode, File > Show Solution.
        key("F10")
        yield from wait_for(lambda: find(pyatspi.ROLE_MENU_ITEM, "Start") is not None and
                            find(pyatspi.ROLE_MENU_ITEM, "Start").getState().contains(pyatspi.STATE_SHOWING), 10,
                            "the File menu")
        key("Down", "Down", "Down", "Down")
        yield from wait_for(lambda: any(e[1] == "object:state-changed:focused" and e[4] == 1 and
                                        e[2] == pyatspi.ROLE_MENU_ITEM and e[3] == "Show Solution" for e in events),
                            10, "File > Show Solution to take the focus")
        item = find(pyatspi.ROLE_MENU_ITEM, "Show Solution")
        if item is None or item.getState().contains(pyatspi.STATE_ENABLED):
            fail("File > Show Solution does not read unavailable in search mode")
        # Right walks to the next pop-up and names it and its first item; the picture
        # does not take the focus on the way.
        for menu, first in [("Options", "Show Current Board"), ("About", "Tarnbok"), ("File", "Start")]:
            since = time.monotonic()
            key("Right")
            yield from wait_for(lambda: any(e[0] >= since and e[1] == "object:state-changed:focused" and e[4] == 1 and
                                            e[2] == pyatspi.ROLE_MENU_ITEM and e[3] == first for e in events),
                                10, "%s > %s to take the focus after Right" % (menu, first))
            stolen = [e for e in events if e[0] >= since and e[1] == "object:state-changed:focused" and e[4] == 1 and
                      e[2] == pyatspi.ROLE_IMAGE]
            if stolen:
                fail("the picture took the focus on the way to the %s menu" % menu)
        # One Escape gives the keys back to the picture, named in a few words: Right
        # steps the search, and says what the step did.
        since = time.monotonic()
        key("Escape")
        yield from wait_for(lambda: any(e[0] >= since and e[1] == "object:state-changed:focused" and e[4] == 1 and
                                        e[2] == pyatspi.ROLE_IMAGE for e in events), 10,
                            "the picture to take the focus after Escape")
        image = find(pyatspi.ROLE_IMAGE)
        if len(image.name.split()) + 1 > 12 or image.description:
            fail("the picture is read at length: %r, %r" % (image.name, image.description))
        key("Right")
        yield from wait_for(lambda: "Num = 1" in status_texts(), 10, "Right to step the search after one Escape")
        yield from wait_for(lambda: "Num = 1: the starting position, 4 new positions." in announced, 10,
                            "the announcement of the step")
        key("space")
        yield from wait_for(lambda: any(text.startswith("Position taken up: Row 1: ") for text in announced), 10,
                            "Space to read the board taken up")

        # The search, started from the menu with the keyboard alone.
        start = time.monotonic()
        key("F10")
        yield 0.5
        key("Down", "Return")
        yield from wait_for(lambda: any("Puzzle Solved!" in text for text in announced), 180,
                            "the announcement of the solved puzzle")
        yield 1.0
        during = [e for e in events if e[0] >= start]
        solved = [text for text in announced if "Puzzle Solved!" in text]
        print("events from Start to the end of the search: %d; announcements: %r" % (len(during), announced))
        if len(solved) != 1:
            fail("the result was announced %d times: %r" % (len(solved), announced))
        if len(during) > 300:
            fail("%d events during the search" % len(during))
        texts = status_texts()
        for wanted in ["Puzzle Solved!", "Num = 24004", "Number of steps = 116"]:
            if wanted not in texts:
                fail("%r is not in the status bar: %r" % (wanted, texts))

        # The menu's states are current without opening the menu.
        for item in ["Show Solution", "Save"]:
            acc = find(pyatspi.ROLE_MENU_ITEM, item)
            if acc is None or not acc.getState().contains(pyatspi.STATE_ENABLED):
                fail("File > %s does not read enabled after the search" % item)

        # The keys of the picture: three positions forward, one back.
        key("Right", "Right", "Right", "Left")
        yield from wait_for(lambda: "Solution Step Number 1" in status_texts(), 10, "Solution Step Number 1")
        yield from wait_for(lambda: picture() == "Solution of 116 steps, replay stopped", 10,
                            "the picture of the solution")
        print("after Right, Right, Right, Left: %r, picture %r" % (status_texts(), picture()))

        # A whole replay, from the menu: its announcements (about one a second) and events,
        # counted once the last step above has been told.
        yield from wait_for(lambda: announced and announced[-1].startswith("Step 1 of 116: "), 10,
                            "the words of the last step by hand")
        start = time.monotonic()
        told = len(announced)
        key("F10")
        yield from wait_for(lambda: find(pyatspi.ROLE_MENU_ITEM, "Start").getState().contains(pyatspi.STATE_SHOWING),
                            10, "the File menu")
        key("Down", "Down", "Down", "Down", "Return")
        yield from wait_for(lambda: any(text.startswith("Replay ended at step 116 of 116") for text in announced), 60,
                            "the end of the replay")
        during = [e for e in events if e[0] >= start]
        # A notification shown again with the same words (Qt 6.4) reaches a listener more
        # than once as the menu closes; a screen reader speaks it once.
        spoken = [text for i, text in enumerate(announced[told:], told) if i == told or text != announced[i - 1]]
        print("events from Show Solution to the end of the replay: %d; announcements: %d" % (len(during), len(spoken)))
        if len(spoken) > 26:
            fail("%d announcements in a replay of 23 s: %r" % (len(spoken), spoken))

        # File > Exit from the keyboard.
        key("F10")
        yield 0.5
        key("x")
        for _ in range(100):
            if program.poll() is not None:
                break
            yield 0.1
        if program.poll() != 0:
            fail("the program did not exit with status 0 through File > Exit")
    finally:
        if program.poll() is None:
            program.kill()


pyatspi.Registry.registerEventListener(on_event, "object:", "focus:", "window:")
run(steps())
if failures:
    sys.exit(1)
print("accessibility test passed")
