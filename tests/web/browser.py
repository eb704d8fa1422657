"""Headless Chromium (Debian's, WebGL2 through SwiftShader) driven over the DevTools
protocol, and a static server for build/web/site on 127.0.0.1.

Used by tests/web/web_tests.py and tests/web/web_figures.py; nothing is downloaded.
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


class Chromium:
    """One headless Chromium with its own profile folder; one page target."""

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
        import websocket  # Debian's python3-websocket; only the browser needs it

        deadline = time.time() + timeout
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if self.proc.poll() is not None or time.time() > deadline:
                raise RuntimeError("chromium did not start: " + (self.proc.stderr.read() if self.proc.poll() else ""))
            time.sleep(0.1)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json"))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=timeout, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.exceptions = []
        self.call("Page.enable")
        self.call("Runtime.enable")

    def _handle_event(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif method == "Runtime.exceptionThrown":
            self.exceptions.append(message["params"]["exceptionDetails"].get("text", "")
                                   + " " + str(message["params"]["exceptionDetails"].get("exception", {})
                                               .get("description", "")))

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._handle_event(message)

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def phone(self, width, height, scale=1.0):
        """A phone's viewport: touch, mobile layout, the given CSS size and pixel ratio."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True, screenOrientation={"type": "landscapePrimary" if width > height else
                                                  "portraitPrimary", "angle": 90 if width > height else 0})
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def open(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=False)

    def wait_for(self, expression, timeout, poll=0.25, what=None):
        deadline = time.time() + timeout
        while True:
            try:
                value = self.eval(expression)
            except RuntimeError:
                value = None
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
