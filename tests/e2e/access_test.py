#!/usr/bin/python3
"""The program as a screen reader sees it: run on a private session bus with an
accessibility bus, read through AT-SPI (pyatspi) and driven with xdotool; and as a hostile
client would use it, with lengths and positions past the text.

usage: access_test.py QUORVIN WORK CABLE_COUNT CABLE
WORK holds the cable table and settings that choose CABLE; the program runs there with
--here. Prints one line a
failure and exits 1 when any check failed.
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

QUORVIN, WORK, CABLES, CABLE = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
INPUTS = ["Частота:", "Диаметр катушки:", "Диаметр кабеля:", "Погонная ёмкость:"]
RESULTS = ["Витков:", "Длина катушки:", "Длина кабеля:", "Влияние длины:", "Влияние витка:",
           "Длина/Диаметр:", "L:", "C:", "jX:"]
failures = []
events = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


def on_event(event):
    try:
        app = event.source.getApplication().name if event.source else ""
        source = (event.source.name, event.source.getRoleName()) if event.source else None
    except Exception:  # the object went away meanwhile
        app, source = "", None
    events.append((event.type, app, source, event.detail1, event.detail2, event.any_data))


for kind in ["object:state-changed:focused", "object:text-changed:insert",
             "object:text-changed:delete", "object:text-caret-moved", "object:announcement"]:
    pyatspi.Registry.registerEventListener(on_event, kind)


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(condition, seconds=20):
    """Serves the bus until condition() gives something true; None after seconds."""
    deadline = time.monotonic() + seconds
    while True:
        pump()
        result = condition()
        if result or time.monotonic() > deadline:
            return result or None
        time.sleep(0.05)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def has(accessible, state):
    return accessible.getState().contains(state)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def related(accessible, relation):
    for r in accessible.getRelationSet():
        if r.getRelationType() == relation:
            return [r.getTarget(i) for i in range(r.getNTargets())]
    return []


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "quorvin":
            return app
    return None


def ours(kind):
    return [e for e in events if e[0].startswith(kind) and e[1] == "quorvin"]


def focused_names():
    return [e[2][0] for e in ours("object:state-changed:focused") if e[3] == 1 and e[2]]


def start(*options):
    log = open(os.path.join(WORK, "stderr.txt"), "a")
    process = subprocess.Popen([QUORVIN, "--here", *options], cwd=WORK,
                               stdout=subprocess.DEVNULL, stderr=log)
    app = wait_for(find_app)
    if not app:
        print("FAIL: the program never appeared on the accessibility bus", flush=True)
        process.kill()
        sys.exit(1)
    dialog = wait_for(lambda: next((c for c in app if c.getRole() == pyatspi.ROLE_DIALOG), None))
    # The window takes the keyboard once the window manager has given it the focus.
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Quorvin"],
                            capture_output=True, text=True, check=True).stdout.split()[0]
    xdotool("windowactivate", "--sync", window)
    return process, app, dialog


def stop(process, dialog):
    """Exit's action: the program ends with status 0."""
    button = next(c for c in dialog if c.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    action = button.queryAction()
    check(action.nActions == 1 and action.getName(0) == "click",
          "Exit's action is not 'click'")
    action.doAction(0)
    try:
        status = process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        process.kill()
        status = "still running"
    check(status == 0, f"Exit's action did not end the program with status 0 ({status})")
    # Everything it said is in once the registry has let it go.
    wait_for(lambda: find_app() is None)


# ---- The tree, the names, the values ---------------------------------------------------------
process, app, dialog = start()
check(dialog is not None and dialog.name.startswith("Quorvin — ©"),
      f"the window is no dialog named by its caption: {dialog and dialog.name!r}")
children = list(dialog)
texts = {c.name: c for c in children if c.getRole() == pyatspi.ROLE_TEXT}
check(sorted(texts) == sorted(INPUTS + RESULTS), f"the fields are named {sorted(texts)}")
for name in INPUTS + RESULTS:
    field = texts.get(name)
    if field is None:
        continue
    editable = name in INPUTS
    check(has(field, pyatspi.STATE_SINGLE_LINE), f"{name} is not single-line")
    check(has(field, pyatspi.STATE_EDITABLE) == editable, f"{name}: editable is not {editable}")
    check(has(field, pyatspi.STATE_READ_ONLY) != editable, f"{name}: read-only is {editable}")
    check(has(field, pyatspi.STATE_FOCUSABLE) == editable, f"{name}: focusable is not {editable}")
    value = text_of(field)
    try:
        float(value)
    except ValueError:
        check(False, f"{name} does not read as a number: {value!r}")
    # The label names the field, and the field is labelled by it: both ways.
    labels = related(field, pyatspi.RELATION_LABELLED_BY)
    check(len(labels) == 1 and labels[0].name == name and
          labels[0].getRole() == pyatspi.ROLE_LABEL,
          f"{name} is not labelled by its label")
    if labels:
        check([t.name for t in related(labels[0], pyatspi.RELATION_LABEL_FOR)] == [name],
              f"the label {name} is not the label for its field")
check(texts.get("Частота:") is not None and texts["Частота:"].description == "МГц",
      "the frequency's unit is not its description")

combo = next((c for c in children if c.getRole() == pyatspi.ROLE_COMBO_BOX), None)
check(combo is not None and combo.name == "Выбор кабеля", "no combo box named by its label")
if combo is not None:
    lists = [c for c in combo if c.getRole() == pyatspi.ROLE_LIST]
    items = list(lists[0]) if lists else []
    check(len(items) == CABLES and all(i.getRole() == pyatspi.ROLE_LIST_ITEM for i in items),
          f"the list holds {len(items)} items, not the table's {CABLES}")
    selected = [i for i in items if has(i, pyatspi.STATE_SELECTED)]
    chosen = lists[0].querySelection().getSelectedChild(0) if lists else None
    check([i.name for i in selected] == [CABLE] and chosen is not None and chosen.name == CABLE,
          f"the items marked selected are {[i.name for i in selected]}, not {CABLE}")
buttons = [c for c in children if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
check([b.name for b in buttons] == ["Выход"], f"the buttons are {[b.name for b in buttons]}")
panels = [c.name for c in children if c.getRole() == pyatspi.ROLE_PANEL]
check(panels == ["Исходные данные"], f"the group boxes are {panels}")

# ---- Focus, announcements ------------------------------------------------------------------------
frequency = texts["Частота:"]
check(wait_for(lambda: has(frequency, pyatspi.STATE_FOCUSED)), "the frequency has no focus")
# A new frequency, taken in by the step: the results it changes are announced.
xdotool("type", "--delay", "60", "14.1")
check(wait_for(lambda: text_of(frequency) == "14.1"), f"typing gave {text_of(frequency)!r}")
events.clear()
xdotool("key", "Tab")
check(wait_for(lambda: focused_names()[-1:] == ["Диаметр катушки:"]),
      f"Tab did not move the focus to the form's diameter: {focused_names()}")
said = wait_for(lambda: ours("object:announcement"))
turns, cable = text_of(texts["Витков:"]), text_of(texts["Длина кабеля:"])
unit = texts["Длина кабеля:"].description
check(said and len(said) == 1 and
      said[0][5] == f"Витков: {turns}, Длина кабеля: {cable} {unit}",
      f"the step announced {[e[5] for e in said or []]}")
events.clear()
xdotool("key", "shift+Tab")
check(wait_for(lambda: focused_names()[-1:] == ["Частота:"]),
      f"Shift+Tab did not move the focus back: {focused_names()}")
check(not has(texts["Диаметр катушки:"], pyatspi.STATE_FOCUSED),
      "the form's diameter still says it is focused")

# ---- Text events: typing, Backspace, undo ---------------------------------------------------
old = text_of(frequency)  # all of it selected by the focus
changes = lambda: [(e[0].split(":")[-1], e[3], e[4], e[5])  # noqa: E731
                   for e in ours("object:text-changed") if e[2] == ("Частота:", "text")]
events.clear()
xdotool("type", "14")
check(wait_for(lambda: text_of(frequency) == "14" and len(changes()) >= 3),
      f"typing gave {text_of(frequency)!r}")
check(changes() == [("delete", 0, len(old), old), ("insert", 0, 1, "1"), ("insert", 1, 1, "4")],
      f"typing told {changes()}")
check(wait_for(lambda: frequency.queryText().caretOffset == 2), "the caret is not after 14")
events.clear()
xdotool("key", "BackSpace")
check(wait_for(lambda: changes()), "Backspace told nothing")
check(changes() == [("delete", 1, 1, "4")], f"Backspace told {changes()}")
events.clear()
xdotool("key", "ctrl+z")
check(wait_for(lambda: text_of(frequency) == "14" and changes()), "undo did not bring 4 back")
check(changes() == [("insert", 1, 1, "4")], f"undo told {changes()}, text {text_of(frequency)!r}")
# The word at an offset as the field's own word rule has it: the blank separates words.
xdotool("key", "End")  # the undo selected the 4 it put back
xdotool("type", " 2")
check(wait_for(lambda: text_of(frequency) == "14 2"), f"typing on gave {text_of(frequency)!r}")
word = Atspi.Text.get_string_at_offset(frequency, 1, Atspi.TextGranularity.WORD)
check((word.content, word.start_offset, word.end_offset) == ("14 ", 0, 3),
      f"the word at 1 is {(word.content, word.start_offset, word.end_offset)}")

# ---- A hostile client: lengths past the text it sends, positions past either end -------------
# The field takes only the bytes sent, at the clamped position, and the program lives on.
def text_now(accessible):
    try:
        return text_of(accessible)
    except Exception:  # the object went away, with the program
        return None


def still_running(what):
    if not check(process.poll() is None, f"{what} ended the program ({process.poll()})"):
        sys.exit(1)


typed = text_of(frequency)
for position, sent, length, expected in [
        (0, "7", 4096, "7" + typed),                       # a length past the text sent
        (2147483647, "8", 1 << 20, "7" + typed + "8"),     # the largest position: the end
        (-3, "9", -1, "97" + typed + "8"),                 # a negative position: the start
]:
    Atspi.EditableText.insert_text(frequency, position, sent, length)
    check(wait_for(lambda: text_now(frequency) == expected or process.poll() is not None),
          f"inserting {sent!r} ({length} bytes) at {position} gave {text_now(frequency)!r}")
    still_running(f"inserting {length} bytes at {position}")
Atspi.EditableText.delete_text(frequency, -5, 2)
check(wait_for(lambda: text_now(frequency) == typed + "8" or process.poll() is not None),
      f"deleting from -5 to 2 gave {text_now(frequency)!r}")
still_running("deleting from -5 to 2")

# ---- Exit: the design saved -------------------------------------------------------------------
xdotool("key", "ctrl+a")
xdotool("type", "14.1")
xdotool("key", "Return")
check(wait_for(lambda: focused_names()[-1:] == ["Диаметр катушки:"]), "Enter did not step on")
stop(process, dialog)
with open(os.path.join(WORK, "Quorvin.ini"), "rb") as settings:
    saved = settings.read()
check(b"frequency\t14.100\r\n" in saved, f"the design was not saved: {saved!r}")

# ---- --quiet-results: the same step says nothing ---------------------------------------------
events.clear()
process, app, dialog = start("--quiet-results")
xdotool("key", "Tab")
check(wait_for(lambda: focused_names()[-1:] == ["Диаметр катушки:"]),
      f"Tab did not move the focus with --quiet-results: {focused_names()}")
stop(process, dialog)
check(not ours("object:announcement"),
      f"--quiet-results announced {[e[5] for e in ours('object:announcement')]}")

print(f"{len(failures)} failures" if failures else "all checks passed", flush=True)
sys.exit(1 if failures else 0)
