#!/usr/bin/env python3
"""The web build in real headless Chromium (SwiftShader's WebGL2), and under node.

  tests/web/web_tests.py [--site build/web/site] [--node-cli build/web/colourflight.js]
                         [--native build/release/colourflight] [--shots DIR] [-k NAME]

Each test plays the page as a person on a phone would: touches on the canvas, a
reload, a closed browser. The game's own pilot decides where to touch (web/page/cf_pre.js
turns its choices into touch events); nothing calls into the game to act.
Ends with "N passed, N failed".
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
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Chromium, Server  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PHONE_LANDSCAPE = (844, 390)  # CSS pixels of a common phone, held sideways
DATA = "/data/colourflight"
RUN_SECONDS = 150  # a level's run is ~35 s of game time; SwiftShader on a loaded machine is slower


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
        b.wait_for("!window.cfLeaving && (window.cfProblem || (window.cfTimes && window.cfTimes.firstFrame))", 90,
                   what="the first frame")
        problem = b.eval("window.cfProblem || ''")
        check(not problem, f"the page says: {problem}")

    def pilot_run(self, level, shot=None):
        """The pilot plays `level` from the main menu by touch until its run ends; `shot`:
        a screenshot of the run a few seconds in."""
        self.open(f"?pilot={level}")
        b = self.browser
        if shot:
            b.wait_for("Module.cfWidgetPoint('btnjump')", 120, what="the run")  # the pilot walks the menu first
            time.sleep(7.0)
            b.screenshot(shot)
        state = b.wait_for("Module.cfPilotState() !== 'working' && Module.cfPilotState()", RUN_SECONDS,
                           poll=1.0, what=f"the pilot's run of level {level}")
        check(state == "run-ended", f"level {level}: the pilot {state}")
        check(b.eval("Module.cfPilotTouches") > 10, "the pilot played without touching the page")
        check(any("(in finish)" in line for line in b.console), f"level {level} did not end at the finish: "
              + " | ".join(line for line in b.console if "(in " in line)[-400:])

    def wait_saved(self):
        """Until the data folder's last change is in IndexedDB."""
        self.browser.wait_for("Module.cfSyncs > 0 && Module.cfSyncIdle()", 30, what="the save to IndexedDB")
        time.sleep(1.0)  # a change from the frame after the end panel
        self.browser.wait_for("Module.cfSyncIdle()", 30, what="the save to IndexedDB")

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
            db.close()
            return values
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def tap_widget(self, name, timeout=20):
        """A finger's tap (DevTools touch input, as the browser takes a real one) on the widget."""
        b = self.browser
        point = b.wait_for(f"Module.cfWidgetPoint('{name}')", timeout, poll=0.2, what=f"'{name}' to be pressable")
        fx, fy = (float(v) for v in point.split())
        self.tap_at(fx, fy)

    def tap_at(self, fx, fy):
        """A finger's tap at a point of the canvas, given as shares of its width and height from the top left."""
        b = self.browser
        rect = b.eval("(() => { const r = Module.canvas.getBoundingClientRect(); "
                      "return [r.left, r.top, r.width, r.height]; })()")
        x, y = rect[0] + fx * rect[2], rect[1] + fy * rect[3]
        b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 1}])
        time.sleep(0.15)
        b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        time.sleep(0.3)

    def close(self):
        self.browser.close()


def test_page_loads_and_shows_the_menu(ctx):
    page = Page(ctx.server)
    try:
        page.open()
        b = page.browser
        check(b.eval("document.getElementById('cover').className") == "gone", "the loading cover stays")
        check(b.eval("!!document.querySelector('link[rel=manifest]')"), "no manifest link")
        check(b.wait_for("navigator.serviceWorker.getRegistration().then(r => !!r)", 20,
                         what="the service worker"), "no service worker")
        sound = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
        check(b.eval(sound) == "suspended", f"the sound is {b.eval(sound)} before any touch")
        page.wait_first_frame()
        page.tap_at(0.5, 0.95)  # an empty strip of the start screen: the first touch
        check(b.wait_for(f"{sound} === 'running'", 5, what="the sound after the first touch"), "no sound")
        check(b.wait_for("Module.cfWidgetPoint('btnPlay')", 20, what="the Play button"), "no Play button")
        time.sleep(1.0)
        shot = os.path.join(ctx.shots, "menu-phone-landscape.png")
        b.screenshot(shot)
        check(png_colours(shot) > 8, "the menu's screenshot is nearly one colour")
        # Turned upright, the canvas follows the page and the menu is drawn for it.
        b.phone(PHONE_LANDSCAPE[1], PHONE_LANDSCAPE[0], 2)
        time.sleep(1.5)
        size = b.eval("[Module.canvas.width, Module.canvas.height]")
        check(size == [PHONE_LANDSCAPE[1] * 2, PHONE_LANDSCAPE[0] * 2], f"the upright canvas is {size} pixels")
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


def test_pilot_clears_levels_by_touch_and_progress_survives(ctx):
    """Level 1 in one browser; the browser is closed; level 2 (locked until level 1 is
    cleared) in a new browser on the same profile; then a reload still has it."""
    profile = tempfile.mkdtemp(prefix="cf-web-profile-")
    try:
        first = Page(ctx.server, profile)
        try:
            first.pilot_run(1)
            first.wait_saved()
            after_one = first.progress()
        finally:
            first.close()
        second = Page(ctx.server, profile)
        try:
            second.open()
            lost = differences(after_one, second.progress())
            check(not lost, f"the progress after closing the browser differs: {lost}")
            second.pilot_run(2, shot=os.path.join(ctx.shots, "run-level2-phone-landscape.png"))
            second.browser.screenshot(os.path.join(ctx.shots, "run-end-level2-phone-landscape.png"))
            second.wait_saved()
            after_two = second.progress()
            check(after_two != after_one, "clearing level 2 changed no progress")
            second.reload()
            lost = differences(after_two, second.progress())
            check(not lost, f"a reload lost progress: {lost}")
            check(not second.browser.exceptions, f"page errors: {second.browser.exceptions[:2]}")
        finally:
            second.close()
    finally:
        shutil.rmtree(profile, ignore_errors=True)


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
        b.wait_for("Module.cfWidgetPoint('btnShare')", 20, what="the sharing panel")
        b.screenshot(os.path.join(ctx.shots, "share-panel-phone-landscape.png"))
        page.tap_widget("btnShare")
        share = b.wait_for("Module.cfShares.length && Module.cfShares[0]", 20, what="the share")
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
        text = browser.wait_for("window.cfProblem", 30, what="the page's message")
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
                   ".then(k => k.some(n => n.startsWith('colourflight-')))", 30, what="the offline copy")
        server.close()  # no network from here on
        page.reload()
        check(b.eval("window.cfTimes.firstFrame > 0"), "no frame offline")
        if b.eval("Module.cfWidgetPoint('btnNotNow')"):
            page.tap_widget("btnNotNow")
        page.tap_widget("btnPlay")  # and it plays: the showroom opens
        b.wait_for("Module.cfWidgetPoint('btnnextship')", 20, what="the showroom offline")
    finally:
        page.close()


def press_key(browser, key, code, virtual_key, text=None):
    """A key pressed and let go, as the browser takes a real keyboard's."""
    for kind in ("keyDown", "keyUp"):
        event = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=virtual_key,
                     nativeVirtualKeyCode=virtual_key)
        if text and kind == "keyDown":
            event["text"] = text
        browser.call("Input.dispatchKeyEvent", **event)
        time.sleep(0.1)


def test_keyboard_moves_the_focus_and_presses(ctx):
    page = Page(ctx.server)
    try:
        page.open()
        b = page.browser
        if b.eval("Module.cfWidgetPoint('btnNotNow')"):
            page.tap_widget("btnNotNow")
        b.wait_for("Module.cfWidgetPoint('btnPlay')", 20, what="the Play button")
        press_key(b, "ArrowDown", "ArrowDown", 40)  # the focus comes to the middle of the screen: Play
        press_key(b, "Enter", "Enter", 13, "\r")
        b.wait_for("Module.cfWidgetPoint('btnnextship')", 20, what="the showroom after Enter")
        check(not b.eval("Module.cfWidgetPoint('btnPlay')"), "the start screen is still up")
    finally:
        page.close()


def test_hidden_page_pauses_the_run_and_saves(ctx):
    page = Page(ctx.server)
    try:
        page.open("?pilot=1")
        b = page.browser
        b.wait_for("Module.cfWidgetPoint('btnjump')", 120, what="the run")  # the pilot walks the menu first
        time.sleep(6.0)  # past the countdown, the ship flying
        check(not b.eval("Module.cfWidgetPoint('btnResume')"), "the run is paused before the page is hidden")
        syncs = b.eval("Module.cfSyncs")
        # The page as the browser reports it when the player switches away.
        b.eval("Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
               "document.dispatchEvent(new Event('visibilitychange'))")
        b.wait_for("Module.cfWidgetPoint('btnResume')", 5, what="the pause panel after the page was hidden")
        b.wait_for(f"Module.cfSyncs > {syncs}", 10, what="the save when the page was hidden")
        time.sleep(2.0)
        check(b.eval("Module.cfWidgetPoint('btnResume')"), "the run did not stay paused")
        check(not b.exceptions, f"page errors: {b.exceptions[:2]}")
    finally:
        page.close()


def levels_table(command):
    # Below the browser: on two cores the two tables would otherwise take the cores
    # the page's frames need, and a run played by touch beside them would fall behind.
    result = subprocess.run(["nice", "-n", "10", *command], capture_output=True, text=True, timeout=600)
    check(result.returncode == 0, f"{command[0]}: exit {result.returncode}: {result.stderr[-400:]}")
    lines = result.stdout.splitlines()
    # The last line has the wall time and speed, which differ between runs.
    check(len(lines) > 30 and "levels" in lines[-1], f"no level table: {result.stdout[-400:]}")
    summary = lines[-1].split(",")
    return lines[:-1] + summary[:2]


def test_verify_levels_under_node_matches_native(ctx):
    check(os.path.exists(ctx.native), f"no native build at {ctx.native}")
    folder = tempfile.mkdtemp(prefix="cf-web-verify-")
    try:
        # The two tables are made at the same time: each is one process on one core.
        with ThreadPoolExecutor(max_workers=2) as pool:
            web = pool.submit(levels_table, ["node", "--no-experimental-fetch", ctx.node_cli, "verify-levels",
                                             "--headless", "--data-dir", os.path.join(folder, "web")])
            native = pool.submit(levels_table, [ctx.native, "verify-levels", "--headless",
                                                "--data-dir", os.path.join(folder, "native")])
            web, native = web.result(), native.result()
        differing = [f"web:    {a}\nnative: {b}" for a, b in zip(web, native) if a != b]
        check(len(web) == len(native) and not differing, "tables differ:\n" + "\n".join(differing[:5]))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


TESTS = [test_page_loads_and_shows_the_menu, test_page_without_webgl2_says_so,
         test_share_falls_back_to_the_clipboard, test_plays_offline_after_the_first_visit,
         test_keyboard_moves_the_focus_and_presses, test_hidden_page_pauses_the_run_and_saves, test_pilot_clears_levels_by_touch_and_progress_survives,
         test_verify_levels_under_node_matches_native]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build/web/site"))
    parser.add_argument("--node-cli", default=os.path.join(ROOT, "build/web/colourflight.js"))
    release = os.path.join(ROOT, "build/release/colourflight")
    parser.add_argument("--native", default=release if os.path.exists(release)
                        else os.path.join(ROOT, "build/debug/colourflight"))
    parser.add_argument("--shots", default=os.path.join(ROOT, "build/web/shots"))
    parser.add_argument("-k", dest="only", default="")
    ctx = parser.parse_args()
    ctx.site = os.path.abspath(ctx.site)
    if not os.path.exists(os.path.join(ctx.site, "colourflight.wasm")):
        print(f"web tests: no web build in {ctx.site}: run scripts/web.sh", file=sys.stderr)
        return 2
    os.makedirs(ctx.shots, exist_ok=True)
    ctx.server = Server(ctx.site)
    passed = failed = 0
    chosen = [test for test in TESTS if not ctx.only or ctx.only in test.__name__]
    # The level tables take a core each for a minute and drive no browser: they run
    # beside the browser tests, which mostly wait on the page.
    beside = [test for test in chosen if test is test_verify_levels_under_node_matches_native]
    background = ThreadPoolExecutor(max_workers=1)

    def timed(test):
        start = time.time()
        try:
            test(ctx)
            return None, time.time() - start
        except Exception as error:  # noqa: BLE001 - every failure is reported, the rest still run
            return error, time.time() - start

    pending = {test: background.submit(timed, test) for test in beside}

    def report(test, error, seconds):
        nonlocal passed, failed
        if error is None:
            passed += 1
            print(f"PASS {test.__name__} ({seconds:.1f} s)", flush=True)
        else:
            failed += 1
            print(f"FAIL {test.__name__} ({seconds:.1f} s): {error}", flush=True)
            if not isinstance(error, Failure):
                traceback.print_exception(type(error), error, error.__traceback__)

    try:
        for test in chosen:
            if test not in pending:
                report(test, *timed(test))
        for test, future in pending.items():
            report(test, *future.result())
    finally:
        background.shutdown()
        ctx.server.close()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
