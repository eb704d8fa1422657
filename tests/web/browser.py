"""Headless Chromium (Debian's, WebGL2 through SwiftShader) driven over the DevTools
protocol, and a static server for build/web/site on 127.0.0.1.

Used by tests/web/web_tests.py and tests/web/web_figures.py; nothing is downloaded.
CF_WEB_CPU_SLOWDOWN=N slows every page's CPU N times (DevTools' CPU throttling), to
see the tests hold on a slow machine.
"""
import base64
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request


CHROMIUM_FLAGS = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--no-first-run", "--no-default-browser-check", "--disable-gpu-sandbox", "--no-sandbox",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
    "--disable-extensions", "--disable-sync", "--metrics-recording-only", "--mute-audio",
]


def cpu_slowdown():
    """CF_WEB_CPU_SLOWDOWN as a number (1: full speed)."""
    text = os.environ.get("CF_WEB_CPU_SLOWDOWN", "").strip()
    if not text:
        return 1.0
    try:
        value = float(text)
    except ValueError:
        value = 0.0
    if not 1.0 <= value <= 20.0:
        raise ValueError(f"CF_WEB_CPU_SLOWDOWN: {text!r} is not a number from 1 to 20")
    return value


class Server:
    """build/web/site on 127.0.0.1 at a free port, in a thread of this process."""

    def __init__(self, site):
        handler = functools.partial(_Handler, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.closed = False

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/{query}"

    def close(self):
        if self.closed:
            return
        self.closed = True
        self.httpd.shutdown()
        self.httpd.server_close()


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    # Names with a content hash ("colourflight.1a2b3c4d5e.wasm") never change content.
    HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")

    def send_head(self):
        """The build's brotli or gzip copy beside a file, when the browser takes it."""
        path = self.translate_path(self.path)
        offered = self.headers.get("Accept-Encoding", "")
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in offered and os.path.isfile(path + suffix) and not os.path.isdir(path):
                packed = open(path + suffix, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(os.fstat(packed.fileno()).st_size))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return packed
        return super().send_head()

    def end_headers(self):
        hashed = self.HASHED.search(self.path.split("?")[0])
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if hashed else "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


class PageGone(RuntimeError):
    """The document a command was sent to navigated or closed before it answered."""


class ScriptError(RuntimeError):
    """An expression threw in the page."""


# DevTools' words for a command whose document went away under it (a navigation
# committed, the page reloaded itself, the tab closed).
GONE_MESSAGES = ("Inspected target navigated or closed", "Execution context was destroyed",
                 "Cannot find context with specified id")


class Chromium:
    """One headless Chromium with its own profile folder; one page target.

    The driver follows the page's main frame from its events: a navigation is asked
    for (by the driver or by the page itself: a reload, "Play here", a new version's
    restart), it commits a new document, whose default execution context the
    expressions are evaluated in. `eval` waits out a navigation it knows of before it
    sends; `wait_for` takes an answer from a document on its way out, or an expression
    that lost its document, as "not yet" and asks the next document."""

    # How long a navigation may take before `eval` says the page never came back.
    NAVIGATION_SECONDS = 180

    def __init__(self, profile=None, timeout=60):
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise RuntimeError("chromium is not installed: run scripts/setup.sh --web")
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="cf-chromium-")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)  # a previous browser's on this profile
        self.proc = subprocess.Popen(
            [exe, *CHROMIUM_FLAGS, "--remote-debugging-port=0", f"--user-data-dir={self.profile}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            self._connect(port_file, timeout)
        except BaseException:
            self.proc.kill()  # a browser that never answered is not left behind
            self.proc.wait()
            raise

    def _connect(self, port_file, timeout):
        deadline = time.time() + timeout
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if self.proc.poll() is not None or time.time() > deadline:
                raise RuntimeError("chromium did not start: " + (self.proc.stderr.read() if self.proc.poll() else ""))
            time.sleep(0.1)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json"))
        page = next(t for t in targets if t["type"] == "page")
        self._attach(page["webSocketDebuggerUrl"], timeout)
        slowdown = cpu_slowdown()
        if slowdown > 1:
            self.call("Emulation.setCPUThrottlingRate", rate=slowdown)

    def _attach(self, socket_url, timeout):
        """Connects to one page target and starts following its main frame."""
        import websocket  # Debian's python3-websocket; only the browser needs it

        self.ws = websocket.create_connection(socket_url, timeout=timeout, suppress_origin=True)
        self.timeout = timeout
        self.next_id = 0
        self.console = []
        self.exceptions = []
        self.frame = None  # the main frame's id
        self.context = None  # the default execution context of its document, once it has one
        self.documents = 0  # documents committed in the main frame since the driver came
        self.leaving = False  # a navigation of the main frame is on its way
        self.call("Page.enable")
        self.frame = self.call("Page.getFrameTree")["frameTree"]["frame"]["id"]
        self.call("Runtime.enable")  # the contexts that are there already come as events

    def _handle_event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            args = params["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif method == "Runtime.exceptionThrown":
            self.exceptions.append(params["exceptionDetails"].get("text", "")
                                   + " " + str(params["exceptionDetails"].get("exception", {})
                                               .get("description", "")))
        elif method == "Runtime.executionContextCreated":
            aux = params["context"].get("auxData", {})
            if aux.get("isDefault") and aux.get("frameId") == self.frame:
                self.context = params["context"]["id"]
        elif method == "Runtime.executionContextDestroyed":
            if params.get("executionContextId") == self.context:
                self.context = None
        elif method == "Runtime.executionContextsCleared":
            self.context = None
        elif params.get("frameId", params.get("frame", {}).get("id")) != self.frame or self.frame is None:
            return
        elif method in ("Page.frameRequestedNavigation", "Page.frameScheduledNavigation"):
            self.leaving = True  # asked for by the page itself; the old document still answers meanwhile
        elif method == "Page.frameStartedNavigating":
            if "ameDocument" not in params.get("navigationType", ""):  # sameDocument, historySameDocument
                self.leaving = True
        elif method == "Page.frameNavigated":
            if not params["frame"].get("parentId"):
                self.documents += 1
                self.leaving = False
        elif method in ("Page.navigatedWithinDocument", "Page.frameStoppedLoading"):
            self.leaving = False  # the same document stays: a history step, a navigation that did not commit

    def _receive(self, timeout):
        """One message from the browser; its events are taken in. None when none came in time."""
        import websocket

        self.ws.settimeout(max(timeout, 0.01))
        try:
            message = json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None
        finally:
            self.ws.settimeout(self.timeout)
        if "id" not in message:
            self._handle_event(message)
        return message

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == ident:
                if "error" in message:
                    text = f"{method}: {message['error']}"
                    gone = any(words in str(message["error"].get("message", "")) for words in GONE_MESSAGES)
                    raise PageGone(text) if gone else RuntimeError(text)
                return message.get("result", {})
            if "id" not in message:
                self._handle_event(message)

    def settle(self, timeout=None, what="the page's navigation to end"):
        """Until no navigation of the main frame is on its way and its document has its
        execution context; TimeoutError when the page does not come back in `timeout` s."""
        deadline = time.time() + (self.NAVIGATION_SECONDS if timeout is None else timeout)
        while self.leaving or self.context is None:
            left = deadline - time.time()
            if left <= 0:
                raise TimeoutError(f"waited for {what}: the page did not come back "
                                   f"({'a navigation is on its way' if self.leaving else 'no document to run in'})")
            self._receive(min(left, 1.0))

    def eval(self, expression):
        """The value of `expression` in the page's document, once a navigation the driver
        knows of has ended; PageGone when the document goes away before it answers."""
        self.settle()
        return self._evaluate(expression)

    def _evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True,
                           contextId=self.context)
        if "exceptionDetails" in result:
            raise ScriptError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def back(self):
        """The browser's Back: one step back in the page's history (a document of its
        own or a state the page pushed); the page handles it in its own time."""
        history = self.call("Page.getNavigationHistory")
        if history["currentIndex"] == 0:
            raise RuntimeError("Back: the page has no history before this entry")
        self.call("Page.navigateToHistoryEntry", entryId=history["entries"][history["currentIndex"] - 1]["id"])

    def poll(self, expression, timeout=None, what="the page's navigation to end"):
        """`expression` once in the current document for a wait: None when it threw
        (the page is still starting), when its document went away before it answered,
        or when the answer came from a document on its way out. A page that does not
        come back within `timeout` s still fails."""
        self.settle(timeout, what)
        documents = self.documents
        try:
            value = self._evaluate(expression)
        except (PageGone, ScriptError):
            return None
        if self.leaving or self.documents != documents:
            return None  # the answer of the document before: asked again in the next
        return value

    def phone(self, width, height, scale=1.0):
        """A phone's viewport: touch, mobile layout, the given CSS size and pixel ratio."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True, screenOrientation={"type": "landscapePrimary" if width > height else
                                                  "portraitPrimary", "angle": 90 if width > height else 0})
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def open(self, url):
        """Navigates the page to `url`; returns once the new document is there to evaluate in."""
        self.settle()
        documents = self.documents
        answer = self.call("Page.navigate", url=url)
        if answer.get("errorText"):
            raise RuntimeError(f"opening {url}: {answer['errorText']}")
        self._wait_document(documents, f"{url} to open")

    def reload(self):
        """Reloads the page; returns once the new document is there to evaluate in."""
        self.settle()
        documents = self.documents
        self.call("Page.reload", ignoreCache=False)
        self._wait_document(documents, "the reload")

    def _wait_document(self, documents, what):
        deadline = time.time() + self.NAVIGATION_SECONDS
        while self.documents == documents:
            left = deadline - time.time()
            if left <= 0:
                raise TimeoutError(f"waited {self.NAVIGATION_SECONDS} s for {what}: no new document")
            self._receive(min(left, 1.0))
        self.settle(max(deadline - time.time(), 0), what)

    def wait_for(self, expression, timeout, poll=0.25, what=None):
        """The value of `expression` once it holds, in whichever document the page has
        then; TimeoutError after `timeout` s (a page that never comes back included)."""
        deadline = time.time() + timeout
        while True:
            value = self.poll(expression, max(deadline - time.time(), 0), what or expression)
            if value:
                return value
            if time.time() > deadline:
                raise TimeoutError(f"waited {timeout} s for {what or expression}")
            time.sleep(poll)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.ws.close()
        finally:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
            if self.own_profile:
                shutil.rmtree(self.profile, ignore_errors=True)
