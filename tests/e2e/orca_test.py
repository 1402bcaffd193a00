#!/usr/bin/python3
"""The program as the screen reader Orca speaks it.

usage: orca_test.py QUORVIN WORK
       orca_test.py --orca LOG PREFS     (Orca itself, as the first form starts it)

The first form runs inside a private session with an accessibility bus, an X server and a
window manager (orca_test.sh makes them). It starts Orca with its debug log, starts the
program in WORK/run and drives it with xdotool as a blind user would, then reads what Orca
spoke (its "SPEECH OUTPUT" lines) step by step.

Orca logs every utterance whether or not a synthesizer is there; here it has none (no speech
server at all), so nothing is heard and nothing of speech-dispatcher is started.

A step's speech is what Orca said from the step's first key until it took up the focus event
of the next step that moves the focus: Orca handles the program's events and its own keys in
the order they come, so what it says after that event no longer answers the step.

Checks that fail today because the program does not offer what Orca needs yet are marked
MISSING (the reason says what is missing): they are evaluated as strictly as the others, are
listed on every run, and do not fail the test; one that passes while still marked fails it,
so that the mark is taken off. Prints one line a failure and exits 1 when any check failed.
"""
import os
import re
import signal
import subprocess
import sys
import time

if len(sys.argv) == 4 and sys.argv[1] == "--orca":
    # Orca as its own launcher starts it, less the check for other Orcas of this user (this
    # one lives on its own buses and display) and with a log written line by line.
    from orca import debug

    debug.debugLevel = debug.LEVEL_INFO  # the speech, the events as Orca takes them up
    debug.debugFile = open(sys.argv[2], "w", encoding="utf-8", buffering=1)
    from orca import orca

    manager = orca.getSettingsManager()
    manager.activate(sys.argv[3], {
        "speechServerFactory": "",  # no synthesizer: the utterances are only logged
        "enableBraille": False,
        "enableSound": False,
        "enableMouseReview": False,
        "keyboardLayout": 1,  # desktop: the keypad's review keys
    })
    sys.path.insert(0, manager.getPrefsDir())
    sys.exit(orca.main())

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402

QUORVIN, WORK = sys.argv[1], sys.argv[2]
RUN = os.path.join(WORK, "run")
LOG = os.path.join(WORK, "orca.log")
PYTHON = "/usr/bin/python3"

# Marked checks (a reason each): what Orca 43 needs from the program and does not get yet.
# None are marked now; a mark is listed on every run and fails the test once it holds.

# Each line as spoken: key echo ends with a blank before its properties ('1 ' {...}), flat
# review's come as a list ('...'[{...}]).
SPEECH = re.compile(r" - SPEECH OUTPUT: '(.*?) ?'\s*(?:voice=\S+\s*)?(\[?\{.*\}\]?)?$")
failures = []
missing = []


class Log:
    """Orca's debug log, read as it grows."""

    def __init__(self, path):
        self.path, self.lines, self.offset, self.partial = path, [], 0, ""

    def poll(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self.offset)
                data = log.read()
                self.offset = log.tell()
        except FileNotFoundError:
            return
        data = self.partial + data
        *complete, self.partial = data.split("\n")
        self.lines.extend(complete)

    def mark(self):
        self.poll()
        return len(self.lines)

    def speech(self, start, end=None):
        spoken = []
        for line in self.lines[start:end]:
            match = SPEECH.search(line)
            if match:
                spoken.append(match.group(1))
        return spoken

    def focus_taken(self, names, start):
        """Where Orca took up the focus's coming to an object named one of names, after
        start, and which: (index, name), or None."""
        self.poll()
        for i in range(start, len(self.lines) - 1):
            if self.lines[i].endswith("OBJECT EVENT: object:state-changed:focused (1, 0, 0)"):
                for name in names:
                    if f"name='{name}'" in self.lines[i + 1]:
                        return i, name
        return None

    def wait(self, find, seconds=30):
        deadline = time.monotonic() + seconds
        while True:
            found = find()
            if found is not None or time.monotonic() > deadline:
                return found
            time.sleep(0.05)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "quorvin":
            return app
    return None


def wait_for(condition, seconds=30):
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result or time.monotonic() > deadline:
            return result or None
        time.sleep(0.05)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def said(spoken, *parts):
    """A line that holds every part."""
    return any(all(part in line for part in parts) for line in spoken)


def said_together(spoken, *parts):
    """Every part, in the step's speech as a whole."""
    whole = " ".join(spoken)
    return all(part in whole for part in parts)


class Step:
    def __init__(self, name, start):
        self.name, self.start, self.taken, self.reached = name, start, None, None
        self.checks = []

    def wait_focus(self, names, seconds=30):
        found = log.wait(lambda: log.focus_taken(names, self.start), seconds)
        if found:
            self.taken, self.reached = found
        return self.reached


steps = []
log = Log(LOG)


def step(name, keys, focus=None, type_text=None, also=()):
    """Presses keys (or types text); focus names the object the focus must reach (the
    objects in also may be reached instead: the step's checks tell which is wrong)."""
    s = Step(name, log.mark())
    steps.append(s)
    if type_text is not None:
        xdotool("type", "--delay", "60", type_text)
    for key in keys:
        xdotool("key", key)
    if focus and s.wait_focus([focus, *also]) is None:
        fail(f"{name}: Orca never took up the focus on {focus!r}")
    return s


def fail(what):
    failures.append(what)
    print("FAIL:", what, flush=True)


def check(s, what, test, mark=None):
    s.checks.append((what, test, mark))


def evaluate():
    for i, s in enumerate(steps):
        begin = s.start
        end = next((t.taken for t in steps[i + 1:] if t.taken is not None), None)
        spoken = log.speech(begin, end)
        print(f"--- {s.name}: Orca spoke {spoken}", flush=True)
        for what, test, mark in s.checks:
            ok = bool(test(spoken))
            if ok and mark:
                fail(f"{s.name}: {what} now holds: take its MISSING mark off ({mark})")
            elif not ok and mark:
                missing.append(f"{s.name}: {what}")
                print(f"MISSING: {s.name}: {what} ({mark})", flush=True)
            elif not ok:
                fail(f"{s.name}: {what}")


# ---- Orca ---------------------------------------------------------------------------------------
orca_process = subprocess.Popen(
    [PYTHON, "-W", "ignore", os.path.abspath(__file__), "--orca", LOG,
     os.path.join(WORK, "orca-prefs")],
    stdout=open(os.path.join(WORK, "orca.out"), "w"), stderr=subprocess.STDOUT)


def orca_started():
    log.poll()
    if orca_process.poll() is not None:
        return False
    return True if "Screen reader on." in log.speech(0) else None


if not log.wait(orca_started, 60):
    print(f"FAIL: Orca did not start (status {orca_process.poll()}); its output:", flush=True)
    print(open(os.path.join(WORK, "orca.out")).read()[-2000:], flush=True)
    orca_process.kill()
    sys.exit(1)

# ---- The program --------------------------------------------------------------------------------
stderr_log = open(os.path.join(RUN, "stderr.txt"), "a")
first = Step("start", log.mark())
steps.append(first)
program = subprocess.Popen([QUORVIN, "--here"], cwd=RUN, stdout=subprocess.DEVNULL,
                           stderr=stderr_log)
app = wait_for(find_app)
if not app:
    print("FAIL: the program never appeared on the accessibility bus", flush=True)
    program.kill()
    orca_process.kill()
    sys.exit(1)
window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Quorvin"],
                        capture_output=True, text=True, check=True).stdout.split()[0]
xdotool("windowactivate", "--sync", window)
dialog = wait_for(lambda: next((c for c in app if c.getRole() == pyatspi.ROLE_DIALOG), None))
fields = {c.name: c for c in dialog if c.getRole() == pyatspi.ROLE_TEXT}
combo = next(c for c in dialog if c.getRole() == pyatspi.ROLE_COMBO_BOX)
frequency = fields["Частота:"]
title = dialog.name
first_value = text_of(frequency)
# The window's coming up is told without a key: the focus's first object is spoken.
first.wait_focus(["Частота:"], 20)
check(first, "the window's title is spoken", lambda sp: said(sp, title))
check(first, "the focused frequency is spoken with its label", lambda sp: said(sp, "Частота:"))
check(first, f"the frequency's value {first_value} is spoken",
      lambda sp: said(sp, first_value))


def chosen_cable():
    lists = [c for c in combo if c.getRole() == pyatspi.ROLE_LIST]
    chosen = lists[0].querySelection().getSelectedChild(0) if lists else None
    return chosen.name if chosen is not None else None


# ---- Typing a frequency: each character echoed -----------------------------------------------
typed = step("typing 14.1", [], type_text="14.1")
check(typed, "each typed character is echoed ('1', '4', '.', '1')",
      lambda sp: [c for c in sp if c in ("1", "4", ".", "dot", "point")][-4:] in
      (["1", "4", ".", "1"], ["1", "4", "dot", "1"], ["1", "4", "point", "1"]))

# ---- Tab through the inputs: each label, value and unit; the results after the step --------
tab = step("Tab to the form's diameter", ["Tab"], "Диаметр катушки:")
wait_for(lambda: text_of(frequency) == "14.1" or None, 5)
diameter = text_of(fields["Диаметр катушки:"])
turns = text_of(fields["Витков:"])
cable_length = text_of(fields["Длина кабеля:"])
check(tab, "the form's diameter is spoken with its label", lambda sp: said(sp, "Диаметр катушки:"))
check(tab, f"the form's diameter's value {diameter} is spoken", lambda sp: said(sp, diameter))
check(tab, f"the new results are told: turns {turns}, cable length {cable_length}",
      lambda sp: said_together(sp, "Витков", turns, "Длина кабеля", cable_length))

for name in ["Диаметр кабеля:", "Погонная ёмкость:"]:
    s = step(f"Tab to {name}", ["Tab"], name)
    value = text_of(fields[name])
    unit = fields[name].description
    check(s, f"{name} is spoken with its label", lambda sp, n=name: said(sp, n))
    check(s, f"{name}'s value {value} is spoken", lambda sp, v=value: said(sp, v))
    check(s, f"{name}'s unit {unit} is spoken", lambda sp, u=unit: said(sp, u))

# ---- Nothing changed, nothing told -------------------------------------------------------------
# (The step above left the focus in the last input; Tab takes in its unchanged value.)
quiet = step("Tab with nothing changed", ["Tab"], "Частота:")
check(quiet, "results that did not change are not told again",
      lambda sp: not said_together(sp, "Витков"))

# ---- The cable list, by keyboard: Alt+Down from an input, Down chooses, Escape keeps -----------
s = step("Alt+Down in an input", ["alt+Down"], combo.name)
check(s, "the cable list is spoken as a combo box with its label",
      lambda sp: said(sp, combo.name, "combo box"))
# The first Down from no cable takes the first row, the own values; then the next cable.
step("Down in the open list: the own values", ["Down"], "Частота:")
before = wait_for(chosen_cable, 10)
step("Alt+Down again", ["alt+Down"], combo.name)
s = step("Down in the open list: the next cable", ["Down"], "Частота:")
after = wait_for(lambda: chosen_cable() if chosen_cable() != before else None, 10)
check(s, "Down chose the next cable", lambda sp: after is not None)
wait_for(lambda: text_of(fields["Витков:"]) != turns or None, 5)
new_turns = text_of(fields["Витков:"])
check(s, f"the results the cable changed are told: turns {new_turns}",
      lambda sp: new_turns != turns and said_together(sp, "Витков", new_turns))
check(s, "the focus is back in the input, spoken with its label",
      lambda sp: said(sp, "Частота:"))
s = step("Alt+Down, Escape", ["alt+Down"], combo.name)
s = step("Escape in the open list", ["Escape"], "Частота:")
kept_cable = wait_for(chosen_cable, 10)
check(s, "Escape keeps the cable", lambda sp: kept_cable == after)

# ---- Flat review and where am I: Orca's own keys, which the program must not see --------------
# Whichever input the keys above left the focus in, Shift+Tab moves it to another.
RING = ["Частота:", "Диаметр катушки:", "Диаметр кабеля:", "Погонная ёмкость:"]
s = step("Shift+Tab", ["shift+Tab"], "Погонная ёмкость:", also=RING)
focused = s.reached or "Погонная ёмкость:"
value = text_of(fields[focused])
review = step("flat review: KP_8 (current line), KP_7 (previous), KP_9 (next)",
              ["KP_Up", "KP_Home", "KP_Page_Up"])
check(review, f"the current line, with {focused}, is spoken",
      lambda sp: said(sp, focused, value))
# Every result read by flat review, line by line: up to the top, then down to the bottom.
results = {n: text_of(f) for n, f in fields.items()
           if not f.getState().contains(pyatspi.STATE_EDITABLE)}
whole = step("flat review, every line: KP_7 to the top, KP_9 to the bottom",
             ["KP_Home"] * 16 + ["KP_Page_Up"] * 16)
check(whole, "nine results", lambda sp: len(results) == 9)
for n, v in results.items():
    check(whole, f"flat review reads {n} {v}", lambda sp, n=n, v=v: said(sp, n, v))
where = step("where am I: KP_Enter", ["KP_Enter"])
check(where, f"where am I tells {focused}, its role and its value",
      lambda sp: said_together(sp, focused, "text", value))
# Keys Orca takes are the program's no more: KP_Home (KP_7) would move the caret home and
# drop the selection the focus made, all of the text.
field = fields[focused].queryText()
kept = [field.getSelection(i) for i in range(field.getNSelections())]
check(where, f"the review keys left {focused}'s selection (all of {value!r}) alone",
      lambda sp: kept == [(0, len(value))])

# ---- Exit ----------------------------------------------------------------------------------------
end = step("Escape in an input: Exit", ["Escape"])
try:
    status = program.wait(timeout=30)
except subprocess.TimeoutExpired:
    program.kill()
    status = "still running"
if status != 0:
    fail(f"Escape did not end the program with status 0 ({status})")
# Orca is still there once the program has gone, and quits as asked.
alive = orca_process.poll() is None
orca_process.send_signal(signal.SIGTERM)
try:
    orca_process.wait(timeout=30)
except subprocess.TimeoutExpired:
    orca_process.kill()
log.poll()
if not alive:
    fail("Orca ended while the program ran")

evaluate()
print(f"{len(missing)} checks marked MISSING failed as expected", flush=True)
print(f"{len(failures)} failures" if failures else "all checks passed", flush=True)
sys.exit(1 if failures else 0)
