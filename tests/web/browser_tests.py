#!/usr/bin/env python3
"""The tests' browser driver (tests/web/browser.py) across navigations, in real
headless Chromium, on a small site of its own on 127.0.0.1.

  tests/web/browser_tests.py [-k NAME]

A page that reloads itself is waited for in its next document, never answered by the
one on its way out; a page that never comes back, and a condition that never holds,
still fail. Ends with "N passed, N failed", as tests/web/web_tests.py.
"""
import argparse
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Chromium, PageGone, ScriptError, Server, _Handler  # noqa: E402
from web_tests import check, run_each  # noqa: E402

# Each document counts itself in the tab's session; the first is "ready" and asks for
# a reload in the same task, so a poll between the two sees a ready page on its way out.
RELOADING_PAGE = """<!doctype html><script>
window.documentNumber = Number(sessionStorage.getItem('documents') || 0) + 1;
sessionStorage.setItem('documents', window.documentNumber);
window.ready = true;
if (window.documentNumber === 1 && location.search === '?reload') location.reload();
</script>"""


class HeldServer(Server):
    """The small site; while `held` is clear, every request waits (a navigation has
    asked and the old document still answers)."""

    def __init__(self, site):  # noqa: super().__init__ would serve with the plain handler
        self.held = threading.Event()
        self.held.set()
        held = self.held

        class Handler(_Handler):
            def send_head(self):
                held.wait(120)
                return super().send_head()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=site))
        self.httpd.daemon_threads = True
        self.httpd.handle_error = lambda request, address: None  # a held answer to a browser already gone
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.closed = False

    def close(self):
        self.held.set()
        super().close()


def with_site(test):
    """Runs `test(browser, server)` on a fresh browser and the small site."""
    @functools.wraps(test)
    def run(ctx):
        site = tempfile.mkdtemp(prefix="cf-web-driver-")
        open(os.path.join(site, "index.html"), "w").write(RELOADING_PAGE)
        open(os.path.join(site, "favicon.ico"), "wb").close()
        server = HeldServer(site)
        browser = Chromium()
        try:
            test(browser, server)
        finally:
            browser.close()
            server.close()
            shutil.rmtree(site, ignore_errors=True)
    return run


@with_site
def test_a_wait_across_a_reload_the_page_asks_for_ends_in_the_next_document(browser, server):
    browser.open(server.url())
    check(browser.eval("window.documentNumber") == 1, "the first document is not the first")
    # The reload is held at the server: the first document, ready, stays until it is let go.
    server.held.clear()
    browser.eval("location.href = '?reload', true")
    releaser = threading.Timer(1.0, server.held.set)  # only widens the race; the result does not depend on it
    releaser.start()
    try:
        number = browser.wait_for("window.ready && window.documentNumber", 60, poll=0.05, what="the next document")
    finally:
        releaser.cancel()
        server.held.set()
    check(number == 2, f"the wait was answered by document {number}, which was on its way out")
    check(browser.documents >= 2, f"the driver counted {browser.documents} documents")


@with_site
def test_a_page_that_never_comes_back_fails_the_wait(browser, server):
    browser.open(server.url())
    server.held.clear()  # the navigation asks and never gets an answer
    browser.eval("location.href = '?reload', true")
    try:
        browser.wait_for("window.documentNumber > 1", 3, poll=0.1, what="a document that never comes")
    except TimeoutError as error:
        check("a document that never comes" in str(error), f"the failure does not say what was waited for: {error}")
    else:
        raise AssertionError("a wait for a page that never came back passed")


@with_site
def test_real_errors_stay_errors(browser, server):
    """A condition that never holds, an expression that throws and a bad command fail;
    only a document that went away is the driver's to wait out."""
    browser.open(server.url())
    failures = []
    for name, act, kind in (
            ("a condition that never holds", lambda: browser.wait_for("window.documentNumber === 5", 1), TimeoutError),
            ("a throw", lambda: browser.eval("notDefinedAnywhere.value"), ScriptError),
            ("a bad command", lambda: browser.call("Page.navigate"), RuntimeError),
            ("a context that is gone", lambda: browser.call("Runtime.evaluate", expression="1", contextId=987654),
             PageGone)):
        try:
            act()
            failures.append(f"{name} passed")
        except Exception as error:  # noqa: BLE001 - which failure it is, is the test
            if not isinstance(error, kind) or (kind is RuntimeError and isinstance(error, PageGone)):
                failures.append(f"{name}: {type(error).__name__}: {error}")
    check(not failures, "; ".join(failures))
    check(browser.wait_for("window.documentNumber === 1", 10) and browser.eval("window.ready"),
          "the page does not answer after the errors")


TESTS = [test_a_wait_across_a_reload_the_page_asks_for_ends_in_the_next_document,
         test_a_page_that_never_comes_back_fails_the_wait, test_real_errors_stay_errors]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-k", dest="only", default="")
    return run_each(TESTS, parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
