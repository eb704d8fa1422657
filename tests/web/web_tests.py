#!/usr/bin/env python3
"""The web build in real headless Chromium (SwiftShader's WebGL2), and under node.

  tests/web/web_tests.py [--site build/web/site] [--node-cli build/web/colourflight.js]
                         [--native build/release/colourflight] [--shots DIR] [-k NAME]

Each test plays the page as a person on a phone would: touches on the canvas, a
reload, a closed browser. The game's own pilot decides where to touch (web/page/cf_pre.js
turns its choices into touch events); nothing calls into the game to act.
Ends with "N passed, N failed".

Nothing here depends on the machine's speed: the waits are for conditions and count
the page's frames; the pilot's runs go by fixed frame times (?fixed-dt), so they end
as `autoplay --headless` does, points included, at any frame rate. The menu, key and
hidden-page tests keep the page on real time. CF_WEB_CPU_SLOWDOWN=N slows the
browser's CPU N times (tests/web/browser.py).
"""
import argparse
import base64
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Chromium, Server  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PHONE_LANDSCAPE = (844, 390)  # CSS pixels of a common phone, held sideways
DATA = "/data/colourflight"
# The pilot's frames: the headless run's frame time, in the form Python and the
# game's own parser turn into the same double.
FIXED_DT = repr(1.0 / 60.0)
# A page that draws no frame for this long has hung (a slow one still draws).
STALL_SECONDS = 120
# The last resort of any wait on the page, far beyond a run on a slow machine.
WAIT_CAP_SECONDS = 1800


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def png_colours(path, step=7):
    """How many distinct colours a PNG (8-bit RGB/RGBA, as Chromium writes) has, sampled."""
    data = open(path, "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up, corner = previous[x], previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return len({rows[y][x * channels:x * channels + 3] for y in range(0, height, step) for x in range(0, width, step)})


class Page:
    """A phone-sized page of the game in one Chromium."""

    def __init__(self, server, profile=None):
        self.server = server
        self.browser = Chromium(profile)
        self.browser.phone(*PHONE_LANDSCAPE)

    def open(self, query=""):
        self.browser.eval("window.cfLeaving = true")  # the page before is not taken for the new one
        self.browser.open(self.server.url(query))
        self.wait_first_frame()

    def reload(self):
        self.browser.eval("window.cfLeaving = true")
        self.browser.reload()
        self.wait_first_frame()

    def wait_first_frame(self):
        b = self.browser
        b.wait_for("!window.cfLeaving && (window.cfProblem || (window.cfTimes && window.cfTimes.firstFrame))", 180,
                   what="the first frame")
        problem = b.eval("window.cfProblem || ''")
        check(not problem, f"the page says: {problem}")

    def frames(self):
        """Frames the page's document has drawn (0 while it starts or is being left)."""
        return self.browser.poll("Module.cfFrames ? Module.cfFrames() : 0") or 0

    def wait(self, condition, what, frames=None, pilot=False, documents=None):
        """The value of the page's `condition` once it holds. Fails when `frames`
        frames pass without it, or when the page stops drawing frames; with `pilot`,
        at once, with the pilot's line, when the pilot's walk is over first. With
        `documents` (the browser's count of documents when the wait began), None as
        soon as the page has left that document: a condition on its frames is over."""
        b = self.browser
        probe = ("(() => { const value = (%s); if (value) return {value: value};"
                 " return {frames: Module.cfFrames(), over: Module.cfPilotResult()}; })()" % condition)
        start = time.time()
        first = seen = None
        seen_at = start
        counted_in = b.documents
        while True:
            if documents is not None and b.documents != documents:
                return None
            # Nothing while the page is between documents or not started.
            answer = b.poll(probe, STALL_SECONDS, f"{what}: the page to come back") or {}
            if b.documents != counted_in:  # a new document counts its frames from 0
                counted_in, first, seen = b.documents, None, None
            if "value" in answer:
                return answer["value"]
            check(not (pilot and answer.get("over")), f"waiting for {what}: the pilot is done: {answer.get('over')}")
            count = answer.get("frames")
            now = time.time()
            if count is not None and count != seen:
                seen, seen_at = count, now
                first = count if first is None else first
            if frames is not None and count is not None and first is not None and count - first >= frames:
                raise Failure(f"{what} did not come within {frames} frames")
            check(now - seen_at < STALL_SECONDS, f"waiting for {what}: the page drew no frame for {STALL_SECONDS} s")
            check(now - start < WAIT_CAP_SECONDS, f"waited {WAIT_CAP_SECONDS} s for {what}")
            time.sleep(0.1)

    def wait_frames(self, count):
        """Until the page has drawn `count` more frames, or has left the document that
        draws them (a tap that reloads the page: the next document counts from 0)."""
        documents = self.browser.documents
        target = self.frames() + count
        self.wait(f"Module.cfFrames() >= {target}", f"{count} frames", documents=documents)

    def pilot_run(self, level, expected=None, shot=None):
        """The pilot plays `level` from the main menu by touch, on fixed frame times,
        until its walk is over; its line must be `expected`, the native headless
        autoplay's (without it, a clear). `shot`: a screenshot of the run a few seconds in."""
        self.open(f"?pilot={level}&fixed-dt={FIXED_DT}")
        b = self.browser
        if shot:
            self.wait("Module.cfRunLive()", f"the run of level {level}", pilot=True)  # the pilot walks the menu first
            self.wait_frames(300)  # five seconds of the run
            b.screenshot(shot)
        line = self.wait("Module.cfPilotResult()", f"the pilot's run of level {level}")
        if expected is None:
            check(": cleared in " in line, f"level {level}: the page's pilot says {line}")
        check(expected is None or line == expected, f"level {level}: the page's pilot says\n  {line}\nthe native autoplay\n  {expected}")
        check(b.eval("Module.cfPilotTouches") > 10, "the pilot played without touching the page")
        check(any("(in finish)" in text for text in b.console), f"level {level} did not end at the finish: "
              + " | ".join(text for text in b.console if "(in " in text)[-400:])

    def wait_saved(self):
        """Until the data folder's last change is in IndexedDB."""
        self.wait("Module.cfSyncs > 0 && Module.cfSyncIdle()", "the save to IndexedDB")
        self.wait_frames(2)  # each frame hands its changes on at its end
        self.wait("Module.cfSyncIdle()", "the save to IndexedDB")

    def progress(self):
        """The progress database as the page has it, read with SQLite: {key: value}."""
        folder = tempfile.mkdtemp(prefix="cf-web-progress-")
        try:
            names = self.browser.eval("Module.cfDataFiles()")
            for name in names:
                if name.endswith("-shm"):
                    continue
                data = base64.b64decode(self.browser.eval(f"Module.cfFileBase64('{DATA}/{name}')") or "")
                open(os.path.join(folder, name), "wb").write(data)
            path = os.path.join(folder, "progress.sqlite")
            check(os.path.exists(path), f"no progress file in the page's data folder ({names})")
            db = sqlite3.connect(path)
            tables = [r[0] for r in db.execute("select name from sqlite_master where type='table'")]
            values = {}
            check("kv" in tables, f"the progress file has no kv table ({tables})")
            for key, value in db.execute("select key, value from kv"):
                values[key] = value
            for table in tables:  # the run records and scores beside it, by count
                values[f"{table} rows"] = db.execute(f"select count(*) from {table}").fetchone()[0]
            if "level_stars" in tables:  # which stars each level keeps (bit i: its i-th star)
                for level, taken in db.execute("select level, taken from level_stars"):
                    values[f"stars of level {level}"] = taken
            db.close()
            return values
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def widget_point(self, name, what=None):
        """Where the widget can be pressed, once it can and stands still (a panel may slide in)."""
        point = self.wait(f"Module.cfWidgetPoint('{name}')", what or f"'{name}' to be pressable", frames=3600)
        while True:
            self.wait_frames(2)
            now = self.wait(f"Module.cfWidgetPoint('{name}')", what or f"'{name}' to be pressable", frames=3600)
            if now == point:
                return point
            point = now

    def tap_widget(self, name):
        """A finger's tap (DevTools touch input, as the browser takes a real one) on the widget."""
        fx, fy = (float(v) for v in self.widget_point(name).split())
        self.tap_at(fx, fy)

    def tap_at(self, fx, fy):
        """A finger's tap at a point of the canvas, given as shares of its width and height from the top left."""
        b = self.browser
        rect = b.eval("(() => { const r = Module.canvas.getBoundingClientRect(); "
                      "return [r.left, r.top, r.width, r.height]; })()")
        x, y = rect[0] + fx * rect[2], rect[1] + fy * rect[3]
        b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 1}])
        self.wait_frames(3)
        b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        self.wait_frames(3)

    def close(self):
        self.browser.close()


def test_page_loads_and_shows_the_menu(ctx):
    page = Page(ctx.server)
    try:
        page.open()
        b = page.browser
        check(b.eval("document.getElementById('cover').className") == "gone", "the loading cover stays")
        check(b.eval("!!document.querySelector('link[rel=manifest]')"), "no manifest link")
        check(b.wait_for("navigator.serviceWorker.getRegistration().then(r => !!r)", 60,
                         what="the service worker"), "no service worker")
        sound = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
        check(b.eval(sound) == "suspended", f"the sound is {b.eval(sound)} before any touch")
        page.wait_first_frame()
        page.tap_at(0.5, 0.95)  # an empty strip of the start screen: the first touch
        check(page.wait(f"{sound} === 'running'", "the sound after the first touch", frames=600), "no sound")
        page.widget_point("btnPlay", "the Play button")
        page.wait_frames(10)
        shot = os.path.join(ctx.shots, "menu-phone-landscape.png")
        b.screenshot(shot)
        check(png_colours(shot) > 8, "the menu's screenshot is nearly one colour")
        # Turned upright, the canvas follows the page and the menu is drawn for it.
        b.phone(PHONE_LANDSCAPE[1], PHONE_LANDSCAPE[0], 2)
        upright = [PHONE_LANDSCAPE[1] * 2, PHONE_LANDSCAPE[0] * 2]
        try:
            page.wait(f"Module.canvas.width === {upright[0]} && Module.canvas.height === {upright[1]}",
                      "the upright canvas", frames=600)
        except Failure:
            size = b.eval("[Module.canvas.width, Module.canvas.height]")
            raise Failure(f"the upright canvas is {size} pixels, not {upright}")
        page.wait_frames(10)  # drawn for its new size
        shot = os.path.join(ctx.shots, "menu-phone-portrait.png")
        b.screenshot(shot)
        check(png_colours(shot) > 8, "the upright menu's screenshot is nearly one colour")
        check(not b.exceptions, f"page errors: {b.exceptions[:2]}")
    finally:
        page.close()


# Every start of the game counts itself for the rating prompt and stamps the chest.
WRITTEN_AT_START = {"Rate", "LastChestOpen"}


def differences(before, after):
    """Keys whose values differ, the ones a start writes aside (they must still be there)."""
    return {k: (before.get(k), after.get(k)) for k in set(before) | set(after)
            if before.get(k) != after.get(k) and not (k in WRITTEN_AT_START and k in before and k in after)}


def native_autoplay_lines(ctx, levels):
    """The native `autoplay --headless` line of each level, played in turn on one
    fresh data folder, as the page's pilot plays them on one browser profile."""
    folder = tempfile.mkdtemp(prefix="cf-web-autoplay-")
    try:
        lines = []
        for level in levels:
            command = [ctx.native, "autoplay", "--headless", "--level", str(level), "--fixed-dt", FIXED_DT,
                       "--data-dir", folder]
            result = subprocess.run(command, capture_output=True, text=True, timeout=600)
            check(result.stdout.count("\n") == 1, f"native autoplay of level {level}: exit {result.returncode}: "
                  f"{result.stdout}{result.stderr[-400:]}")
            lines.append(result.stdout.strip())
        return lines
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def test_pilot_clears_levels_by_touch_and_progress_survives(ctx):
    """Level 1 in one browser; the browser is closed; level 2 (locked until level 1 is
    cleared) in a new browser on the same profile; then a reload still has it. Each
    run ends exactly as the native headless autoplay's."""
    check(os.path.exists(ctx.native), f"no native build at {ctx.native}")
    expected = native_autoplay_lines(ctx, [1, 2])
    check(all("cleared in" in line for line in expected), f"the native pilot did not clear them: {expected}")
    profile = tempfile.mkdtemp(prefix="cf-web-profile-")
    try:
        first = Page(ctx.server, profile)
        try:
            first.pilot_run(1, expected[0])
            first.wait_saved()
            after_one = first.progress()
        finally:
            first.close()
        second = Page(ctx.server, profile)
        try:
            second.open()
            lost = differences(after_one, second.progress())
            check(not lost, f"the progress after closing the browser differs: {lost}")
            # The start's own writes reach IndexedDB before the page is left (a page
            # left during a save is tests/web/phone_tests.py's case).
            second.wait_saved()
            second.pilot_run(2, expected[1], shot=os.path.join(ctx.shots, "run-level2-phone-landscape.png"))
            second.browser.screenshot(os.path.join(ctx.shots, "run-end-level2-phone-landscape.png"))
            second.wait_saved()
            after_two = second.progress()
            check(after_two != after_one, "clearing level 2 changed no progress")
            # The touch pilot goes for the stars as the native one does, and keeps all three.
            stars = {level: after_two.get(f"stars of level {level}") for level in (1, 2)}
            check(stars == {1: 7, 2: 7}, f"the stars kept by the page's pilot: {stars}")
            second.reload()
            lost = differences(after_two, second.progress())
            check(not lost, f"a reload lost progress: {lost}")
            check(not second.browser.exceptions, f"page errors: {second.browser.exceptions[:2]}")
        finally:
            second.close()
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def test_ghost_and_practice_fly_in_the_page(ctx):
    """Level 1 cleared by the page's pilot leaves its ghost: the next run of level 1
    on the profile has it flying beside the ship. Then a practice from the grid: the
    run is a practice, shows no ghost, ends as the native `autoplay --practice` does
    and saves nothing."""
    check(os.path.exists(ctx.native), f"no native build at {ctx.native}")
    folder = tempfile.mkdtemp(prefix="cf-web-practice-")
    profile = tempfile.mkdtemp(prefix="cf-web-profile-")
    try:
        native = [ctx.native, "autoplay", "--headless", "--level", "1", "--fixed-dt", FIXED_DT, "--data-dir", folder]
        subprocess.run(native, capture_output=True, text=True, timeout=600)
        practice = subprocess.run(native + ["--practice"], capture_output=True, text=True, timeout=600).stdout.strip()
        check(practice.endswith(", practice: 0 restarts"), f"the native practice says {practice}")
        page = Page(ctx.server, profile)
        try:
            page.pilot_run(1)
            page.wait_saved()
            page.open(f"?pilot=1&fixed-dt={FIXED_DT}")
            page.wait("Module.cfGhostFlying()", "the ghost of the run before", pilot=True)
            page.wait("Module.cfPilotResult()", "the pilot's second run of level 1")
            page.wait_saved()
            before = page.progress()
            page.open(f"?pilot=1&practice=1&fixed-dt={FIXED_DT}")
            page.wait("Module.cfRunLive() && Module.cfPractising()", "the practice of level 1", pilot=True)
            check(not page.browser.eval("Module.cfGhostFlying()"), "a practice shows the ghost")
            line = page.wait("Module.cfPilotResult()", "the pilot's practice of level 1")
            check(line == practice, f"the page's practice says\n  {line}\nthe native one\n  {practice}")
            page.wait_frames(10)
            changed = differences(before, page.progress())
            check(not changed, f"a practice changed the progress: {changed}")
        finally:
            page.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)


def test_page_refuses_a_bad_fixed_frame_time(ctx):
    """The tests' switch for fixed frame times takes seconds more than 0 and at most 1;
    anything else is said on the page, not taken for real time."""
    browser = Chromium()
    try:
        for value in ("0", "abc", "2"):
            browser.eval("window.cfLeaving = true")
            browser.open(ctx.server.url(f"?fixed-dt={value}"))
            text = browser.wait_for("!window.cfLeaving && window.cfProblem", 60, what=f"the message for {value!r}")
            check(f"fixed-dt: {value} is not a number of seconds" in text, f"fixed-dt={value}: the page says {text!r}")
    finally:
        browser.close()


def test_share_falls_back_to_the_clipboard(ctx):
    page = Page(ctx.server)
    try:
        b = page.browser
        b.call("Browser.grantPermissions", origin=ctx.server.url().rstrip("/"),
               permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        page.open()
        check(not b.eval("!!navigator.share"), "this browser has a share sheet: the fallback is not reached")
        if b.eval("Module.cfWidgetPoint('btnNotNow')"):
            page.tap_widget("btnNotNow")
        page.tap_widget("btnPlay")
        page.tap_widget("btnswiperight")  # the second ship is locked until shared
        page.tap_widget("shiplock")
        page.widget_point("btnShare", "the sharing panel")
        b.screenshot(os.path.join(ctx.shots, "share-panel-phone-landscape.png"))
        page.tap_widget("btnShare")
        share = page.wait("Module.cfShares.length && Module.cfShares[0]", "the share", frames=1200)
        check(share["how"] == "clipboard", f"the share went to {share['how']}")
        copied = b.eval("navigator.clipboard.readText()")
        check(copied == share["text"] and copied.strip(), f"the clipboard has {copied!r}, not {share['text']!r}")
    finally:
        page.close()


def test_page_without_webgl2_says_so(ctx):
    browser = Chromium()
    try:
        browser.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=1, mobile=True)
        # The page sees a browser whose canvases give no WebGL 2 context.
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "const get = HTMLCanvasElement.prototype.getContext;"
            "HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {"
            "  return kind === 'webgl2' ? null : get.call(this, kind, ...rest); };"))
        browser.open(ctx.server.url())
        text = browser.wait_for("window.cfProblem", 60, what="the page's message")
        check("WebGL 2" in text, f"the message does not name WebGL 2: {text}")
        check(not browser.eval("!!window.Module"), "the game was started anyway")
        browser.screenshot(os.path.join(ctx.shots, "no-webgl2-phone-portrait.png"))
    finally:
        browser.close()


def test_plays_offline_after_the_first_visit(ctx):
    server = Server(ctx.site)  # its own, to be stopped
    page = Page(server)
    try:
        page.open()
        b = page.browser
        b.wait_for("navigator.serviceWorker.controller && caches.keys()"  # a build's own cache, filled
                   ".then(k => k.some(n => n.startsWith('colourflight-')))", 60, what="the offline copy")
        server.close()  # no network from here on
        page.reload()
        check(b.eval("window.cfTimes.firstFrame > 0"), "no frame offline")
        if b.eval("Module.cfWidgetPoint('btnNotNow')"):
            page.tap_widget("btnNotNow")
        page.tap_widget("btnPlay")  # and it plays: the showroom opens
        page.widget_point("btnnextship", "the showroom offline")
    finally:
        page.close()


def press_key(page, key, code, virtual_key, text=None):
    """A key pressed and let go, as the browser takes a real keyboard's."""
    for kind in ("keyDown", "keyUp"):
        event = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=virtual_key,
                     nativeVirtualKeyCode=virtual_key)
        if text and kind == "keyDown":
            event["text"] = text
        page.browser.call("Input.dispatchKeyEvent", **event)
        page.wait_frames(3)


def test_keyboard_moves_the_focus_and_presses(ctx):
    page = Page(ctx.server)
    try:
        page.open()
        b = page.browser
        if b.eval("Module.cfWidgetPoint('btnNotNow')"):
            page.tap_widget("btnNotNow")
        page.widget_point("btnPlay", "the Play button")
        press_key(page, "ArrowDown", "ArrowDown", 40)  # the focus comes to the middle of the screen: Play
        press_key(page, "Enter", "Enter", 13, "\r")
        page.widget_point("btnnextship", "the showroom after Enter")
        check(not b.eval("Module.cfWidgetPoint('btnPlay')"), "the start screen is still up")
    finally:
        page.close()


def test_hidden_page_pauses_the_run_and_saves(ctx):
    page = Page(ctx.server)
    try:
        page.open("?pilot=1")
        b = page.browser
        page.wait("Module.cfRunLive()", "the live run", pilot=True)  # the pilot walks the menu first, on real time
        check(not b.eval("Module.cfWidgetPoint('btnResume')"), "the run is paused before the page is hidden")
        syncs = b.eval("Module.cfSyncs")
        # The page as the browser reports it when the player switches away.
        b.eval("Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
               "document.dispatchEvent(new Event('visibilitychange'))")
        page.wait("Module.cfWidgetPoint('btnResume')", "the pause panel after the page was hidden", frames=30)
        page.wait(f"Module.cfSyncs > {syncs}", "the save when the page was hidden", frames=1200)
        page.wait_frames(120)
        check(b.eval("Module.cfWidgetPoint('btnResume')"), "the run did not stay paused")
        check(not b.eval("Module.cfRunLive()"), "the run is live behind the pause panel")
        check(not b.exceptions, f"page errors: {b.exceptions[:2]}")
    finally:
        page.close()


# The halves the debug suite's ctest runs verify-levels in (tests/CMakeLists.txt);
# each writes its table to <debug tree>/verify-levels/levels-<half>.txt.
LEVEL_HALVES = ["1-18", "19-30"]


def levels_table(command, text=None):
    """A verify-levels table without its last line's wall time and speed, which differ
    between runs; `text`: the output already made, else `command` runs now."""
    if text is None:
        result = subprocess.run(command, capture_output=True, text=True, timeout=1800)
        check(result.returncode == 0, f"{command[0]}: exit {result.returncode}: {result.stderr[-400:]}")
        text = result.stdout
    lines = text.splitlines()
    check(len(lines) > 10 and "levels" in lines[-1], f"no level table: {text[-400:]}")
    summary = lines[-1].split(",")
    return lines[:-1] + summary[:2]


def native_levels_table(ctx, half, folder):
    """The native table of `half`: the one the debug suite's own run wrote, when it is
    there and newer than the binary; else made now (alone, not beside a browser)."""
    kept = os.path.join(os.path.dirname(ctx.native), "verify-levels", f"levels-{half}.txt")
    if os.path.exists(kept) and os.path.getmtime(kept) >= os.path.getmtime(ctx.native):
        return levels_table(None, open(kept).read()), "kept"
    command = [ctx.native, "verify-levels", "--headless", "--levels", half, "--data-dir",
               os.path.join(folder, f"native-{half}")]
    return levels_table(command), "made"


def test_verify_levels_under_node_matches_native(ctx):
    check(os.path.exists(ctx.native), f"no native build at {ctx.native}")
    folder = tempfile.mkdtemp(prefix="cf-web-verify-")
    try:
        for half in LEVEL_HALVES:
            web = levels_table(["node", "--no-experimental-fetch", ctx.node_cli, "verify-levels", "--headless",
                                "--levels", half, "--data-dir", os.path.join(folder, f"web-{half}")])
            native, how = native_levels_table(ctx, half, folder)
            print(f"  levels {half}: the native table {'from the debug suite' if how == 'kept' else 'made now'}",
                  flush=True)
            differing = [f"web:    {a}\nnative: {b}" for a, b in zip(web, native) if a != b]
            check(len(web) == len(native) and not differing, f"levels {half}: tables differ:\n"
                  + "\n".join(differing[:5]))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


TESTS = [test_page_loads_and_shows_the_menu, test_page_without_webgl2_says_so, test_page_refuses_a_bad_fixed_frame_time,
         test_share_falls_back_to_the_clipboard, test_plays_offline_after_the_first_visit,
         test_keyboard_moves_the_focus_and_presses, test_hidden_page_pauses_the_run_and_saves,
         test_pilot_clears_levels_by_touch_and_progress_survives, test_ghost_and_practice_fly_in_the_page,
         test_verify_levels_under_node_matches_native]


def run_each(tests, ctx):
    """Runs the tests whose names hold ctx.only (all when it is empty) one at a time,
    so nothing runs beside a browser; prints a line each and the totals. Exit code:
    0 when all passed, else 1."""
    passed = failed = 0
    for test in [t for t in tests if not ctx.only or ctx.only in t.__name__]:
        start = time.time()
        try:
            test(ctx)
            passed += 1
            print(f"PASS {test.__name__} ({time.time() - start:.1f} s)", flush=True)
        except Exception as error:  # noqa: BLE001 - every failure is reported, the rest still run
            failed += 1
            print(f"FAIL {test.__name__} ({time.time() - start:.1f} s): {error}", flush=True)
            if not isinstance(error, Failure):
                traceback.print_exception(type(error), error, error.__traceback__)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


def suite_arguments(doc):
    """The options every page suite takes: the built site, where screenshots go, -k NAME."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build/web/site"))
    parser.add_argument("--shots", default=os.path.join(ROOT, "build/web/shots"))
    parser.add_argument("-k", dest="only", default="")
    return parser


def serve_and_run(suite, tests, ctx):
    """Checks the site is built, serves it on 127.0.0.1 for the suite's pages, runs each test."""
    ctx.site = os.path.abspath(ctx.site)
    if not os.path.exists(os.path.join(ctx.site, "colourflight.wasm")):
        print(f"{suite}: no web build in {ctx.site}: run scripts/web.sh", file=sys.stderr)
        return 2
    os.makedirs(ctx.shots, exist_ok=True)
    ctx.server = Server(ctx.site)
    try:
        return run_each(tests, ctx)
    finally:
        ctx.server.close()


def main():
    parser = suite_arguments(__doc__)
    parser.add_argument("--node-cli", default=os.path.join(ROOT, "build/web/colourflight.js"))
    release = os.path.join(ROOT, "build/release/colourflight")
    parser.add_argument("--native", default=release if os.path.exists(release)
                        else os.path.join(ROOT, "build/debug/colourflight"))
    return serve_and_run("web tests", TESTS, parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
