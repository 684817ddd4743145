#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Mutation check of everything around the opponent: proves that the tests of the game, the
toolkit, the mouse services, the platform, the engine and the page's modules are sharp.

Usage: tests/mutation_check_wide.py [--build DIR [--built]] [--jobs N] [--keep-going] [--why]
                                    [--only TEXT]

Each mutant below is one small edit of the kind a developer makes by mistake: a comparison, a
line left out, two lines in the other order, a wrong constant. Each was checked by hand to
change what the player sees, hears or does. For each one the script compiles the changed file
once, with the command the build tree (--build, default build/release, configured and built
first) compiles it with, puts the object in a copy of its library, links the one test program
that should see the change and runs only the tests named for it (a gtest filter). A mutant is
killed when one of those tests fails; the script prints every mutant with the tests that killed
it, and exits 1 when one survives. A mutant of the page's modules (PAGE_MUTANTS) is made in a
copy of the modules and their unit tests, and node's test runner runs the one unit test named
for it.

A mutant whose text to change is no longer found exactly once in its file has moved: the file
was edited since the mutant was written. The script then says so, with the file and the text,
and exits 2 without judging that mutant; update the mutant's text in MUTANTS to the code as it
stands (or move it to LEFT_OUT with the reason when the code it changed is gone). A mutant that
does not build, or an unchanged test that fails, also exits 2.

Mutants run in parallel (--jobs, default 6). The opponent's own check is tests/mutation_check.py.
"""
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import time

from mutation_support import TREE, exit_code, in_work_dir, parser, sh

# (name, file, text as it stands, text of the mutant, test program, gtest filter)
MUTANTS = [
    # ---- The game: score, new game, counter ----
    ("score: stops at 255 instead of wrapping to 0", "game/score.cpp",
     "wins = static_cast<uint8_t>(wins + 1);",
     "wins = static_cast<uint8_t>(wins == 255 ? wins : wins + 1);", "test_game", "Play.*"),
    ("score: a win counted before its message is confirmed", "game/score.cpp",
     "  MessageBox(200, 10, colours, message);\n  wins = static_cast<uint8_t>(wins + 1);\n",
     "  wins = static_cast<uint8_t>(wins + 1);\n  MessageBox(200, 10, colours, message);\n",
     "test_game", "Play.*"),
    ("new game: ANO keeps the player's score", "game/score.cpp",
     "  gGame.playerWins = 0;\n", "", "test_game", "Menu.*"),
    ("new game: ANO keeps the computer's score", "game/score.cpp",
     "  gGame.cpuWins = 0;\n", "", "test_game", "Menu.*"),
    ("new game: the board drawn before the name is asked", "game/score.cpp",
     "  AskPlayerName();\n  NewBoard();\n}", "  NewBoard();\n  AskPlayerName();\n}",
     "test_game", "Menu.*"),
    ("counter: not redrawn after a reply", "game/menu.cpp",
     "  DrawButton(kMenuPanel, kCounterButton);\n", "", "test_game", "Menu.*"),
    ("board: the move counter not cleared on a fresh board", "game/board_screen.cpp",
     "  gGame.moveCounter = 0;\n", "", "test_game", "Play.*"),
    ("board: a click on the grid's left line is a move", "game/main_loop.cpp",
     "if (!(ox < x && x < ox + kGridPixels", "if (!(ox <= x && x < ox + kGridPixels",
     "test_game", "Play.*"),
    ("board: a click on an occupied cell is answered again", "game/main_loop.cpp",
     "  if (gGame.board.at(column + 1, row + 1) != kEmpty) return true;\n", "", "test_game",
     "Play.*"),
    ("board: a held button plays on after its move", "game/main_loop.cpp",
     "  while (MouseLeftDown()) {\n  }\n", "", "test_game", "Play.*:Menu.*"),
    ("keyboard move: a number above 20 taken", "game/keyboard_move.cpp",
     "if (n > maximum) {", "if (n > maximum + 1) {", "test_game", "KeyboardMove.*"),
    ("keyboard move: a column 0 taken", "game/keyboard_move.cpp",
     "    if (n == 0) {\n", "    if (false) {\n", "test_game", "KeyboardMove.*"),
    ("keyboard move: a minus sign refused", "game/keyboard_move.cpp",
     "const long n = std::labs(*number);", "const long n = *number;", "test_game",
     "KeyboardMove.*"),
    ("options: Esc in a name entry takes the text typed", "game/options.cpp",
     "  if (r.view() != kCancelText) name = r;\n  SetButtonCaption", "  name = r;\n  SetButtonCaption",
     "test_game", "Options.*"),
    ("options: the score line keeps the old name", "game/options.cpp",
     "  DrawButton(kOptionsPanel, static_cast<uint8_t>(field));\n  DrawScoreLine();",
     "  DrawButton(kOptionsPanel, static_cast<uint8_t>(field));", "test_game", "Options.*"),
    ("marks: the X's last stroke one pixel longer", "game/board_screen.cpp",
     "Line(x + 2, y + 20, x + 18, y);", "Line(x + 2, y + 20, x + 19, y);", "test_game",
     "Play.*"),
    ("marks: the O's inner ring one pixel larger", "game/board_screen.cpp",
     "Circle(x + 10, y + 10, 7);", "Circle(x + 10, y + 10, 8);", "test_game", "Play.*"),
    # ---- The game's texts against the glossary ----
    ("texts: a message of the game renamed", "game/keyboard_move.cpp",
     'ErrorBox("Chybny tah");', 'ErrorBox("Zly tah");', "test_glossary", "Glossary.*"),
    ("texts: a caption of the options panel renamed", "game/options.cpp",
     '.caption = "Meno CPU"', '.caption = "Meno PC"', "test_glossary", "Glossary.*"),
    ("texts: the question's buttons renamed", "toolkit/dialogs.cpp",
     'buttonTextColour, "NIE", kRaisedBox);', 'buttonTextColour, "NIEE", kRaisedBox);',
     "test_glossary", "Glossary.*"),
    # ---- The mouse services ----
    ("mouse: the present flag follows every reset", "mouse/mouse.cpp",
     "if (PointerDevicePresent()) gMouse.present = true;",
     "gMouse.present = PointerDevicePresent();", "test_mouse", "Mouse.*"),
    ("mouse: one word of the arrow's screen mask", "mouse/mouse.cpp",
     "0x003F, 0x001F, 0x000F, 0x0C07,", "0x003F, 0x001F, 0x000F, 0x0C0F,", "test_mouse",
     "Mouse.*"),
    ("mouse: one word of the arrow's pointer mask", "mouse/mouse.cpp",
     "0x7F80, 0x7FC0, 0x73E0, 0x60F0,", "0x7F80, 0x7FC0, 0x73E0, 0x60E0,", "test_mouse",
     "Mouse.*"),
    # ---- The platform: the pointer over the screen, the tone ----
    ("compose: the pointer not clipped at the left edge", "platform/compose.cpp",
     "if (x < x0 || x >= x1) continue;", "if (x >= x1) continue;",
     "test_platform", "Compose.*"),
    ("compose: the pointer not clipped at the right edge", "platform/compose.cpp",
     "if (x < x0 || x >= x1) continue;", "if (x < x0 || x > x1) continue;",
     "test_platform", "Compose.*"),
    ("compose: the pointer's last row not drawn", "platform/compose.cpp",
     "return row >= 0 && row < 16 ? row : -1;", "return row >= 0 && row < 15 ? row : -1;",
     "test_platform", "Compose.*"),
    ("tone: more tone fed a feed's length too late", "platform/tone.cpp",
     "if (on_) return std::max(nowUs, startUs_ + renderedUs_);",
     "if (on_) return std::max(nowUs, startUs_ + renderedUs_ + kFeedUs);", "test_platform",
     "Tone.*"),
    ("tone: the device woken at every millisecond while a tone sounds", "platform/tone.cpp",
     "if (on_) return std::max(nowUs, startUs_ + renderedUs_);",
     "if (on_) return std::min(nowUs, startUs_ + renderedUs_);", "test_platform", "Tone.*"),
    ("tone: the device never rests", "platform/tone.cpp",
     "if (deviceAwake) return std::max(nowUs, stoppedUs_ + kIdleUs + 1000);",
     "if (deviceAwake) return std::numeric_limits<int64_t>::max();", "test_platform",
     "Tone.*"),
    ("tone: a stop just after the rendered end adds a piece", "platform/tone.cpp",
     "return target > renderedUs_ + kLateUs ? target : 0;",
     "return target > renderedUs_ ? target : 0;", "test_platform", "Tone.*"),
    ("tone: a Delay renders nothing", "platform/tone.cpp",
     "return target > renderedUs_ ? target : 0;\n}\n\nint64_t Tone::Stop",
     "return 0;\n}\n\nint64_t Tone::Stop", "test_platform", "Tone.*"),
    ("tone: the fade in is left out", "platform/tone.cpp",
     "std::min({1.0, static_cast<double>(i + 1) / ramp, static_cast<double>(count - i) / ramp});",
     "std::min({1.0, static_cast<double>(count - i) / ramp});", "test_platform", "Tone.*"),
    # ---- The platform: where the picture goes and the clicks in it ----
    ("viewport: a click mapped by rounding", "platform/viewport.cpp",
     "std::floor((outX - v.x) * kScreenWidth / v.w)",
     "std::round((outX - v.x) * kScreenWidth / v.w)", "test_platform",
     "OutputToScreen.*:ScaleAxis.*"),
    ("viewport: a click's row mapped by the width", "platform/viewport.cpp",
     "std::floor((outY - v.y) * kScreenHeight / v.h)",
     "std::floor((outY - v.y) * kScreenHeight / v.w)", "test_platform",
     "OutputToScreen.*:ScaleAxis.*"),
    ("viewport: the picture not centred across", "platform/viewport.cpp",
     "v.x = (outW - v.w) / 2;", "v.x = 0;", "test_platform", "FitViewport.*"),
    ("viewport: a shrunk pixel's largest share not given the rest", "platform/viewport.cpp",
     "t.weight[largest] = static_cast<uint16_t>(t.weight[largest] + kWeightOne - sum);",
     "", "test_platform", "ScaleAxis.*:ScaleRow.*:MixRows.*"),
    ("pacer: the time slept through not owed", "platform/pacer.cpp",
     "if (ahead < -kMaxDebtUs && dueUs >= owedUntilUs) {", "if (ahead < -kMaxDebtUs) {",
     "test_platform", "Pacer.*"),
    ("pacer: a busy phase's debt made up in full", "platform/pacer.cpp",
     "if (ahead < -kMaxDebtUs && dueUs >= owedUntilUs) {", "if (false) {", "test_platform",
     "Pacer.*"),
    ("pacer: a waiting game wakes ten times a second", "platform/pacer.cpp",
     "      step.sleepUs = kForeverUs;\n", "      step.sleepUs = kAheadUs;\n", "test_platform",
     "Pacer.*"),
    ("pacer: a key that ends the wait for input does not forgive the time slept",
     "platform/pacer.cpp", "      step.untilInput = true;\n", "", "test_platform", "Pacer.*"),
    ("pacer: beats up to a quarter apart foreseen as steady", "platform/pacer.cpp",
     "return spread * 8 <= interval;", "return spread * 4 <= interval;", "test_platform",
     "Pacer.*"),
    ("pacer: no boundary while the game is busy behind the schedule", "platform/pacer.cpp",
     "  } else if (nowUs - lastBoundaryUs >= kBurstUs) {", "  } else if (false) {",
     "test_platform", "Pacer.*"),
    ("pacer: Restart keeps the debt of the Delay", "platform/pacer.cpp",
     "void Pacer::Restart(int64_t nowUs) {\n  dueUs = nowUs;\n",
     "void Pacer::Restart(int64_t nowUs) {\n", "test_platform", "Pacer.*"),
    # ---- The toolkit: dialogs and the text entry ----
    ("text entry: one letter more than the limit", "toolkit/dialogs.cpp",
     "if (text.length < maxLength) {", "if (text.length <= maxLength) {", "test_toolkit", "*"),
    ("text entry: the first letter typed does not replace the text", "toolkit/dialogs.cpp",
     "    replace = false;\n", "", "test_toolkit", "*"),
    ("text entry: Right goes past the end", "toolkit/dialogs.cpp",
     "if (position < text.length) ++position;", "++position;", "test_toolkit", "*"),
    ("text entry: Delete at the end removes the last letter", "toolkit/dialogs.cpp",
     "} else if (position < text.length) {\n        RemoveAt(text, position);",
     "} else {\n        RemoveAt(text, position - 1);", "test_toolkit", "*"),
    ("text entry: Esc keeps the typed text", "toolkit/dialogs.cpp",
     "      text = Text(kCancelText);\n", "", "test_toolkit", "*"),
    ("text entry: the cursor blinks twice as fast", "toolkit/dialogs.cpp",
     "if (blink > 1000) cursorColour = backgroundColour;",
     "if (blink > 500) cursorColour = backgroundColour;", "test_toolkit", "*"),
    ("question: Esc answers ANO", "toolkit/dialogs.cpp",
     "    } else if (hasKey && key == kEscapeChar) {\n      answer = false;",
     "    } else if (hasKey && key == kEscapeChar) {\n      answer = true;", "test_toolkit", "*"),
    ("question: N is not NIE", "toolkit/dialogs.cpp",
     "(hasKey && (key == 'n' || key == 'N'))", "(hasKey && key == 'n')", "test_toolkit", "*"),
    ("message: the box not restored", "toolkit/dialogs.cpp",
     "  MouseHide();\n  RestoreRect(x, y, saved);\n  MouseShow();\n  AnnounceAnswered();\n}",
     "  AnnounceAnswered();\n}", "test_toolkit", "*"),
    ("button: a point on the border is inside", "toolkit/primitives.cpp",
     "return rx < px && px < rx + rw && ry < py && py < ry + rh;",
     "return rx <= px && px < rx + rw && ry < py && py < ry + rh;", "test_toolkit", "*"),
    ("box: a dark face's edges swapped", "toolkit/primitives.cpp",
     "return sunken ? EdgeColours{kDarkGrey, face + 8} : EdgeColours{face + 8, kDarkGrey};",
     "return sunken ? EdgeColours{face + 8, kDarkGrey} : EdgeColours{kDarkGrey, face + 8};",
     "test_toolkit", "*"),
    # ---- The engine ----
    ("engine: a board block's coordinate 20 accepted", "tools/brain_engine.cpp",
     "} else if (n[0] >= kBoardSize || n[1] >= kBoardSize) {",
     "} else if (n[0] > kBoardSize || n[1] > kBoardSize) {", "test_tools", "Brain.*"),
    ("engine: a move's coordinate 20 accepted", "tools/brain_engine.cpp",
     "  if (n[0] >= kBoardSize || n[1] >= kBoardSize) {\n    error = \"cell \"",
     "  if (n[0] > kBoardSize || n[1] > kBoardSize) {\n    error = \"cell \"", "test_tools",
     "Brain.*"),
    ("engine: a stone of side 3 refused", "tools/brain_engine.cpp",
     "} else if (n[2] < 1 || n[2] > 3) {", "} else if (n[2] < 1 || n[2] > 2) {",
     "test_tools", "Brain.*"),
    ("engine: a number of five digits accepted", "tools/brain_engine.cpp",
     "if (part.empty() || part.size() > 4) return false;", "if (part.empty()) return false;",
     "test_tools", "Brain.*"),
    ("engine: a control byte in a line let through", "tools/brain_engine.cpp",
     "if ((ch < 0x20 && ch != '\\t') || ch == 0x7f) {", "if (ch == 0x7f) {", "test_tools",
     "Brain.*"),
    ("engine: CR LF lines keep their CR", "tools/brain_engine.cpp",
     "  if (!line.empty() && line.back() == '\\r') line.pop_back();\n", "", "test_tools",
     "Brain.*"),
    ("engine: the last X found from the oldest stone", "tools/brain_engine.cpp",
     "for (auto it = stones.rbegin(); it != stones.rend(); ++it)",
     "for (auto it = stones.begin(); it != stones.end(); ++it)", "test_tools", "Brain.*"),
    ("engine: a board block on a taken cell accepted", "tools/brain_engine.cpp",
     "if (board.at(c.column, c.row) != kEmpty) {", "if (false) {", "test_tools", "Brain.*"),
    ("engine: moves written 1-based", "tools/brain_engine.cpp",
     "return std::to_string(c.column - 1) + \",\" + std::to_string(c.row - 1);",
     "return std::to_string(c.column) + \",\" + std::to_string(c.row);", "test_tools",
     "Brain.*"),
]

# The page's modules: (name, file, text as it stands, text of the mutant, unit test under
# tests/web/unit). Each is run with node's test runner in a copy of the modules and their tests.
PAGE_MUTANTS = [
    ("keys: ? opens the help while a name is typed", "app/web/keys.js",
     "if (key === '?' && !helpOpen && !typing) return 'openHelp';",
     "if (key === '?' && !helpOpen) return 'openHelp';", "keys.test.mjs"),
    ("keys: Esc does not close the help", "app/web/keys.js",
     "return key === 'Escape' ? 'closeHelp' : 'page';", "return 'page';", "keys.test.mjs"),
    ("keys: fullscreen keys kept from the game on a control", "app/web/keys.js",
     "if (key === 'Tab' || (onControl && !fullscreen)) return 'page';",
     "if (key === 'Tab' || onControl) return 'page';", "keys.test.mjs"),
    ("keys: a control used with the keyboard gives the keys away", "app/web/keys.js",
     "  return !control.matches(':focus-visible');", "  return true;", "keys.test.mjs"),
    ("loupe: the outline off by the view's left", "app/web/loupe.js",
     "outline: c && { x: (c.left - left) * zoom,", "outline: c && { x: c.left * zoom,",
     "loupe.test.mjs"),
    ("loupe: the outline's row taken from its column", "app/web/loupe.js",
     "y: (c.top - top) * zoom,", "y: (c.left - top) * zoom,", "loupe.test.mjs"),
    ("layout: the loupe off the page's left edge", "app/web/layout.js",
     "Math.max(LOUPE_MARGIN, x - LOUPE_CSS / 2)", "x - LOUPE_CSS / 2", "layout.test.mjs"),
    ("layout: the loupe beside the finger on the narrower side", "app/web/layout.js",
     "const right = x < width / 2;", "const right = x > width / 2;", "layout.test.mjs"),
    ("layout: the help over the controls of a phone on its side", "app/web/layout.js",
     "if (beside) return { left: 0, top: 0, width: bar.left, height };",
     "if (beside) return { left: 0, top: 0, width, height };", "layout.test.mjs"),
    ("news: a move keeps the last win on the line", "app/web/news.js",
     "    news.won = null;\n    news[e.who] = [e.column, e.row];",
     "    news[e.who] = [e.column, e.row];", "news.test.mjs"),
    ("news: an answered dialog stays on the line", "app/web/news.js",
     "  } else if (e.kind === 'answered') {\n    news.waiting = null;",
     "  } else if (e.kind === 'answered') {\n    news.waiting = news.waiting;", "news.test.mjs"),
    ("news: a message's text matched untrimmed", "app/web/news.js",
     "const text = e.text.trim();", "const text = e.text;", "news.test.mjs"),
    ("settings: the kept Sound switch ignored", "app/web/settings.js",
     "if (query.has('mute') || settings.get('sound') === 'off') args.push('--mute');",
     "if (query.has('mute')) args.push('--mute');", "settings.test.mjs"),
    ("settings: a bare switch written with its =", "app/web/settings.js",
     "const search = query.toString().replace(/=(&|$)/g, '$1');",
     "const search = query.toString();", "settings.test.mjs"),
    ("words: a browser's language only when it is exactly the page's", "app/web/words.js",
     "new RegExp(`^${lang}\\\\b`, 'i').test(first)", "first === lang", "settings.test.mjs"),
    ("words: the language switch stops after Czech", "app/web/words.js",
     "languages[(languages.indexOf(lang) + 1) % languages.length]",
     "languages[languages.indexOf(lang) + 1]", "news.test.mjs"),
    ("words: a language asked for in the address ignored", "app/web/words.js",
     "  if (Object.hasOwn(words, asked)) return asked;\n", "", "settings.test.mjs"),
    ("words: the heap's exit code told as any other", "app/web/words.js",
     "return code === 203 ? w.memory : w.stopped(code);", "return w.stopped(code);",
     "settings.test.mjs"),
]

# What the page's unit tests read, copied for each page mutant.
PAGE_TREE = ["app/web", "platform/page", "tests/web/unit", "docs"]

# The first failure's message of each mutant's tests, by its program or folder (for --why).
MESSAGES = {}

# A test program runs in well under a second; one that runs this long hangs.
TIMEOUT_S = 30

# Changes left out because they cannot change what the player sees, hears or does, with the
# reason why (the equivalent mutants).
LEFT_OUT = [
    ("platform/viewport.cpp", "\">\" for \">=\" where a whole factor fills 90 % of the limiting side",
     "the two sides are equal only for a whole factor that is a multiple of 9 filling a side of "
     "exactly 6400 pixels per 9, and an output that large has a larger whole factor"),
]


def main():
    options = parser(__doc__)
    options.add_argument("--build", default=None, help="the build tree (default build/release)")
    options.add_argument("--built", action="store_true",
                        help="the build tree is built already: do not run the build")
    options.add_argument("--why", action="store_true",
                        help="after the table, the first failure's message of each mutant")
    options.add_argument("--only", default="", help="only the mutants whose name has this text")
    args = options.parse_args()
    build = os.path.abspath(args.build or os.path.join(TREE, "build", "release"))
    return in_work_dir("gomoku20-mutants-wide-", lambda work: run(TREE, build, work, args))


class Build:
    """The compile commands and the link commands of the build tree."""

    def __init__(self, tree, build):
        self.tree = tree
        self.build = build
        with open(os.path.join(build, "compile_commands.json")) as f:
            self.compile = {os.path.realpath(e["file"]): e for e in json.load(f)}
        self.links = {}

    def link_command(self, target):
        if target not in self.links:
            r = sh(["ninja", "-C", self.build, "-t", "commands", "tests/" + target])
            line = r.stdout.strip().splitlines()[-1]
            # The link is the first command of the line; gtest's discovery follows it.
            line = line.removeprefix(": && ").split(" && cd ")[0]
            self.links[target] = shlex.split(line)
        return self.links[target]


def moved(name, file, old, count):
    return ("moved: \"%s\": the text to change is found %s in %s, not once: %r\n"
            "       %s changed since this mutant was written; in tests/mutation_check_wide.py "
            "write the mutant's text as the code now stands (or move it to LEFT_OUT with the "
            "reason if that code is gone)" % (name, "%d times" % count if count else "nowhere",
                                               file, old, file))


def mutate(build, work, index, mutant):
    name, file, old, new, target, tests = mutant
    folder = os.path.join(work, "m%02d" % index)
    src = os.path.join(build.tree, file)
    text = open(src).read()
    if text.count(old) != 1:
        return "moved", moved(name, file, old, text.count(old))
    os.makedirs(os.path.join(folder, os.path.dirname(file)))
    changed = os.path.join(folder, file)
    open(changed, "w").write(text.replace(old, new))
    entry = build.compile[os.path.realpath(src)]
    cmd = shlex.split(entry["command"])
    out = cmd[cmd.index("-o") + 1]
    obj = os.path.join(folder, os.path.basename(out))
    cmd[cmd.index("-o") + 1] = obj
    cmd[cmd.index("-c") + 1] = changed
    cmd += ["-iquote", os.path.dirname(src), "-Wno-error"]
    r = sh(cmd, cwd=entry["directory"])
    if r.returncode:
        return "error", "%s: does not build:\n%s" % (name, r.stderr)
    link = list(build.link_command(target))
    library = re.search(r"([^/]+)\.dir/", out)
    archive = "lib%s.a" % library.group(1) if library else None
    replaced = False
    for i, word in enumerate(link):
        if archive and os.path.basename(word) == archive:
            copy = os.path.join(folder, archive)
            if not os.path.exists(copy):
                shutil.copy(os.path.join(build.build, word), copy)
                r = sh(["ar", "r", copy, obj])
                if r.returncode:
                    return "error", "%s: ar: %s" % (name, r.stderr)
            link[i] = copy
            replaced = True
        elif word == out:
            link[i] = obj
            replaced = True
    if not replaced:
        return "error", "%s: %s is not linked into %s" % (name, file, target)
    exe = os.path.join(folder, target)
    link[link.index("-o") + 1] = exe
    r = sh(link, cwd=build.build)
    if r.returncode:
        return "error", "%s: does not link:\n%s" % (name, r.stderr)
    return "ran", run_tests(exe, tests, os.path.join(build.build, "tests"))


def page_copy(tree, folder):
    for part in PAGE_TREE:
        shutil.copytree(os.path.join(tree, part), os.path.join(folder, part),
                        ignore=shutil.ignore_patterns("node_modules"))


def node_tests(folder, test):
    try:
        r = sh(["node", "--test", os.path.join(folder, "tests", "web", "unit", test)],
               cwd=folder, timeout=TIMEOUT_S)
        out, code = r.stdout, r.returncode
    except subprocess.TimeoutExpired as e:
        out, code = (e.stdout or b"").decode(errors="replace"), None
    if code == 0:
        return []
    failed = re.findall(r"^not ok \d+ - (.+)$", out, re.M)
    first = re.search(r"^\s+error: (?:\|-\n\s*)?(.*)$", out, re.M)
    if first:
        MESSAGES[folder] = first.group(1).strip()
    names = ["%s: %s" % (test, f.strip()) for f in failed]
    return names or ["%s (%s)" % (test, "hung" if code is None else "exit code %d" % code)]


def mutate_page(tree, work, index, mutant):
    name, file, old, new, test = mutant
    folder = os.path.join(work, "p%02d" % index)
    text = open(os.path.join(tree, file)).read()
    if text.count(old) != 1:
        return "moved", moved(name, file, old, text.count(old))
    page_copy(tree, folder)
    open(os.path.join(folder, file), "w").write(text.replace(old, new))
    return "ran", node_tests(folder, test)


def run_tests(exe, tests, cwd):
    """The tests that failed; a test that crashed or hung is named with what happened."""
    try:
        r = sh([exe, "--gtest_filter=" + tests], cwd=cwd, timeout=TIMEOUT_S)
        out, code = r.stdout, r.returncode
    except subprocess.TimeoutExpired as e:
        out, code = (e.stdout or b"").decode(errors="replace"), None
    failed = sorted(set(re.findall(r"^\[  FAILED  \] (\S+?)(?: \(|,|$)", out, re.M)))
    first = re.search(r"^\S+:\d+: Failure\n(.*?)(?=^\[|^\S+:\d+: Failure$)", out, re.M | re.S)
    if first:
        MESSAGES[exe] = " ".join(first.group(1).split())
    if code != 0 and not failed:
        started = re.findall(r"^\[ RUN      \] (\S+)", out, re.M)
        what = ("hung for %d s" % TIMEOUT_S if code is None else
                "died by signal %d" % -code if code < 0 else "exit code %d" % code)
        failed = ["%s (%s)" % (started[-1] if started else target_of(exe), what)]
    return failed


def target_of(exe):
    return os.path.basename(exe)


def run(tree, build_dir, work, args):
    started = time.monotonic()
    mutants = [m for m in MUTANTS if args.only in m[0]]
    page_mutants = [m for m in PAGE_MUTANTS if args.only in m[0]]
    if page_mutants and not shutil.which("node"):
        sys.stderr.write("mutation_check_wide: node is not installed (scripts/deps.sh --web)\n")
        return 2
    targets = sorted({m[4] for m in mutants})
    r = sh(["true"] if args.built else ["cmake", "--build", build_dir, "--target", *targets])
    if r.returncode:
        sys.stderr.write("mutation_check_wide: cannot build %s:\n%s%s" % (
            " ".join(targets), r.stdout, r.stderr))
        return 2
    build = Build(tree, build_dir)
    # The unchanged tests, each program with every filter its mutants use.
    for target in targets:
        tests = ":".join(sorted({m[5] for m in mutants if m[4] == target}))
        failed = run_tests(os.path.join(build_dir, "tests", target), tests,
                           os.path.join(build_dir, "tests"))
        if failed:
            sys.stderr.write("mutation_check_wide: the unchanged %s fails %s\n" % (
                target, ", ".join(failed)))
            return 2
        build.link_command(target)

    # The unchanged page modules against the unit tests their mutants use.
    if page_mutants:
        unchanged = os.path.join(work, "page")
        page_copy(tree, unchanged)
        for test in sorted({m[4] for m in page_mutants}):
            failed = node_tests(unchanged, test)
            if failed:
                sys.stderr.write("mutation_check_wide: the unchanged page fails %s\n" %
                                 ", ".join(failed))
                return 2

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        native = pool.map(lambda im: mutate(build, work, *im), enumerate(mutants))
        page = pool.map(lambda im: mutate_page(tree, work, *im), enumerate(page_mutants))
        results = list(native) + list(page)
    native_count = len(mutants)
    mutants = [m[:4] + (m[4], m[5]) for m in mutants] + [
        m[:4] + ("node --test", m[4]) for m in page_mutants]

    print("| # | mutant | file | tests run | killed by |")
    print("|---|---|---|---|---|")
    survivors = 0
    for i, (m, (kind, what)) in enumerate(zip(mutants, results), 1):
        if kind == "ran":
            verdict = ", ".join(what) if what else "**survived**"
            survivors += not what
        else:
            verdict = "**%s**" % kind
        print("| %d | %s | %s | %s %s | %s |" % (i, m[0], m[1], m[4], m[5], verdict))
    if args.why:
        print("\n| # | the first failure's message |\n|---|---|")
        keys = [os.path.join(work, "m%02d" % i, m[4]) for i, m in enumerate(mutants[:native_count])]
        keys += [os.path.join(work, "p%02d" % i) for i in range(len(mutants) - native_count)]
        for i, key in enumerate(keys, 1):
            print("| %d | %s |" % (i, MESSAGES.get(key, "").replace("|", "\\|")[:400]))
    problems = [(k, w) for k, w in results if k != "ran"]
    print("\n%d mutants, %d killed, %d survived, %d moved or not built, in %.0f s" % (
        len(mutants), len(mutants) - survivors - len(problems), survivors, len(problems),
        time.monotonic() - started))
    if LEFT_OUT:
        print("\nLeft out (no player can tell them from the code as it stands):")
        for file, change, reason in LEFT_OUT:
            print("- %s: %s: %s" % (file, change, reason))
    return exit_code("mutation_check_wide", [what for _, what in problems], survivors,
                     args.keep_going)


if __name__ == "__main__":
    sys.exit(main())
