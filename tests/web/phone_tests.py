#!/usr/bin/env python3
"""The web build as a phone player keeps it, in real headless Chromium: saves that
survive a navigation and a failing IndexedDB, one tab owning the progress, the
offline copy, and the touch screen's words.

  tests/web/phone_tests.py [--site build/web/site] [--shots DIR] [-k NAME]

Ends with "N passed, N failed", as tests/web/web_tests.py, whose page helpers it uses.
"""
import base64
import functools
import http.server
import json
import os
import re
import shutil
import tempfile
import threading
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Chromium, Server, _Handler  # noqa: E402
from web_tests import DATA, Page, check, serve_and_run, suite_arguments  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def settings_of(browser):
    """The settings file as the page has it in its data folder, parsed."""
    text = base64.b64decode(browser.eval(f"Module.cfFileBase64('{DATA}/settings.json')") or "").decode()
    return json.loads(text) if text else {}


def music(browser):
    return settings_of(browser).get("sound", {}).get("music")


def music_in_indexeddb(browser):
    """The music volume in the settings file of the page's IndexedDB record, or None."""
    return browser.eval("""new Promise((done) => {
      const open = indexedDB.open('colourflight');
      open.onerror = () => done(null);
      open.onsuccess = () => {
        const get = open.result.transaction('saves').objectStore('saves').get('folder');
        get.onerror = () => done(null);
        get.onsuccess = () => {
          open.result.close();
          const file = get.result && get.result.files['settings.json'];
          done(file ? JSON.parse(new TextDecoder().decode(file)).sound.music : null);
        };
      };
    })""")


def open_settings(page):
    b = page.browser
    if b.eval("Module.cfWidgetPoint('btnNotNow')"):
        page.tap_widget("btnNotNow")
    page.tap_widget("btnSettings")
    b.wait_for("Module.cfWidgetPoint('btnMusicDown')", 20, what="the settings panel")


def wait_music_changed(browser, before, timeout=20):
    browser.wait_for(f"(() => {{ try {{ return JSON.parse(FS.readFile('{DATA}/settings.json', "
                     f"{{encoding: 'utf8'}})).sound.music !== {json.dumps(before)}; }} catch (e) {{ return false; }} }})()",
                     timeout, poll=0.1, what="the music volume to change")
    return music(browser)


# Navigates in the frame in which the data folder changed (the save to IndexedDB has
# only been started then): the file's text is compared after every animation frame.
LEAVE_WHEN_CHANGED = """
(() => {
  const read = () => { try { return FS.readFile('%s', {encoding: 'utf8'}); } catch (e) { return ''; } };
  const before = read();
  const watch = () => {
    if (read() !== before) { window.cfLeftAt = performance.now(); location.reload(); return; }
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
  window.cfLeaving = true;
  return true;
})()
"""


def test_a_change_followed_at_once_by_a_navigation_is_kept(ctx):
    """Two changes, each followed in the same frame by a reload: the first start's
    progress (its rating counter) and a setting."""
    # The first start writes the progress in its first frame; the page leaves then.
    page = Page(ctx.server)
    try:
        b = page.browser
        b.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "if (!sessionStorage.getItem('cfLeftOnce')) {"
            "  const watch = () => {"
            "    if (window.cfTimes && window.cfTimes.firstFrame) {"
            "      sessionStorage.setItem('cfLeftOnce', '1'); location.reload(); return; }"
            "    requestAnimationFrame(watch); };"
            "  requestAnimationFrame(watch); }"))
        b.open(ctx.server.url())
        b.wait_for("sessionStorage.getItem('cfLeftOnce') && !window.cfLeaving && window.cfTimes && "
                   "window.cfTimes.firstFrame", 90, what="the page after the first start")
        rate = page.progress().get("Rate")
        check(rate == 2, f"the second start counts {rate} starts: the first start's save was lost")
        # A setting changed, and the page reloaded in the frame of the change.
        open_settings(page)
        before = music(b)  # None: no settings file yet (the defaults)
        b.eval(LEAVE_WHEN_CHANGED % f"{DATA}/settings.json")
        page.tap_widget("btnMusicDown")
        page.wait_first_frame()
        after = music(b)
        check(after is not None and (before is None or after < before), f"the music volume went from {before} to {after} across the reload")
        check(not b.exceptions, f"page errors: {b.exceptions[:2]}")
    finally:
        page.close()


# Ways IndexedDB fails under a page, each set off before the next save.
FAILURES = {
    # The next transaction aborts after its put (what a full disk or a crash of the
    # browser's storage does).
    "aborted": """
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        IDBObjectStore.prototype.put = put;
        const request = put.apply(this, args);
        this.transaction.abort();
        return request;
      };""",
    # The next put is refused for want of room.
    "over the quota": """
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () {
        IDBObjectStore.prototype.put = put;
        throw new DOMException('the quota is used up', 'QuotaExceededError');
      };""",
    # The browser evicts the site's database (the connection is closed under the page).
    "evicted": """
      await new Promise((done) => { const r = indexedDB.deleteDatabase('colourflight');
                                    r.onsuccess = r.onerror = done; });""",
}


def test_a_failed_save_is_retried_and_later_changes_still_reach_indexeddb(ctx):
    for name, failure in FAILURES.items():
        page = Page(ctx.server)
        try:
            b = page.browser
            page.open()
            open_settings(page)
            page.wait_saved()
            first = music(b)
            failed = b.eval("Module.cfSaveFailures")
            b.eval(f"(async () => {{ {failure} return true; }})()")
            page.tap_widget("btnMusicDown")
            second = wait_music_changed(b, first)
            if name != "evicted":  # an eviction is repaired by the next save, with no failure to show
                b.wait_for(f"Module.cfSaveFailures > {failed}", 20, what=f"the {name} save to fail")
                note = b.eval("window.cfNoteText || ''")
                check("not saved" in note and b.eval("!document.getElementById('note').hidden"),
                      f"{name}: no line on screen says the save failed (it says {note!r})")
            # The retry comes by itself; then a change after it is saved as well.
            b.wait_for("Module.cfSyncIdle() && !window.cfNoteText", 30, what=f"the retry after the {name} save")
            page.tap_widget("btnMusicDown")
            third = wait_music_changed(b, second)
            page.wait_saved()
            stored = music_in_indexeddb(b)
            check(stored == third, f"{name}: IndexedDB holds music {stored}, the page {third}")
            page.reload()
            kept = music(b)
            check(kept == third and third < second and (first is None or second < first),
                  f"{name}: the music volume went {first} -> {second} -> {third}, the reload has {kept}")
            check(b.eval("(window.cfNoteText || '') === ''"), f"{name}: a line stays on screen after the retry")
        finally:
            page.close()


class Tab(Chromium):
    """A second page target of an open Chromium: another tab of the same browser."""

    def __init__(self, browser, timeout=60):  # noqa: super().__init__ would start another browser
        self.proc = None
        port = open(os.path.join(browser.profile, "DevToolsActivePort")).read().split()[0]
        request = urllib.request.Request(f"http://127.0.0.1:{port}/json/new?about:blank", method="PUT")
        target = json.load(urllib.request.urlopen(request, timeout=timeout))
        self._attach(target["webSocketDebuggerUrl"], timeout)

    def close(self):
        self.ws.close()


def press_here(browser):
    """A click on the cover's "Play here" button, as a finger's tap."""
    browser.call("Page.bringToFront")  # the tab a finger taps is the one in front
    rect = browser.wait_for("(() => { const b = document.getElementById('here');"
                            " if (b.hidden) return null; const r = b.getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()", 20,
                            what="the Play here button")
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", type=kind, x=rect[0], y=rect[1], button="left", clickCount=1)


def test_one_tab_owns_the_progress_and_hands_it_over(ctx):
    first = Page(ctx.server)
    second = None
    try:
        a = first.browser
        first.open()
        open_settings(first)
        before = music(a)
        first.tap_widget("btnMusicDown")
        changed = wait_music_changed(a, before)  # not waited for in IndexedDB: the hand-over must save it
        second = Tab(a)
        second.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=1, mobile=True)
        second.open(ctx.server.url())
        text = second.wait_for("window.cfElsewhere && document.getElementById('status').textContent", 30,
                               what="the second tab's message")
        check("open in another tab" in text, f"the second tab says {text!r}")
        check(not second.eval("!!(window.cfTimes && window.cfTimes.firstFrame)"), "the second tab started the game")
        check(a.eval("window.cfOwner === true && !window.cfElsewhere"), "the first tab lost the game meanwhile")
        shot = os.path.join(ctx.shots, "open-elsewhere-phone-landscape.png")
        second.screenshot(shot)
        # The second tab takes over: the first saves, lets go and says so.
        press_here(second)
        second.wait_for("window.cfTimes && window.cfTimes.firstFrame", 90, what="the game in the second tab")
        check(music(second) == changed, f"the second tab has music {music(second)}, the first had {changed}")
        a.wait_for("window.cfElsewhere", 20, what="the first tab's message")
        check("now open in another tab" in a.eval("document.getElementById('status').textContent"),
              "the first tab does not say the game went to another tab")
        saves = a.eval("Module.cfSyncs")
        # A change in the second tab; the first writes nothing over it.
        if second.eval("Module.cfWidgetPoint('btnNotNow')"):
            tap_in(second, "btnNotNow")
        tap_in(second, "btnSettings")
        second.wait_for("Module.cfWidgetPoint('btnMusicDown')", 20, what="the second tab's settings")
        tap_in(second, "btnMusicDown")
        latest = wait_music_changed(second, changed)
        second.wait_for("Module.cfSyncIdle()", 30, what="the second tab's save")
        a.eval("document.dispatchEvent(new Event('visibilitychange')); window.dispatchEvent(new Event('pagehide'))")
        time.sleep(0.5)
        check(a.eval("Module.cfSyncs") == saves, "the first tab saved after it handed the progress over")
        # And back: the first tab takes over again and starts from the second's progress.
        a.eval("window.cfLeaving = true")
        press_here(a)
        first.wait_first_frame()
        check(music(a) == latest, f"the first tab came back with music {music(a)}, the second left {latest}")
        second.wait_for("window.cfElsewhere", 20, what="the second tab's message after the hand-back")
    finally:
        if second:
            second.close()
        first.close()


def tap_in(browser, name):
    """tap_widget for a bare browser target."""
    point = browser.wait_for(f"Module.cfWidgetPoint('{name}')", 20, poll=0.2, what=f"'{name}' to be pressable")
    fx, fy = (float(v) for v in point.split())
    rect = browser.eval("(() => { const r = Module.canvas.getBoundingClientRect(); "
                        "return [r.left, r.top, r.width, r.height]; })()")
    x, y = rect[0] + fx * rect[2], rect[1] + fy * rect[3]
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 1}])
    time.sleep(0.15)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    time.sleep(0.3)


class UnsureServer(Server):
    """A site on 127.0.0.1 that can stop answering: connections are taken and then
    held without a byte, as a network that never answers."""

    def __init__(self, site):  # noqa: super().__init__ would serve with the plain handler
        self.answering = threading.Event()
        self.answering.set()
        answering = self.answering

        class Handler(_Handler):
            def send_head(self):
                answering.wait(300)
                return super().send_head()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=site))
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.closed = False

    def close(self):
        self.answering.set()
        super().close()


def kept_caches(browser):
    return browser.eval("caches.keys().then(k => k.filter(n => n.startsWith('colourflight-')))")


def test_a_network_that_never_answers_changes_nothing(ctx):
    server = UnsureServer(ctx.site)
    page = Page(server)
    try:
        b = page.browser
        page.open()
        b.wait_for("!!navigator.serviceWorker.controller", 30, what="the offline copy")
        server.answering.clear()  # from here every request hangs
        page.reload()
        check(b.eval("window.cfTimes.firstFrame > 0"), "no frame with a network that never answers")
        if b.eval("Module.cfWidgetPoint('btnNotNow')"):
            page.tap_widget("btnNotNow")
        page.tap_widget("btnPlay")
        b.wait_for("Module.cfWidgetPoint('btnnextship')", 20, what="the showroom")
        check(not b.exceptions, f"page errors: {b.exceptions[:2]}")
    finally:
        page.close()
        server.close()


def tap_element(browser, selector):
    rect = browser.eval(f"(() => {{ const r = document.querySelector('{selector}').getBoundingClientRect();"
                        " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": rect[0], "y": rect[1], "id": 1}])
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def test_a_new_build_is_offered_between_runs_and_never_mid_run(ctx):
    site = tempfile.mkdtemp(prefix="cf-web-site-")
    shutil.copytree(ctx.site, site, dirs_exist_ok=True)
    server = Server(site)
    page = Page(server)
    try:
        b = page.browser
        page.open()
        b.wait_for("!!navigator.serviceWorker.controller", 30, what="the offline copy")
        old = kept_caches(b)
        check(len(old) == 1, f"the first visit keeps {old}")
        # A new build on the server: its worker has another fingerprint.
        worker = open(os.path.join(site, "sw.js")).read()
        build = re.search(r"const BUILD = '([0-9a-f]+)'", worker).group(1)
        open(os.path.join(site, "sw.js"), "w").write(worker.replace(build, "0" * len(build)))
        for packed in ("sw.js.br", "sw.js.gz"):
            os.remove(os.path.join(site, packed))
        b.eval("navigator.serviceWorker.getRegistration().then(r => r.update()).then(() => true)")
        b.wait_for("window.cfUpdateShown", 30, what="the offer of the new version in the menu")
        check(b.eval("document.getElementById('update').textContent") == "A new version is ready: tap to restart",
              "the offer's words differ")
        # In a run it is never shown.
        page.open("?pilot=1")
        b.wait_for("Module.cfWidgetPoint('btnjump') && Module._cf_in_run()", 120, what="the run")
        b.wait_for("navigator.serviceWorker.getRegistration().then(r => !!r.waiting)", 20, what="the waiting build")
        for _ in range(12):  # the offer is looked at in every frame
            state = b.eval("[Module._cf_in_run(), !!window.cfUpdateShown, document.getElementById('update').hidden]")
            check(state[0] != 1 or (not state[1] and state[2]), "the new version is offered mid-run")
            time.sleep(0.25)
        # Back in the menu it is offered again; a tap restarts on the new build.
        page.open()
        b.wait_for("window.cfUpdateShown", 30, what="the offer in the menu again")
        b.eval("window.cfLeaving = true")
        tap_element(b, "#update")
        page.wait_first_frame()
        b.wait_for("caches.keys().then(k => k.includes('colourflight-' + '0'.repeat(%d)))" % len(build), 30,
                   what="the new build's cache")
        now = kept_caches(b)
        check(now == ["colourflight-" + "0" * len(build)], f"after the restart the caches are {now}")
        check(not b.eval("window.cfUpdateShown"), "the offer stays after the restart")
    finally:
        page.close()
        server.close()
        shutil.rmtree(site, ignore_errors=True)


def test_the_pixel_ratio_is_capped_and_follows_late_frames(ctx):
    """At a pixel ratio of 3 the canvas has 2 pixels per CSS pixel; a run's frames that
    come late (fed to the page's resolution control, as if they ran) lower it a step and
    the canvas follows; frames on time for long enough raise it again."""
    page = Page(ctx.server)
    try:
        b = page.browser
        b.phone(844, 390, 3)
        page.open()
        size = "[Module.canvas.width, Module.canvas.height]"
        check(b.wait_for(f"{size}[0] === 844 * 2 && {size}", 10, what="the canvas at twice the CSS size") ==
              [844 * 2, 390 * 2], f"the canvas is {b.eval(size)} pixels at a pixel ratio of 3")
        check(b.eval("Module.cfResolution.feed(40, 200)") == 1.75, "late frames did not lower the ratio one step")
        b.wait_for(f"{size}[0] === Math.floor(844 * 1.75)", 10, what="the canvas at 1.75 pixels per CSS pixel")
        check(b.eval("Module.cfResolution.feed(40, 1000)") == 1.0, "the ratio does not stop at 1")
        b.wait_for(f"{size}[0] === 844", 10, what="the canvas at one pixel per CSS pixel")
        ratio = b.eval("Module.cfResolution.feed(1000 / 60, 6000)")
        check(ratio == 2.0, f"frames on time brought the ratio back to {ratio}, not 2")
        b.wait_for(f"{size}[0] === 844 * 2", 10, what="the canvas back at twice the CSS size")
        check(not b.exceptions, f"page errors: {b.exceptions[:2]}")
    finally:
        page.close()


def go_back(browser):
    """The phone's Back, as the browser takes it: one step back in the history."""
    backs = browser.eval("window.cfBacks || 0")
    browser.back()
    return backs


def test_back_pauses_the_run_then_closes_panels_then_leaves(ctx):
    page = Page(ctx.server)
    try:
        b = page.browser
        b.open("about:blank")  # a page before the game, for Back to go to at last
        page.open("?pilot=1")
        b.wait_for("Module._cf_run_live()", 150, what="a live run")
        check(b.wait_for("window.cfAwake === true", 10, what="the screen's wake lock"), "no wake lock in a live run")
        backs = go_back(b)
        b.wait_for(f"window.cfBacks > {backs} && Module.cfWidgetPoint('btnResume')", 10,
                   what="the pause menu after Back")
        check(b.wait_for("window.cfAwake === false", 10, what="the wake lock to go"), "the paused run keeps the screen on")
        # The turn of the phone pauses a live run too.
        page.tap_widget("btnResume")
        b.wait_for("Module._cf_run_live()", 20, what="the run live again")
        b.phone(390, 844)  # turned upright
        b.wait_for("Module.cfWidgetPoint('btnResume')", 10, what="the pause menu after the phone was turned")
        b.phone(844, 390)
        # In the menu, Back closes the settings panel first; then, from the start screen, leaves.
        page.open()
        open_settings(page)
        backs = go_back(b)
        b.wait_for(f"window.cfBacks > {backs} && !Module.cfWidgetPoint('btnMusicDown')", 10,
                   what="the settings panel to close on Back")
        check(b.eval("location.href").startswith(ctx.server.url()), "Back left the game with a panel open")
        b.wait_for("Module.cfWidgetPoint('btnPlay')", 10, what="the start screen")
        b.eval("window.cfThisPage = true")
        go_back(b)
        b.wait_for("!window.cfThisPage", 10, what="Back from the start screen to leave the page")
    finally:
        page.close()


SAFE_AREA_SHAPES = [((390, 844), dict(top=47, bottom=34, left=0, right=0), "upright"),
                    ((844, 390), dict(top=0, bottom=21, left=47, right=47), "sideways")]


def test_the_game_keeps_to_the_safe_area(ctx):
    """A notch and rounded corners (insets of 47 px at the top, 34 at the bottom
    upright; 47 at the sides sideways): the canvas, and so every button, stays inside,
    and the game takes the safe area in CSS pixels for its arrangement."""
    page = Page(ctx.server)
    try:
        b = page.browser
        page.open()
        for (width, height), insets, name in SAFE_AREA_SHAPES:
            b.phone(width, height, 3)
            b.call("Emulation.setSafeAreaInsetsOverride", insets=insets)
            want = [insets["left"], insets["top"], width - insets["left"] - insets["right"],
                    height - insets["top"] - insets["bottom"]]
            rect = "(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()"
            got = b.wait_for(f"JSON.stringify({rect}) === '{json.dumps(want, separators=(',', ':'))}' && {rect}", 10,
                             what=f"the canvas in the {name} safe area {want} (it is {b.eval(rect)})")
            b.wait_for(f"Module.canvas.width === {want[2] * 2}", 10, what=f"the {name} canvas at 2 pixels per CSS pixel")
            screen = f"{name} {want[2]}x{want[3]} 2"
            b.wait_for(f"Module.cfScreen() === '{screen}'", 10,
                       what=f"the game to take the screen as {screen} (it says {b.eval('Module.cfScreen()')})")
            shot = os.path.join(ctx.shots, f"menu-phone-{name}-insets.png")
            b.screenshot(shot)
            check(got == want, f"{name}: the canvas is at {got}")
    finally:
        page.close()


def point_of(page, name):
    """Where the widget is pressed, as shares of the canvas from its top left."""
    return [float(v) for v in page.widget_point(name).split()]


def test_upright_and_sideways_phones_get_their_own_arrangement(ctx):
    """On each shape, with the notch's insets, a walk by touch from the start screen
    through the showroom and the level grid into a live run; PLAY and the run's COLOUR
    and JUMP sit where a thumb reaches them, and each screen is kept as a screenshot."""
    for (width, height), insets, name in SAFE_AREA_SHAPES:
        page = Page(ctx.server)
        try:
            b = page.browser
            b.phone(width, height, 3)
            b.call("Emulation.setSafeAreaInsetsOverride", insets=insets)
            page.open()
            safe = f"{width - insets['left'] - insets['right']}x{height - insets['top'] - insets['bottom']}"
            b.wait_for(f"Module.cfScreen() === '{name} {safe} 2'", 10, what=f"the {name} screen {safe}")
            if b.eval("Module.cfWidgetPoint('btnNotNow')"):
                page.tap_widget("btnNotNow")
            play = point_of(page, "btnPlay")
            b.screenshot(os.path.join(ctx.shots, f"layout-{name}-start.png"))
            page.tap_widget("btnPlay")
            point_of(page, "btnnextship")
            b.screenshot(os.path.join(ctx.shots, f"layout-{name}-showroom.png"))
            page.tap_widget("btnnextship")
            point_of(page, "level button 1")
            b.screenshot(os.path.join(ctx.shots, f"layout-{name}-levels.png"))
            page.tap_widget("level button 1")
            page.tap_widget("btnInstructionOk")  # level 1 opens with how to fly
            page.tap_widget("btnTutorialStart")
            page.wait("Module.cfRunLive()", "the run of level 1 to be live", frames=1200)
            colour, jump = point_of(page, "btncolor"), point_of(page, "btnjump")
            b.screenshot(os.path.join(ctx.shots, f"layout-{name}-run.png"))
            if name == "upright":
                # A thumb holding the phone reaches the middle and the lower part of the screen.
                check(0.3 <= play[1] <= 0.75, f"upright: PLAY is at {play}")
                check(colour[1] > 0.75 and jump[1] > 0.75, f"upright: COLOUR at {colour}, JUMP at {jump}")
                check(colour[0] < 0.5 < jump[0], f"upright: COLOUR at {colour}, JUMP at {jump}: not one a side")
            else:
                check(colour[0] < 0.25 and jump[0] > 0.75, f"sideways: COLOUR at {colour}, JUMP at {jump}")
                check(colour[1] > 0.6 and jump[1] > 0.6, f"sideways: COLOUR at {colour}, JUMP at {jump}")
        finally:
            page.close()


def test_a_touch_screen_says_tap_and_names_no_key(ctx):
    """On a phone (its main pointer a finger) the page plays with the touch words: no
    key named, no Vsync switch, and no video offered, since none plays in the page.
    ?controls=keys gives the keyboard's words; a value of neither is said on the page."""
    page = Page(ctx.server)
    try:
        b = page.browser
        page.open()
        check(b.eval("matchMedia('(pointer: coarse)').matches"), "the phone's pointer is not a finger")
        text = lambda name: b.eval(f"Module.cfWidgetText('{name}')")  # noqa: E731
        check(text("btnVsync") == "(none)", "a Vsync switch on a phone")
        check(text("btnColourAssist") != "(none)", "the settings lost another switch")
        check(text("rewardpanel body") == "Fly this locked level once, as a trial.",
              f"the locked level's offer says {text('rewardpanel body')!r}")
        check(text("btnWatchVideo") == "Fly" and text("btnWatchVideoClose") == "(none)",
              f"the offer's buttons: {text('btnWatchVideo')!r}, {text('btnWatchVideoClose')!r}")
        page.open("?pilot=1")
        body = b.wait_for("Module.cfWidgetText('panelinstruction body') !== '(none)' && "
                          "Module.cfWidgetText('panelinstruction body')", 150, what="level 1's instructions")
        check(body == "Land only on blocks of your ship's colour.\nTap COLOUR to switch between your two colours.\n"
                      "Hold JUMP to clear gaps and obstacles.", f"HOW TO FLY says {body!r}")
        page.open("?controls=keys")
        check(text("rewardpanel body") == "Watch a video to fly this locked level once." and
              text("btnVsync") != "(none)", "?controls=keys does not give the keyboard's words")
        b.eval("window.cfLeaving = true")
        b.open(ctx.server.url("?controls=mouse"))
        said = b.wait_for("!window.cfLeaving && window.cfProblem", 60, what="the message for controls=mouse")
        check("controls: mouse is neither keys nor touch" in said, f"controls=mouse: the page says {said!r}")
    finally:
        page.close()


TESTS = [test_a_change_followed_at_once_by_a_navigation_is_kept,
         test_a_failed_save_is_retried_and_later_changes_still_reach_indexeddb,
         test_one_tab_owns_the_progress_and_hands_it_over, test_a_network_that_never_answers_changes_nothing,
         test_a_new_build_is_offered_between_runs_and_never_mid_run,
         test_the_pixel_ratio_is_capped_and_follows_late_frames,
         test_back_pauses_the_run_then_closes_panels_then_leaves, test_the_game_keeps_to_the_safe_area,
         test_upright_and_sideways_phones_get_their_own_arrangement,
         test_a_touch_screen_says_tap_and_names_no_key]


def main():
    return serve_and_run("phone tests", TESTS, suite_arguments(__doc__).parse_args())


if __name__ == "__main__":
    sys.exit(main())
