#!/usr/bin/env python3
"""The web page's board in real headless Chromium, against a real board.

  tests/web/web_board_tests.py --board build/debug/colourflight-board [--site build/web/site]

Starts redis-server (loopback, a free port, a temporary folder, fsync on every
write), `colourflight-board serve` with the site on the same origin and one
`colourflight-board verify`; the built-in pilot clears level 1 by touch, and the
run the page reported must be credited by the native verifier with the points the
page's game logged; a report made while the board is away waits in the saved
outbox and goes out after a reload. A page served without a board sends nothing.
Ends with "N passed, N failed".
"""
import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Server  # noqa: E402
from web_tests import ROOT, Failure, Page, check, run_each  # noqa: E402

START_SECONDS = 20
CREDIT_SECONDS = 180  # the debug verifier re-flies a ~35 s run in a few seconds; the machine may be loaded


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(predicate, seconds, what):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    raise Failure(f"{what}: not within {seconds} s")


class Board:
    """Redis, the board serving the site, and one verifier, on loopback, in a temporary folder."""

    def __init__(self, binary, site):
        self.folder = tempfile.mkdtemp(prefix="cf-web-board-")
        self.processes = []
        try:
            self.redis_port = free_port()
            self.start("redis", ["redis-server", "--port", str(self.redis_port), "--bind", "127.0.0.1",
                                 "--dir", self.folder, "--appendonly", "yes", "--appendfsync", "always",
                                 "--save", "", "--daemonize", "no", "--protected-mode", "yes",
                                 "--logfile", os.path.join(self.folder, "redis.log")])
            wait_until(lambda: subprocess.run(["redis-cli", "-p", str(self.redis_port), "PING"],
                                              capture_output=True, text=True).stdout.strip() == "PONG",
                       START_SECONDS, "redis-server to answer")
            self.binary, self.site, self.redis = binary, site, f"127.0.0.1:{self.redis_port}"
            self.start_serve("127.0.0.1:0")
            self.start("verify", [binary, "verify", "--redis", self.redis])
        except BaseException:
            self.close()
            raise

    def start_serve(self, listen):
        port_file = os.path.join(self.folder, "port")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.start("serve", [self.binary, "serve", "--listen", listen, "--port-file", port_file,
                             "--redis", self.redis, "--site", self.site])
        self.port = int(wait_until(lambda: os.path.exists(port_file) and open(port_file).read().strip(),
                                   START_SECONDS, "the board's port"))

    def stop_serve(self):
        """The board's HTTP node goes away (SIGTERM); Redis and the verifier stay."""
        for entry in [e for e in self.processes if e[0] == "serve"]:
            entry[1].terminate()
            entry[1].wait(timeout=15)
            self.processes.remove(entry)

    def start(self, name, args):
        out = open(os.path.join(self.folder, name + ".log"), "w")
        self.processes.append((name, subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT)))

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/{query}"

    def get(self, path):
        with urllib.request.urlopen(self.url(path.lstrip("/")), timeout=10) as response:
            return json.loads(response.read())

    def log(self, name):
        try:
            return open(os.path.join(self.folder, name + ".log")).read()[-2000:]
        except OSError:
            return ""

    def close(self):
        for _, process in reversed(self.processes):
            process.terminate()
        for _, process in reversed(self.processes):
            try:
                process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def logged_number(console, prefix):
    values = [line[len(prefix):].strip() for line in console if line.startswith(prefix)]
    check(values, f"the game never logged '{prefix}'")
    return int(values[-1])


def test_a_run_flown_in_the_page_is_credited_by_the_native_verifier(ctx):
    board = Board(ctx.board, ctx.site)
    page = None
    try:
        page = Page(board)
        page.pilot_run(1)
        b = page.browser
        player = b.eval("Module.cfBoardPlayer()")
        check(len(player) == 43, f"the page has no board player ({b.eval('Module.cfBoardLog')})")
        points = logged_number(b.console, "Score after= ") - logged_number(b.console, "Score before= ")
        check(points > 0, f"the run earned {points} points")

        def settled():
            # The board is written just after the player's total (another slot on a cluster).
            entry = board.get(f"/v1/players/{player}")
            credited = entry["alltime"]["score"] > 0 and entry["pending"] == 0
            return entry if credited and entry["alltime"]["rank"] is not None else None
        try:
            entry = wait_until(settled, CREDIT_SECONDS, "the report to be credited")
        except Failure as failure:
            raise Failure(f"{failure}; page: {b.eval('Module.cfBoardLog')}; verifier: {board.log('verify')}")
        check(entry["alltime"]["score"] == points,
              f"the board credited {entry['alltime']['score']} points for a run the page scored {points}; "
              f"verifier: {board.log('verify')}")
        print(f"  the page scored {points}; the board credited {entry['alltime']['score']}", flush=True)
        check(entry["alltime"]["rank"] == 1, f"the only player is ranked {entry['alltime']['rank']}")
        sent = b.eval("Module.cfBoardLog")
        check(any(line.startswith("POST /v1/signin 200") for line in sent), f"no sign-in: {sent}")
        check(any(line.startswith("POST /v1/runs 202") for line in sent), f"the run was not taken: {sent}")
        page.wait_saved()
        check(page.progress().get("board_outbox rows") == 0, "the outbox still holds the sent report")
        troubles = [line for line in b.console if line.startswith("Board:")]
        check(not troubles, f"the board client says: {troubles[:3]}")
        check(not b.exceptions, f"page errors: {b.exceptions[:2]}")
    finally:
        if page:
            page.close()
        board.close()


def test_a_report_made_while_the_board_is_gone_waits_in_the_outbox_across_a_reload(ctx):
    """The board answers the page's start, then goes away before the run ends: the
    run's report waits in the outbox (the page's IndexedDB copy of progress.sqlite),
    and goes out once the page is opened again with the board back."""
    board = Board(ctx.board, ctx.site)
    page = None
    try:
        page = Page(board)
        page.open("?pilot=1")
        b = page.browser
        player = b.eval("Module.cfBoardPlayer()")
        check(len(player) == 43, f"the page has no board player ({b.eval('Module.cfBoardLog')})")
        b.wait_for("Module.cfBoardLog.some(l => l.startsWith('POST /v1/signin 200'))", 60, what="the sign-in")
        board.stop_serve()
        state = b.wait_for("Module.cfPilotState() !== 'working' && Module.cfPilotState()", 150, poll=1.0,
                           what="the pilot's run of level 1")
        check(state == "run-ended", f"level 1: the pilot {state}")
        points = logged_number(b.console, "Score after= ") - logged_number(b.console, "Score before= ")
        b.wait_for("Module.cfBoardLog.some(l => l.startsWith('POST /v1/runs 0'))", 30, what="a failed send of the run")
        page.wait_saved()
        check(page.progress().get("board_outbox rows") == 1, "the unsent run is not in the saved outbox")
        board.start_serve(f"127.0.0.1:{board.port}")
        page.open()  # the same browser profile, without the pilot

        def settled():
            entry = board.get(f"/v1/players/{player}")
            return entry if entry["alltime"]["score"] > 0 and entry["pending"] == 0 else None
        try:
            entry = wait_until(settled, CREDIT_SECONDS, "the kept report to be credited")
        except Failure as failure:
            raise Failure(f"{failure}; page: {b.eval('Module.cfBoardLog')}; verifier: {board.log('verify')}")
        check(entry["alltime"]["score"] == points,
              f"the board credited {entry['alltime']['score']} points for a run the page scored {points}")
        check(b.eval("Module.cfBoardPlayer()") == player, "the key changed across the reload")
        check(not b.exceptions, f"page errors: {b.exceptions[:2]}")
    finally:
        if page:
            page.close()
        board.close()


def test_a_page_served_without_a_board_sends_nothing(ctx):
    server = Server(ctx.site)
    page = Page(server)
    try:
        page.open()
        b = page.browser
        check(b.eval("Module.cfBoardLog") == ["no board at this origin"], f"sent: {b.eval('Module.cfBoardLog')}")
        check(b.eval("Module.cfBoardPlayer()") == "", "a player without a board")
        check(not b.exceptions, f"page errors: {b.exceptions[:2]}")
    finally:
        page.close()
        server.close()


TESTS = [test_a_page_served_without_a_board_sends_nothing,
         test_a_run_flown_in_the_page_is_credited_by_the_native_verifier,
         test_a_report_made_while_the_board_is_gone_waits_in_the_outbox_across_a_reload]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build/web/site"))
    parser.add_argument("--board", default=os.path.join(ROOT, "build/debug/colourflight-board"))
    parser.add_argument("-k", dest="only", default="")
    ctx = parser.parse_args()
    ctx.site = os.path.abspath(ctx.site)
    for needed, advice in ((os.path.join(ctx.site, "colourflight.wasm"), "run scripts/web.sh"),
                           (ctx.board, "build colourflight-board (cmake --build --preset debug)")):
        if not os.path.exists(needed):
            print(f"web board tests: {needed} is missing: {advice}", file=sys.stderr)
            return 2
    if not shutil.which("redis-server"):
        print("web board tests: redis-server is missing: run scripts/setup.sh", file=sys.stderr)
        return 2
    return run_each(TESTS, ctx)

if __name__ == "__main__":
    sys.exit(main())
