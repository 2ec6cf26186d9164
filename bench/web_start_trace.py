#!/usr/bin/python3
"""The page's main-thread tasks during its start, from a DevTools trace: which step of the start each
long one belongs to, and how much of it the browser spent compiling WebAssembly on first calls.

  bench/web_start_trace.py [PAGE_DIR] [--over MS] [--scale S]
      (default: build-web/page, tasks over 10 ms, 1.75 device pixels per CSS pixel)

The page is served by tools/serve-web's own handler to headless Chromium at 412 x 823 CSS pixels
(Lighthouse's phone), unthrottled, and traced from the navigation to 3 s after the game's first
frame. Each task over the threshold is printed with its start (ms after the navigation), its length,
the last mark of the page's user timing before its end ("voxtangle start: STEP", one per part of a
step), the time of lazy WebAssembly compilation inside it, and its longest traced parts. The sum of
each task's time over 12.5 ms, times 4, is about what Lighthouse's simulated 4 times slower phone
counts as blocking time for those tasks (each over 50 ms there).
Chromium draws with SwiftShader on the processor here: the waits for the GPU process are longer
than a phone's.
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import devtools  # noqa: E402

CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "blink.user_timing", "toplevel",
              "v8", "v8.execute", "v8.wasm", "disabled-by-default-v8.wasm.detailed", "gpu"]
TASK = "ThreadControllerImpl::RunTask"
WRAPPERS = {TASK, "RunTask", "FireAnimationFrame", "v8.callFunction", "FunctionCall", "TimerFire"}


def trace(page, scale):
    with devtools.PageServer(page, serve_web=True) as server, devtools.Browser(412, 823, scale) as b:
        b.send("Tracing.start", traceConfig={"includedCategories": CATEGORIES}, transferMode="ReportEvents")
        b.navigate(server.url, timeout=120)
        b.wait_for("window.voxtangle && window.voxtangle.frame > 0", timeout=120)
        b.pump(3)
        b.send("Tracing.end")
        events, deadline = [], time.monotonic() + 60
        while time.monotonic() < deadline:
            message = b._receive(deadline)
            if message is None or message.get("method") == "Tracing.tracingComplete":
                break
            if message.get("method") == "Tracing.dataCollected":
                events += message["params"]["value"]
        # What arrived while send() waited for its answers.
        for message in b._events:
            if message.get("method") == "Tracing.dataCollected":
                events += message["params"]["value"]
    unique = {(e.get("pid"), e.get("tid"), e.get("ts"), e.get("name"), e.get("ph")): e for e in events}
    return list(unique.values())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page", nargs="?", default=os.path.join(HERE, "..", "build-web", "page"))
    parser.add_argument("--over", type=float, default=10.0, help="list tasks longer than this, in ms")
    parser.add_argument("--scale", type=float, default=1.75)
    args = parser.parse_args()
    events = trace(args.page, args.scale)
    main_threads = {(e["pid"], e["tid"]) for e in events
                    if e.get("name") == "thread_name" and e["args"].get("name") == "CrRendererMain"}
    start = min((e["ts"] for e in events if e.get("name") == "navigationStart"), default=0)
    marks = sorted((e["ts"], e["name"][len("voxtangle start: "):]) for e in events
                   if e.get("name", "").startswith("voxtangle start: "))
    estimate = 0.0
    for pid, tid in main_threads:
        mine = sorted((e for e in events if (e.get("pid"), e.get("tid")) == (pid, tid) and e.get("ph") == "X"),
                      key=lambda e: e["ts"])
        for task in (e for e in mine if e["name"] == TASK and e.get("dur", 0) > args.over * 1000):
            end = task["ts"] + task["dur"]
            inside = [e for e in mine if task["ts"] <= e["ts"] and e["ts"] + e.get("dur", 0) <= end and e is not task]
            lazy = sum(e.get("dur", 0) for e in inside if e["name"] == "wasm.CompileLazy") / 1000
            step = [name for ts, name in marks if ts <= end]
            parts = sorted((e for e in inside if e["name"] not in WRAPPERS), key=lambda e: -e.get("dur", 0))[:3]
            print("%7.0f ms %6.1f ms  %-22s lazy wasm compile %5.1f ms  %s" % (
                (task["ts"] - start) / 1000, task["dur"] / 1000, step[-1] if step else "(before the start)", lazy,
                ", ".join("%s %.1f" % (e["name"], e.get("dur", 0) / 1000) for e in parts)))
            estimate += max(0.0, 4 * task["dur"] / 1000 - 50)
    print("about %.0f ms of blocking time at 4 times slower for these tasks" % estimate)


if __name__ == "__main__":
    main()
