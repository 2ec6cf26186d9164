#!/usr/bin/python3
"""The web page on a phone-sized screen in headless Chromium: what it downloads, how soon it draws,
what it costs at rest, and how fast it draws while a piece is dragged.

  bench/web_page.py [PAGE_DIR] [--runs N] [--levels BIN] [--skip-drag] [--lighthouse CLI]
      (default: build-web/page, 5 runs, BIN: build/bin/voxtangle-levels)

Size: every file the service worker caches, raw and gzipped at level 9.
First visit: the page served by tools/serve-web's own handler (its compression and cache headers)
in a fresh profile, 390 x 844 CSS pixels at 3 device pixels each, with touch; once the game drew
and its service worker has taken every file, the bytes the server sent (headers and bodies), its
answers, and the files it sent whole more than once.
Time to the first frame: from the start of the navigation to the first animation frame after the
game reports a drawn frame (window.voxtangle.frame >= 1), first visit and reload (the service
worker answers from its cache), in a fresh profile each run.
At rest: a start screen left alone for 5 s after it settled (3 s after the first frame), before
and after a tap (which starts the sound): the game frames stepped, the WebGL draw calls, the
processor time of all the browser's processes, and the audio context's state at the end.
The start with a slower processor: the page at 412 x 823 CSS pixels at 1.75x (Lighthouse's phone)
with DevTools' 4 times processor slowdown, from the navigation to 3 s after the first frame: the
main thread's tasks over 50 ms (long task timing), the longest, and their time beyond 50 ms each.
Dragging: level 0's first piece moved to and fro for 4 s on a 360 x 640 screen at 1, 2 and 3
device pixels (the moves come from `voxtangle-levels solve`): the animation frames a second and
the 95th percentile of their intervals.
Lighthouse, with --lighthouse (its command line from npm, which no Debian package has:
`npm install --prefix build-web/lighthouse lighthouse@12`, then
--lighthouse build-web/lighthouse/node_modules/.bin/lighthouse): its mobile defaults (a mid-range
phone, slow 4G and a 4 times slower processor, simulated) against tools/serve-web, with the same
Chromium; the four scores, the main metrics and the audits that fall short.
Chromium draws with SwiftShader on the CPU, so times and frame rates are an upper bound for a
phone's GPU, not a phone's figures.
"""

import argparse
import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import devtools  # noqa: E402

# On every new document: when the game first reports a drawn frame, the WebGL draw calls, the
# animation frames' times, and the audio contexts the page makes.
PROBE = """
(function () {
  window.__vtDraws = 0;
  window.__vtFrames = [];
  window.__vtAudio = [];
  const proto = window.WebGL2RenderingContext && WebGL2RenderingContext.prototype;
  if (proto) for (const name of ["drawArrays", "drawElements", "drawArraysInstanced",
                                 "drawElementsInstanced", "drawRangeElements"]) {
    const original = proto[name];
    if (original) proto[name] = function () { window.__vtDraws++; return original.apply(this, arguments); };
  }
  const Context = window.AudioContext;
  if (Context) window.AudioContext = class extends Context {
    constructor(...args) { super(...args); window.__vtAudio.push(this); }
  };
  window.__vtLongTasks = [];
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__vtLongTasks.push([e.startTime, e.duration]);
    }).observe({ type: "longtask", buffered: true });
  } catch (e) { /* no long task timing */ }
  (function watch(t) {
    const s = window.voxtangle;
    if (s && s.frame >= 1 && !window.__vtFirstFrameMs) window.__vtFirstFrameMs = performance.now();
    if (t !== undefined) window.__vtFrames.push(t);
    if (window.__vtFrames.length > 2000) window.__vtFrames.splice(0, 1000);
    requestAnimationFrame(watch);
  })();
})();
"""
READY = "(window.voxtangle && window.voxtangle.ready && window.voxtangle.frame > 0)"
SW_READY = "navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)"
PLAY_BUTTON = (270, 750)  # of the 540 x 960 start screen


def cached_files(page):
    with open(os.path.join(page, "service_worker.js")) as f:
        text = f.read()
    start = text.index("const FILES = ") + 14
    listed = json.loads(text[start: text.index(";", start)])
    if isinstance(listed, dict):
        listed = list(listed)
    return [f for f in listed if f != "./"] + ["service_worker.js"]


def sizes(page):
    rows = []
    for rel in cached_files(page):
        with open(os.path.join(page, rel), "rb") as f:
            data = f.read()
        rows.append((rel, len(data), len(gzip.compress(data, 9))))
    return rows


def browser(width=390, height=844, scale=3.0):
    b = devtools.Browser(width=width, height=height, scale=scale)
    b.send("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
    return b


def first_visit(page):
    with devtools.PageServer(page, serve_web=True) as server, browser() as b:
        b.navigate(server.url, timeout=120)
        b.wait_for(READY, timeout=120)
        first = b.evaluate("window.__vtFirstFrameMs")
        b.wait_for(SW_READY, timeout=120)
        b.pump(3)  # the worker's install has ended: whatever it fetches is in
        served = list(server.served)
    counts = {}  # whole files sent (a 304 sends none)
    for answer in served:
        if answer["status"] == 200:
            counts[answer["path"]] = counts.get(answer["path"], 0) + 1
    return first, served, {path: n for path, n in counts.items() if n > 1}


def timed_visits(page, runs):
    cold, warm = [], []
    with devtools.PageServer(page, serve_web=True) as server:
        for _ in range(runs):
            with browser(360, 640, 1.5) as b:
                b.navigate(server.url, timeout=120)
                cold.append(b.wait_for("window.__vtFirstFrameMs", timeout=120))
                b.wait_for(SW_READY, timeout=120)
                b.reload(timeout=120)
                warm.append(b.wait_for("window.__vtFirstFrameMs", timeout=120))
    return cold, warm


def slowed_start(page, runs):
    """The page's main-thread tasks over 50 ms from the navigation to 3 s after the game's first frame,
    with the processor 4 times slower (DevTools' throttling, as Lighthouse's mobile defaults assume):
    per run, how many, the longest, and their time beyond 50 ms each (the total blocking time)."""
    out = []
    with devtools.PageServer(page, serve_web=True) as server:
        for _ in range(runs):
            with browser(412, 823, 1.75) as b:
                b.send("Emulation.setCPUThrottlingRate", rate=4)
                b.navigate(server.url, timeout=120)
                first = b.wait_for("window.__vtFirstFrameMs", timeout=120)
                b.pump(3)
                tasks = [d for start, d in b.evaluate("window.__vtLongTasks") if start < first + 3000]
                out.append((len(tasks), max(tasks, default=0), sum(d - 50 for d in tasks)))
    return out


def rest_window(b, seconds=5.0):
    before = b.evaluate("[window.voxtangle.frame, window.__vtDraws]")
    cpu = b.cpu_seconds()
    b.pump(seconds)
    after = b.evaluate("[window.voxtangle.frame, window.__vtDraws, "
                       "window.__vtAudio.map((c) => c.state).join(',') || 'none']")
    return {"frames": after[0] - before[0], "draws": after[1] - before[1],
            "cpu": b.cpu_seconds() - cpu, "audio": after[2]}


def at_rest(page):
    with devtools.PageServer(page, serve_web=True) as server, browser() as b:
        b.navigate(server.url, timeout=120)
        b.wait_for(READY, timeout=120)
        b.pump(3)
        still = rest_window(b)
        b.tap(20, 420)  # no button there: only the sound starts
        b.pump(3)
        tapped = rest_window(b)
    return still, tapped


def dragging(page, levels, scale):
    w, h = 360, 640
    screen = (round(w * scale), round(h * scale))
    move = subprocess.run([levels, "solve", "0", "--pixels", "--screen", "%dx%d" % screen],
                          capture_output=True, text=True, check=True).stdout.split("\n")[0].split()
    with devtools.PageServer(page, serve_web=True) as server, browser(w, h, scale) as b:
        b.navigate(server.url, timeout=120)
        b.wait_for(READY, timeout=120)
        b.pump(2)
        css = lambda x, y: (x * w / screen[0], y * h / screen[1])  # noqa: E731
        b.tap(*css(PLAY_BUTTON[0] * screen[0] / 540, PLAY_BUTTON[1] * screen[1] / 960))
        b.pump(3)
        (x0, y0), (x1, y1) = css(int(move[1]), int(move[2])), css(int(move[4]), int(move[5]))
        b.touch("start", x0, y0)
        b.pump(0.3)
        b.evaluate("window.__vtFrames = []")
        steps = 0
        end = time.monotonic() + 4
        while time.monotonic() < end:
            k = (steps % 40) / 20.0
            k = k if k <= 1 else 2 - k
            b.touch("move", x0 + (x1 - x0) * k, y0 + (y1 - y0) * k)
            b.pump(1 / 60)
            steps += 1
        times = b.evaluate("window.__vtFrames")
        b.touch("end", x0, y0)
    gaps = sorted(t1 - t0 for t0, t1 in zip(times, times[1:]))
    fps = 1000.0 * (len(times) - 1) / (times[-1] - times[0])
    return fps, gaps[int(0.95 * (len(gaps) - 1))]


def lighthouse(page, cli):
    serve = subprocess.Popen([os.path.join(HERE, "..", "tools", "serve-web"), page, "0"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        url = "http://127.0.0.1:%s/" % serve.stdout.readline().rsplit(":", 1)[1].split("/")[0]
        flags = " ".join(["--headless=new", *devtools.GL_FLAGS, "--no-first-run", "--disable-background-networking",
                          "--disable-component-update", "--disable-sync"]
                         + (["--no-sandbox"] if os.geteuid() == 0 else []))
        with tempfile.TemporaryDirectory() as out:
            report = os.path.join(out, "report.json")
            subprocess.run([cli, url, "--quiet", "--output=json", "--output-path=" + report,
                            "--chrome-flags=" + flags], check=True,
                           env={**os.environ, "CHROME_PATH": devtools.CHROMIUM})
            with open(report) as f:
                result = json.load(f)
    finally:
        serve.terminate()
        serve.wait()
    audits = result["audits"]
    print("lighthouse %s: %s" % (result["lighthouseVersion"], ", ".join(
        "%s %d" % (c["title"], round(100 * c["score"])) for c in result["categories"].values())))
    print("  " + ", ".join("%s %s" % (audits[a]["title"], audits[a]["displayValue"]) for a in (
        "first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "speed-index",
        "cumulative-layout-shift", "interactive")))
    for name, audit in audits.items():
        if audit.get("score") is not None and audit["score"] < 0.9 and audit.get("scoreDisplayMode") in ("binary", "numeric", "metricSavings"):
            print("  short: %s (%s) %s" % (name, audit["score"], audit.get("displayValue", "")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page", nargs="?", default=os.path.join(HERE, "..", "build-web", "page"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--levels", default=os.path.join(HERE, "..", "build", "bin", "voxtangle-levels"))
    parser.add_argument("--skip-drag", action="store_true")
    parser.add_argument("--lighthouse", metavar="CLI", help="Lighthouse's command line, to run it too")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.page, "service_worker.js")):
        sys.exit("no built page in %s (make web)" % args.page)

    rows = sizes(args.page)
    print("%-40s %12s %12s" % ("file", "bytes", "gzip -9"))
    for rel, raw, packed in sorted(rows, key=lambda r: -r[1]):
        print("%-40s %12d %12d" % (rel, raw, packed))
    print("%-40s %12d %12d" % ("total", sum(r[1] for r in rows), sum(r[2] for r in rows)))

    first, served, twice = first_visit(args.page)
    print("first visit at 390x844 (3x): first frame at %.0f ms; %d bytes sent in %d answers "
          "(%d compressed); sent whole more than once: %s"
          % (first, sum(a["bytes"] for a in served), len(served),
             sum(1 for a in served if a["encoding"]), twice or "none"))

    cold, warm = timed_visits(args.page, args.runs)
    for name, times in (("first visit", cold), ("reload (service worker)", warm)):
        print("time to the first frame at 360x640 (1.5x), %s: median %.0f ms (min %.0f, max %.0f, %d runs)"
              % (name, statistics.median(times), min(times), max(times), len(times)))

    slowed = slowed_start(args.page, args.runs)
    print("the start with a 4 times slower processor (412x823 at 1.75x), tasks over 50 ms: %s"
          % "; ".join("%d, longest %.0f ms, %.0f ms beyond 50 ms" % r for r in slowed))

    still, tapped = at_rest(args.page)
    for name, r in (("still start screen", still), ("after a tap (sound on)", tapped)):
        print("at rest, %s, 5 s: %d game frames, %d draw calls, %.2f CPU seconds, audio %s"
              % (name, r["frames"], r["draws"], r["cpu"], r["audio"]))

    if not args.skip_drag:
        if not os.access(args.levels, os.X_OK):
            sys.exit("no %s for the dragging figures (make build, or --skip-drag)" % args.levels)
        for scale in (3, 2, 1):
            fps, p95 = dragging(args.page, args.levels, scale)
            print("dragging at 360x640 (%dx): %.1f frames a second, p95 interval %.1f ms" % (scale, fps, p95))
    if args.lighthouse:
        lighthouse(args.page, args.lighthouse)


if __name__ == "__main__":
    main()
