"""Headless Chromium driven over the DevTools protocol, and a small HTTP server for the page.

The browser tests and the web benchmarks share this: a browser started on a profile of its own (a
temporary folder, so no earlier visit or installed service worker leaks in), one page attached through
a flattened session, and the few protocol calls the tests use (navigation, script evaluation, touch
and mouse events, screenshots, network conditions). Nothing here knows the game.
"""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import socket
import subprocess
import tempfile
import threading
import time

import websocket

CHROMIUM = os.environ.get("VT_CHROMIUM", "/usr/bin/chromium")
# WebGL2 without a GPU or a display: ANGLE over SwiftShader, which newer Chromium gates behind the
# second switch.
GL_FLAGS = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]


class DevToolsError(RuntimeError):
    pass


class Browser:
    """One headless Chromium with one page. Use as a context manager: the process and its profile
    are gone afterwards, also when a test fails half-way."""

    def __init__(self, width=390, height=844, scale=2.0, mobile=True, timeout=30.0):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="vt-chromium-")
        args = [CHROMIUM, "--headless=new", *GL_FLAGS, "--remote-debugging-port=0",
                "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--mute-audio",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses its sandbox to root
        self.stderr_path = os.path.join(self.profile, "chromium.log")
        self._stderr = open(self.stderr_path, "w+b")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=self._stderr,
                                        start_new_session=True)
        self._next_id = 0
        self._events = []
        self.console = []  # (level, text) of the page's console, in order
        self.exceptions = []  # uncaught exceptions' descriptions
        try:
            self._ws = websocket.create_connection(self._browser_url(), timeout=timeout,
                                                   suppress_origin=True)
            self.session = self._attach_page()
            self.send("Page.enable")
            self.send("Runtime.enable")
            self.send("Network.enable")
            self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                      deviceScaleFactor=scale, mobile=mobile)
            self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        except Exception:
            self.close()
            raise

    def _browser_url(self):
        deadline = time.monotonic() + self.timeout
        while time.monotonic() < deadline:
            self._stderr.seek(0)
            found = re.search(rb"DevTools listening on (ws://\S+)", self._stderr.read())
            if found:
                return found.group(1).decode()
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        raise DevToolsError("chromium did not start:\n" + self.log_tail())

    def _attach_page(self):
        targets = self.send("Target.getTargets", session=None)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        return self.send("Target.attachToTarget", session=None, targetId=page["targetId"],
                         flatten=True)["sessionId"]

    def cpu_seconds(self):
        """The processor time, user and system, that the browser's processes (its session: the
        renderer, the GPU process, the utilities) have used so far."""
        ticks = os.sysconf("SC_CLK_TCK")
        total = 0
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/stat" % pid) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[3]) == self.process.pid:  # fields[3]: the session id
                total += int(fields[11]) + int(fields[12])
        return total / ticks

    def log_tail(self, lines=30):
        self._stderr.seek(0)
        return "\n".join(self._stderr.read().decode(errors="replace").splitlines()[-lines:])

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        ws = getattr(self, "_ws", None)
        if ws is not None:
            try:
                ws.close()
            except Exception:
                pass
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, 15)
                self.process.wait(timeout=10)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                os.killpg(self.process.pid, 9)
                self.process.wait()
        self._stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    # --- the protocol ---------------------------------------------------------------------------

    def _receive(self, deadline):
        self._ws.settimeout(max(0.01, deadline - time.monotonic()))
        try:
            message = json.loads(self._ws.recv())
        except websocket.WebSocketTimeoutException:
            return None
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in args)
            self.console.append((message["params"]["type"], text))
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description", details["text"]))
        if method is not None:
            self._events.append(message)
        return message

    def send(self, method, session="page", timeout=None, **params):
        """Calls a protocol method and returns its result; a protocol error raises."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session is not None:
            message["sessionId"] = self.session if session == "page" else session
        self._ws.send(json.dumps(message))
        deadline = time.monotonic() + (timeout or self.timeout)
        while time.monotonic() < deadline:
            reply = self._receive(deadline)
            if reply is not None and reply.get("id") == self._next_id:
                if "error" in reply:
                    raise DevToolsError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
        raise DevToolsError("%s: no answer in time" % method)

    def wait_event(self, method, timeout=None, where=lambda params: True):
        """The first event of that kind (already received or arriving) whose parameters pass."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            for i, event in enumerate(self._events):
                if event["method"] == method and where(event.get("params", {})):
                    del self._events[: i + 1]
                    return event.get("params", {})
            if time.monotonic() >= deadline:
                raise DevToolsError("no %s event in time" % method)
            self._receive(deadline)

    def pump(self, seconds):
        """Lets events arrive for a while (the page runs on meanwhile in any case)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self._receive(deadline)

    # --- the page -------------------------------------------------------------------------------

    def evaluate(self, expression, timeout=None, gesture=False):
        """The value of a JavaScript expression in the page (promises awaited); a thrown error raises.
        The evaluation is no user gesture unless asked: a page that has had one may start audio from
        then on, which would hide whether the page's own input handling unlocks it."""
        result = self.send("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True, timeout=timeout, userGesture=gesture)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise DevToolsError("script failed: %s" % details.get("exception", {}).get(
                "description", details.get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=None, interval=0.05):
        """Polls an expression until it is truthy; returns its value."""
        deadline = time.monotonic() + (timeout or self.timeout)
        last = None
        while time.monotonic() < deadline:
            try:
                last = self.evaluate(expression)
            except DevToolsError as error:  # the page may be between documents
                last = error
            if last and not isinstance(last, DevToolsError):
                return last
            self.pump(interval)
        raise DevToolsError("waited in vain for %s (last: %r)" % (expression, last))

    def navigate(self, url, timeout=None):
        """Opens a URL and waits until its load event; a failed navigation raises."""
        self._events.clear()
        result = self.send("Page.navigate", url=url)
        if result.get("errorText"):
            raise DevToolsError("navigation to %s failed: %s" % (url, result["errorText"]))
        self.wait_event("Page.loadEventFired", timeout)

    def reload(self, timeout=None):
        self._events.clear()
        self.send("Page.reload", ignoreCache=False)
        self.wait_event("Page.loadEventFired", timeout)

    def set_offline(self, offline):
        """Cuts the page (and what it asks for) off the network, or joins it again."""
        self.send("Network.emulateNetworkConditions", offline=offline, latency=0,
                  downloadThroughput=-1, uploadThroughput=-1)

    def screenshot(self, path=None):
        """The page as PNG bytes (also written to path when given)."""
        data = base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])
        if path:
            with open(path, "wb") as out:
                out.write(data)
        return data

    def touch(self, kind, x, y):
        """One finger: kind is start, move or end; x, y in CSS pixels of the viewport."""
        points = [] if kind == "end" else [{"x": x, "y": y, "id": 0, "radiusX": 1, "radiusY": 1}]
        self.send("Input.dispatchTouchEvent", type="touch" + kind.capitalize(), touchPoints=points)

    def touches(self, kind, points):
        """Several fingers at once: kind is start, move, end or cancel; points is a list of
        (id, x, y). For start and move: every finger on the screen after the event (the browser
        sends one pointer event per finger that came or moved). For end: the fingers that lift,
        none for all of them (a move leaving a finger out does not lift it)."""
        self.send("Input.dispatchTouchEvent", type="touch" + kind.capitalize(),
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 1, "radiusY": 1}
                               for i, x, y in points])

    def drag(self, points, step_seconds=1 / 30):
        """A one-finger drag through the given points (CSS pixels), one move per step."""
        (x, y), rest = points[0], points[1:]
        self.touch("start", x, y)
        for x, y in rest:
            self.pump(step_seconds)
            self.touch("move", x, y)
        self.pump(step_seconds)
        self.touch("end", x, y)

    def tap(self, x, y, hold_seconds=0.1):
        self.drag([(x, y), (x, y)], hold_seconds)

    def mouse(self, kind, x, y, buttons=1):
        """kind: mousePressed, mouseMoved or mouseReleased; a move with buttons 0 is a hover."""
        held = 0 if kind == "mouseReleased" else buttons
        self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y,
                  button="left" if kind != "mouseMoved" or held else "none", buttons=held,
                  clickCount=0 if kind == "mouseMoved" else 1)


# --- a local HTTP server -----------------------------------------------------------------------

def serve_web_handler():
    """The request handler of tools/serve-web (make serve-web), so a test sees what a player gets."""
    import importlib.machinery
    import importlib.util
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "serve-web")
    loader = importlib.machinery.SourceFileLoader("vt_serve_web", path)
    spec = importlib.util.spec_from_loader("vt_serve_web", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module.Handler


class _CountingWriter:
    def __init__(self, raw, counter):
        self._raw, self._counter = raw, counter

    def write(self, data):
        self._counter[0] += len(data)
        return self._raw.write(data)

    def __getattr__(self, name):
        return getattr(self._raw, name)


def _recording(base):
    """A handler that keeps every answer: path, status, bytes sent (headers and body) and the
    body's Content-Encoding."""

    class Recording(base):
        def setup(self):
            super().setup()
            self._sent = [0]
            self.wfile = _CountingWriter(self.wfile, self._sent)

        def handle_one_request(self):
            self._sent[0] = 0
            self._status, self._encoding = None, None
            super().handle_one_request()
            if self._status is not None:
                self.server.served.append({"path": self.path, "status": self._status,
                                           "bytes": self._sent[0], "encoding": self._encoding})

        def send_response(self, code, message=None):
            self._status = code
            super().send_response(code, message)

        def send_header(self, keyword, value):
            if keyword.lower() == "content-encoding":
                self._encoding = value
            super().send_header(keyword, value)

        def log_message(self, fmt, *args):
            self.server.requests.append(self.path)

    return Recording


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def end_headers(self):
        # Nothing may come from the browser's HTTP cache: what a test sees offline came from the
        # service worker's cache or nowhere.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class PageServer:
    """Serves a folder on 127.0.0.1 at a free port (or the one given), on a thread, until stopped.
    Every request's path is kept in `requests`, every answer in `served` (path, status, bytes sent,
    encoding). With serve_web the answers are those of tools/serve-web (compressed, kept by the
    browser's HTTP cache until revalidated); otherwise nothing may be kept. A stopped server
    refuses connections: the port is closed."""

    def __init__(self, folder, port=0, serve_web=False):
        handler = functools.partial(_recording(serve_web_handler() if serve_web else _QuietHandler),
                                    directory=folder)
        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self._httpd.requests = []
        self._httpd.served = []
        self.port = self._httpd.server_address[1]
        self.url = "http://127.0.0.1:%d/" % self.port
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    @property
    def requests(self):
        return self._httpd.requests

    @property
    def served(self):
        return self._httpd.served

    def stop(self):
        if self._thread is not None:
            self._httpd.shutdown()
            self._httpd.server_close()
            self._thread.join()
            self._thread = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]
