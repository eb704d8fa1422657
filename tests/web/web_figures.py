#!/usr/bin/env python3
"""The web build's figures beside the native game's, measured in one run:

  download size (gzip -9 of what the page fetches), time from page load to the first
  menu frame (cold profile and warm), frames per second of a run in Chromium
  (SwiftShader's WebGL2) and in the native window (Mesa's llvmpipe under Xvfb),
  memory (the page's wasm heap and Chromium's processes; the native peak RSS).

  tests/web/web_figures.py [--runs N] [--native build/release/colourflight] [--site DIR]
  tests/web/web_figures.py --slow-load [--runs N]   the first load on a slow phone only, with
                                                    the waits between the menu's first frames

Needs scripts/web.sh's build and the release build (cmake --build --preset release).
Prints a Markdown table; the machine's load average is printed beside it.
"""
import argparse
import gzip
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Chromium, Server  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SITE = os.path.join(ROOT, "build/web/site")
PAGE_FILES = ["index.html", "cf_page.js", "cf_page.css", "manifest.webmanifest", "sw.js", "icon-192.png",
              "colourflight.js", "colourflight.wasm", "colourflight.data"]
FPS_SECONDS = 10


def set_site(path):
    global SITE
    SITE = os.path.abspath(path)


def spread(values, unit, digits=0):
    values = sorted(values)
    fmt = f"{{:.{digits}f}}"
    return f"{fmt.format(statistics.median(values))} [{fmt.format(values[0])}..{fmt.format(values[-1])}] {unit}"


def download_sizes():
    raw = packed = 0
    for name in PAGE_FILES:
        data = open(os.path.join(SITE, name), "rb").read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


def chromium_rss_mb(browser):
    """Resident memory of the browser and all its child processes."""
    pids = {browser.proc.pid}
    changed = True
    while changed:
        changed = False
        for entry in os.listdir("/proc"):
            if entry.isdigit() and int(entry) not in pids:
                try:
                    ppid = int(open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()[1])
                except OSError:
                    continue
                if ppid in pids:
                    pids.add(int(entry))
                    changed = True
    total = 0
    for pid in pids:
        try:
            for line in open(f"/proc/{pid}/status"):
                if line.startswith("VmRSS:"):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024


def page_figures(server, width, height, scale, runs):
    """First-frame times (cold, warm), frames per second in a run, memory."""
    cold, warm, fps, heap, rss = [], [], [], [], []
    for _ in range(runs):
        browser = Chromium()
        try:
            if scale == 1:  # a desktop browser's window
                browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                             mobile=False)
            else:
                browser.phone(width, height, scale)
            for times in (cold, warm):
                browser.eval("window.cfLeaving = true")
                browser.open(server.url("?pilot=1"))
                times.append(browser.wait_for(
                    "!window.cfLeaving && window.cfTimes && window.cfTimes.firstFrameSinceNavigation", 90))
                browser.wait_for("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))", 30)
            # The pilot walks the menu into level 1; counted once the ship flies.
            browser.wait_for("Module.cfRunLive()", 120, what="the live run")  # past the countdown
            frames = browser.eval(f"""new Promise(done => {{
                let n = 0; const start = performance.now();
                function tick(now) {{ n++; if (now - start < {FPS_SECONDS * 1000}) requestAnimationFrame(tick);
                                     else done(n / ((now - start) / 1000)); }}
                requestAnimationFrame(tick); }})""")
            fps.append(frames)
            heap.append(browser.eval("Module.HEAP8.length") / 1048576)
            rss.append(chromium_rss_mb(browser))
        finally:
            browser.close()
    return cold, warm, fps, heap, rss


# A slow phone: the CPU 4x slower, 1.6 Mbps down and 750 kbps up with 150 ms latency.
SLOW_CPU = 4
SLOW_NETWORK = dict(offline=False, latency=150, downloadThroughput=1.6e6 / 8, uploadThroughput=0.75e6 / 8)


def fetched_bytes():
    """What a browser that takes brotli downloads at a first visit: the .br copy of each
    file the page and its worker fetch (the file itself where the build made none)."""
    worker = open(os.path.join(SITE, "sw.js")).read()
    names = [n for n in worker.split("const FILES = [", 1)[1].split("]", 1)[0].replace("'", "").split(", ")
             if n != "./"] + ["sw.js"]
    total = 0
    for name in names:
        packed = os.path.join(SITE, name + ".br")
        total += os.path.getsize(packed if os.path.exists(packed) else os.path.join(SITE, name))
    return total


# Every animation frame's time from the document's start, so the menu's first seconds can be
# read back after them: a frame that holds the page up delays every callback of the next.
FRAME_RECORDER = """window.cfAnimationFrames = [];
(function tick(now) { window.cfAnimationFrames.push(now); requestAnimationFrame(tick); })(performance.now());"""
MENU_SECONDS = 5


def menu_frame_gaps(browser, first_frame):
    """From the end of the first menu frame's work (first_frame): the wait until the second
    frame is shown, and the longest wait between two animation frames in the menu's first
    MENU_SECONDS (ms). The second frame runs in the first animation frame after first_frame
    and is shown by the one after that."""
    browser.wait_for(f"performance.now() > {first_frame + MENU_SECONDS * 1000}", 120)
    times = browser.eval("window.cfAnimationFrames")
    menu = [first_frame] + [t for t in times if first_frame < t <= first_frame + MENU_SECONDS * 1000]
    gaps = [b - a for a, b in zip(menu, menu[1:])]
    return menu[2] - first_frame, max(gaps)


def slow_load_figures(server, runs):
    """First menu frame since the navigation began on the slow phone (upright, 390x844
    at 3x): cold (an empty profile) and warm (the next load, from the worker's copy);
    and on the first visit the wait from the first menu frame to the second and the
    longest wait between frames in the menu's first seconds."""
    cold, warm, second, longest = [], [], [], []
    for _ in range(runs):
        browser = Chromium()
        try:
            browser.phone(390, 844, 3)
            browser.call("Emulation.setCPUThrottlingRate", rate=SLOW_CPU)
            browser.call("Network.enable")
            browser.call("Network.emulateNetworkConditions", **SLOW_NETWORK)
            browser.call("Page.addScriptToEvaluateOnNewDocument", source=FRAME_RECORDER)
            for times in (cold, warm):
                browser.eval("window.cfLeaving = true")
                browser.open(server.url())
                times.append(browser.wait_for(
                    "!window.cfLeaving && window.cfTimes && window.cfTimes.firstFrameSinceNavigation", 180))
                if times is cold:
                    gap, worst = menu_frame_gaps(browser, browser.eval("window.cfTimes.firstFrameSinceNavigation"))
                    second.append(gap)
                    longest.append(worst)
                browser.wait_for("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))", 120)
        finally:
            browser.close()
    return cold, warm, second, longest


def native_figures(native, runs):
    """The release binary in a 1280x720 window on llvmpipe under Xvfb: frames per second of
    900 frames of level 1 (--no-vsync and with vsync), first shown frame, peak RSS."""
    fps_free, fps_vsync, start, rss = [], [], [], []
    data = tempfile.mkdtemp(prefix="cf-figures-")
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    env.pop("SDL_VIDEODRIVER", None)
    for _ in range(runs):
        for vsync, out in ((False, fps_free), (True, fps_vsync)):
            trace = os.path.join(data, "run.trace")
            timing = os.path.join(data, "run.time")
            args = [native, "run", "--level", "1", "--frames", "900", "--data-dir", data]
            if not vsync:
                args.insert(4, "--no-vsync")
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "/usr/bin/time", "-v", "-o", timing,
                            *args], env=dict(env, CF_FRAME_TRACE=trace), capture_output=True, timeout=300)
            rows = [line.split() for line in open(trace)]
            rows = [r for r in rows if int(r[0]) >= 60]
            out.append((len(rows) - 1) / ((int(rows[-1][1]) - int(rows[0][1])) / 1e9))
            for line in open(timing):
                if "Maximum resident set size" in line and not vsync:
                    rss.append(int(line.split(":")[1]) / 1024)
        trace = os.path.join(data, "start.trace")
        script = (f'launch=$EPOCHREALTIME; CF_FRAME_TRACE={trace} {native} play --frames 2 --no-vsync '
                  f'--data-dir {data} >/dev/null 2>&1; echo $launch')
        launch = float(subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "bash", "-c", script],
                                      env=env, capture_output=True, text=True, timeout=120).stdout.split()[-1])
        second = open(trace).read().splitlines()[1].split()
        start.append((int(second[1]) / 1e9 - launch) * 1000)
    return fps_free, fps_vsync, start, rss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--native", default=os.path.join(ROOT, "build/release/colourflight"))
    parser.add_argument("--site", default=SITE, help="the built page to serve (scripts/web.sh's by default)")
    parser.add_argument("--slow-load", action="store_true",
                        help="only the first-load figures on a slow phone (CPU 4x, 1.6 Mbps, 150 ms)")
    args = parser.parse_args()
    set_site(args.site)
    if args.slow_load:
        print(f"load average before: {open('/proc/loadavg').read().split()[:3]} on {os.cpu_count()} cores")
        server = Server(SITE)
        try:
            cold, warm, second, longest = slow_load_figures(server, args.runs)
        finally:
            server.close()
        print(f"load average after: {open('/proc/loadavg').read().split()[:3]}")
        print(f"| first visit's download (brotli) | {fetched_bytes() / 1048576:.2f} MB |")
        print(f"| slow phone: page load to first menu frame, first visit | {spread(cold, 'ms')} |")
        print(f"| slow phone: page load to first menu frame, warm load | {spread(warm, 'ms')} |")
        print(f"| slow phone, first visit: first menu frame to the second | {spread(second, 'ms')} |")
        print(f"| slow phone, first visit: longest frame in the menu's first {MENU_SECONDS} s | {spread(longest, 'ms')} |")
        return 0
    print(f"load average before: {open('/proc/loadavg').read().split()[:3]} on {os.cpu_count()} cores", flush=True)
    raw, packed = download_sizes()
    server = Server(SITE)
    try:
        desk = page_figures(server, 1280, 720, 1, args.runs)
        phone = page_figures(server, 844, 390, 3, args.runs)
    finally:
        server.close()
    native = native_figures(args.native, args.runs)
    print(f"load average after: {open('/proc/loadavg').read().split()[:3]}")
    print()
    print("| figure | web (Chromium, SwiftShader) | native (llvmpipe, Xvfb) |")
    print("|---|---|---|")
    print(f"| download, gzip -9 (page + js + wasm + data) | {packed / 1048576:.2f} MB "
          f"({raw / 1048576:.2f} MB raw) | - |")
    print(f"| page load to first menu frame, cold profile | {spread(desk[0], 'ms')} | "
          f"{spread(native[2], 'ms')} (launch to first shown frame) |")
    print(f"| page load to first menu frame, second load | {spread(desk[1], 'ms')} | - |")
    print(f"| frames/s, level 1 run, 1280x720 | {spread(desk[2], 'fps', 1)} (paced by the browser, <= 60) | "
          f"{spread(native[0], 'fps', 1)} --no-vsync; {spread(native[1], 'fps', 1)} vsync |")
    print(f"| frames/s, level 1 run, phone 844x390 CSS at 3x (2532x1170 px) | {spread(phone[2], 'fps', 1)} | - |")
    print(f"| memory | wasm heap {spread(desk[3], 'MB')}; Chromium processes {spread(desk[4], 'MB')} | "
          f"peak RSS {spread(native[3], 'MB')} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
