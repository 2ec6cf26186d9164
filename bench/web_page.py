#!/usr/bin/python3
"""The web page's download size and its time to the first frame in headless Chromium.

  bench/web_page.py [PAGE_DIR] [--runs N]        (default: build-web/page, 5 runs)

Size: every file the service worker caches (the wasm, the JavaScript, the packed data, the page,
icons), raw and gzipped at level 9 as a server would send them; the total is what a first visit
downloads.
Time to the first frame: from the start of the navigation to the first animation frame after the
game reports a drawn frame (window.voxtangle.frame >= 1), in a fresh browser profile each run
(first visit: the files come over the loopback network) and again on a reload in the same browser
(the service worker answers from its cache). Chromium draws with SwiftShader on the CPU, so the
figures are an upper bound for a phone's GPU, not a phone's time.
"""

import argparse
import gzip
import json
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import devtools  # noqa: E402

# Records, on every new document, when the game first reports a drawn frame.
FIRST_FRAME_PROBE = """
(function watch() {
  const s = window.voxtangle;
  if (s && s.frame >= 1) { window.__vtFirstFrameMs = performance.now(); return; }
  requestAnimationFrame(watch);
})();
"""


def cached_files(page):
    with open(os.path.join(page, "service_worker.js")) as f:
        text = f.read()
    listed = json.loads(text[text.index("const FILES = ") + 14: text.index(";", text.index("const FILES"))])
    return [f for f in listed if f != "./"] + ["service_worker.js"]


def sizes(page):
    rows = []
    for rel in cached_files(page):
        with open(os.path.join(page, rel), "rb") as f:
            data = f.read()
        rows.append((rel, len(data), len(gzip.compress(data, 9))))
    return rows


def first_frame(browser, url, reload=False):
    if reload:
        browser.reload(timeout=120)
    else:
        browser.navigate(url, timeout=120)
    return browser.wait_for("window.__vtFirstFrameMs", timeout=120)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page", nargs="?", default=os.path.join(HERE, "..", "build-web", "page"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.page, "service_worker.js")):
        sys.exit("no built page in %s (make web)" % args.page)

    rows = sizes(args.page)
    print("%-40s %12s %12s" % ("file", "bytes", "gzip -9"))
    for rel, raw, packed in sorted(rows, key=lambda r: -r[1]):
        print("%-40s %12d %12d" % (rel, raw, packed))
    print("%-40s %12d %12d" % ("total", sum(r[1] for r in rows), sum(r[2] for r in rows)))

    cold, warm = [], []
    with devtools.PageServer(args.page) as server:
        for _ in range(args.runs):
            with devtools.Browser(width=360, height=640, scale=1.5) as browser:
                browser.send("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME_PROBE)
                cold.append(first_frame(browser, server.url))
                browser.wait_for("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)")
                warm.append(first_frame(browser, server.url, reload=True))
    for name, times in (("first visit", cold), ("reload (service worker)", warm)):
        print("time to the first frame, %s: median %.0f ms (min %.0f, max %.0f, %d runs)"
              % (name, statistics.median(times), min(times), max(times), len(times)))


if __name__ == "__main__":
    main()
