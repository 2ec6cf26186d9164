"""The game's page in headless Chromium, played with touch events like a phone.

The page is served on 127.0.0.1 by the test, with tools/serve-web's own answers, to a browser with
its default autoplay policy (sound only after a user gesture) on a portrait phone screen (360 x
640 CSS pixels at 1.5 device pixels each, so the game draws 540 x 960 like the desktop tests'
window). The start screen appears and, left alone, is drawn no more; the tap on PLAY starts the
sound (the button's click reaches the audio output), which is suspended after a silent stretch and
comes back with the next clip; level 0 is completed by one-finger drags along the solver's moves (a
second finger on RESTART meanwhile changes nothing), the level-end panel is on the screenshot, a
reload keeps the progress (the data folder in IndexedDB), level 1 is completed with the mouse, and
with the server gone and the network off the page starts again (its service worker) with that
progress.

usage: page_test.py SOURCE_DIR BIN_DIR PAGE_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from checks import Checks  # noqa: E402

source, bin_dir, built = sys.argv[1], sys.argv[2], sys.argv[3]
if not os.path.isfile(os.path.join(built, "index.html")):
    print("SKIP: no page at %s (make web)" % built)
    sys.exit(77)
png_tool = next((p for p in (os.path.join(source, d, "tools", "png_colours.py")
                             for d in ("render", "desktop")) if os.path.isfile(p)), None)
shots = os.environ.get("VT_SHOTS")
work = tempfile.mkdtemp(prefix="vt-page-")
checks = Checks()
# A copy of the built page, made installable by this source tree's tools/web-offline (as make web
# does), so the test does not depend on when the page folder was last stamped.
page = os.path.join(work, "page")
shutil.copytree(built, page)
subprocess.run([os.path.join(source, "tools", "web-offline"), page], check=True,
               stdout=subprocess.DEVNULL)

STATUS = "window.voxtangle"
# On every document: the WebGL draw calls, and the loudest sample that reached the audio output
# since __vtPeak was last set to 0 (an analyser beside every connection to the destination).
PROBE = """
(function () {
  window.__vtDraws = 0;
  window.__vtPeak = 0;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced"]) {
    const original = proto[name];
    proto[name] = function () { window.__vtDraws++; return original.apply(this, arguments); };
  }
  // What the audio contexts went through, to tell a sound that never started from one missed.
  window.__vtAudioLog = [];
  const log = (what) => window.__vtAudioLog.push(Math.round(performance.now()) + " ms " + what);
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) {
      super(...args);
      log("made, " + this.state);
      this.addEventListener("statechange", () => log(this.state + " at " + this.currentTime.toFixed(3) + " s"));
    }
    resume() {
      log("resume asked");
      return super.resume().then(() => log("resume done"), (err) => { log("resume refused: " + err); throw err; });
    }
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    log("a clip starts at " + this.context.currentTime.toFixed(3) + " s, " + this.context.state);
    return start.apply(this, args);
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      // The analyser keeps the last 0.68 s (at 48 kHz) and is read every 50 ms, so a click of
      // 20 audible milliseconds is seen even when a loaded machine delays the timer by half a second.
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 32768;
      connect.call(this, analyser);
      const samples = new Float32Array(analyser.fftSize);
      setInterval(() => {
        analyser.getFloatTimeDomainData(samples);
        let peak = window.__vtPeak;
        for (const v of samples) peak = Math.max(peak, Math.abs(v));
        window.__vtPeak = peak;
      }, 50);
    }
    return connect.call(this, target, ...rest);
  };
})();
"""
READY = "(window.voxtangle && window.voxtangle.ready && window.voxtangle.frame > 0)"
# Points of the 540 x 960 screen the desktop tests use: the start screen's play button (its
# orange off the label), the level-end panel's NEXT LEVEL button.
PLAY_BUTTON, PLAY_PIXEL = (270, 750), (170, 712)
PANEL_PIXEL = (125, 700)
RESTART_BUTTON = (270, 920)
ORANGE = (250, 158, 51)


def png(path, *query):
    return subprocess.run([sys.executable, png_tool, path, *map(str, query)], capture_output=True,
                          text=True, check=True).stdout.strip()


def shot(browser, name):
    path = os.path.join(work, name + ".png")
    browser.screenshot(path)
    if shots:
        os.makedirs(shots, exist_ok=True)
        shutil.copy(path, os.path.join(shots, "page-" + name + ".png"))
    return path


def canvas_geometry(browser):
    """The drawing buffer's size and where the canvas lies on the page (CSS pixels)."""
    return browser.evaluate("""(() => {
      const c = document.querySelector("canvas"), r = c.getBoundingClientRect();
      return {w: c.width, h: c.height, left: r.left, top: r.top, cw: r.width, ch: r.height};
    })()""")


def to_css(geometry, x, y, screen=(540, 960)):
    """A point of the game's screen (in the units of `screen`) as a point of the page."""
    return (geometry["left"] + x * geometry["cw"] / screen[0],
            geometry["top"] + y * geometry["ch"] / screen[1])


def game_log(browser):
    return "\n".join(text for _, text in browser.console)


def wait_log(browser, text, timeout=30):
    """Whether the game logs that line within the time (its log reaches the page's console)."""
    try:
        browser.wait_for("1", timeout=0.01)  # lets the console events in
    except devtools.DevToolsError:
        pass
    for _ in range(int(timeout / 0.2)):
        if text in game_log(browser):
            return True
        browser.pump(0.2)
    return text in game_log(browser)


def frames(browser, count):
    """Waits until the game has stepped that many more frames (its animations count frames, and a
    busy machine draws fewer of them a second), or until it sleeps past the time those frames take:
    then nothing changes until the next input or its deadline."""
    now, since = browser.evaluate("[%s.frame, performance.now()]" % STATUS)
    browser.wait_for("(s => s.frame >= %d || s.asleep && (s.wakeAt === null || s.wakeAt > %f))(%s)"
                     % (now + count, since + count * 1000 / 60, STATUS), timeout=60, interval=0.02)


def slide(browser, start, end, steps=8):
    """Press, a drag in small steps (the game follows the finger frame by frame), a rest, a lift."""
    (x0, y0), (x1, y1) = start, end
    browser.touch("start", x0, y0)
    frames(browser, 6)
    for i in range(1, steps + 1):
        browser.touch("move", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        frames(browser, 2)
    frames(browser, 20)  # the piece closes in on the resting finger over a few frames
    browser.touch("end", x1, y1)
    frames(browser, 40)


def mouse_slide(browser, start, end, steps=8):
    """The same with the left mouse button."""
    (x0, y0), (x1, y1) = start, end
    browser.mouse("mouseMoved", x0, y0, buttons=0)
    browser.mouse("mousePressed", x0, y0)
    frames(browser, 6)
    for i in range(1, steps + 1):
        browser.mouse("mouseMoved", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        frames(browser, 2)
    frames(browser, 20)
    browser.mouse("mouseReleased", x1, y1)
    frames(browser, 40)


def at(point, screen):
    """A point of the 540 x 960 screen in the drawing buffer's pixels."""
    return [round(v * s / base) for v, s, base in zip(point, screen, (540, 960))]


try:
    with devtools.PageServer(page, serve_web=True) as server, \
            devtools.Browser(width=360, height=640, scale=1.5) as browser:
        port = server.port
        browser.send("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
        browser.navigate(server.url, timeout=120)
        checks.expect("the game reports its first frames", browser.wait_for(READY, timeout=120))
        frames(browser, 60)  # the start screen fades in
        checks.equal("the loading screen is gone", browser.evaluate(
            "getComputedStyle(document.getElementById('loading')).display"), "none")
        geometry = canvas_geometry(browser)
        checks.equal("the canvas fills the portrait screen in device pixels",
                     [round(geometry[k]) for k in ("cw", "ch", "w", "h")], [360, 640, 540, 960])
        screen = (geometry["w"], geometry["h"])
        start = shot(browser, "start")
        if png_tool:
            distinct = int(png(start, "distinct", 0.003))
            checks.expect("the start screen is drawn (%d colours cover the screenshot)" % distinct,
                          distinct >= 8)
            checks.equal("the start screen's play button is there", png(start, "hue", *at(PLAY_PIXEL, screen), *ORANGE), "yes")
        checks.expect("the game starts at level 0", browser.evaluate(STATUS + ".level") == 0)

        # Left alone, the start screen settles (nothing is due any more) and the page stops stepping
        # and drawing.
        try:
            browser.wait_for("%s.asleep && %s.wakeAt === null" % (STATUS, STATUS), timeout=20)
        except devtools.DevToolsError:
            pass  # the check below says what it does instead
        before = browser.evaluate("[%s.frame, %s.drawn, window.__vtDraws]" % (STATUS, STATUS))
        browser.pump(5)
        after = browser.evaluate("[%s.frame, %s.drawn, window.__vtDraws]" % (STATUS, STATUS))
        checks.equal("a still start screen: no game frame, no frame drawn, no WebGL draw call in 5 s",
                     [b - a for a, b in zip(before, after)], [0, 0, 0])
        checks.equal("no gesture yet: the status says there is no sound",
                     browser.evaluate("[%s.audio, %s.audioState]" % (STATUS, STATUS)), [False, "none"])
        manifest = browser.send("Page.getAppManifest")
        checks.expect("the page links its manifest", manifest.get("url", "").endswith(
            "/manifest.webmanifest") and manifest.get("errors") == [], str(manifest.get("errors")))
        checks.equal("the browser finds the page installable",
                     browser.send("Page.getInstallabilityErrors")["installabilityErrors"], [])

        # The first visit: the service worker took what the page had loaded, nothing came twice.
        browser.wait_for("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)",
                         timeout=60)
        bodies = {}
        for answer in server.served:
            if answer["status"] == 200:
                bodies.setdefault(answer["path"].split("?")[0], []).append(answer["encoding"])
        checks.equal("the first visit fetched no file twice",
                     {path: len(sent) for path, sent in bodies.items() if len(sent) > 1}, {})
        checks.equal("the wasm, the data and the module came compressed",
                     [bool(bodies.get(path, [None])[0]) for path in
                      ("/voxtangle-web.wasm", "/voxtangle-web.data", "/voxtangle-web.js")], [True, True, True])

        moves = subprocess.run([os.path.join(bin_dir, "voxtangle-levels"), "solve", "0", "--pixels",
                                "--screen", "%dx%d" % screen], capture_output=True, text=True,
                               check=True).stdout.split("\n")
        x, y = to_css(geometry, *PLAY_BUTTON)
        browser.touch("start", x, y)
        frames(browser, 6)
        checks.equal("a finger down is no gesture that may start sound", browser.evaluate(STATUS + ".audio"),
                     False)
        browser.touch("end", x, y)
        try:
            browser.wait_for(STATUS + ".audio && window.__vtPeak > 0.01", timeout=10)
        except devtools.DevToolsError:
            pass
        if not checks.equal("the tap started the sound and PLAY's click reached the output",
                            browser.evaluate("[%s.audio, %s.audioState, %s.sounds > 0, window.__vtPeak > 0.01]"
                                             % (STATUS, STATUS, STATUS)), [True, "running", True, True]):
            print("the audio so far: " + "; ".join(browser.evaluate("window.__vtAudioLog")), flush=True)
        frames(browser, 150)  # the board slides in
        try:
            browser.wait_for(STATUS + ".audioState === 'suspended'", timeout=15)
        except devtools.DevToolsError:
            pass
        checks.equal("after a silent stretch the audio is suspended, and the status says so",
                     browser.evaluate("[%s.audio, %s.audioState]" % (STATUS, STATUS)), [False, "suspended"])
        sounds = browser.evaluate(STATUS + ".sounds")
        browser.evaluate("window.__vtPeak = 0")
        for n, move in enumerate(filter(None, moves)):
            _, x0, y0, _, x1, y1 = move.split()
            start, end = to_css(geometry, int(x0), int(y0), screen), to_css(geometry, int(x1), int(y1), screen)
            if n == 0:
                # A second finger on RESTART while the first drags a piece: only the first counts,
                # so the drag goes on and nothing restarts.
                restart = to_css(geometry, *RESTART_BUTTON)
                browser.evaluate("window.__vtDowns = []; document.getElementById('game')"
                                 ".addEventListener('pointerdown', (e) => __vtDowns.push(e.isPrimary))")
                browser.touches("start", [(0, *start)])
                frames(browser, 6)
                browser.touches("move", [(0, (start[0] + end[0]) / 2, (start[1] + end[1]) / 2)])
                frames(browser, 4)
                browser.touches("start", [(0, (start[0] + end[0]) / 2, (start[1] + end[1]) / 2),
                                          (1, *restart)])
                frames(browser, 6)
                browser.touches("end", [(1, *restart)])
                frames(browser, 20)  # the second finger lifted; the first goes on
                browser.touches("move", [(0, *end)])
                frames(browser, 20)
                browser.touches("end", [])
                frames(browser, 40)
                checks.equal("both fingers reached the canvas", browser.evaluate("__vtDowns"),
                             [True, False])
            else:
                slide(browser, start, end)
        checks.expect("the touch drags complete level 0",
                      wait_log(browser, "level unlocked progress for 1"))
        checks.expect("the clips of the level resumed the sound and reached the output",
                      browser.evaluate("%s.sounds > %d && window.__vtPeak > 0.01" % (STATUS, sounds)))
        frames(browser, 90)  # the panel comes up
        end = shot(browser, "level-end")
        if png_tool:
            checks.equal("the level-end panel is on the screenshot",
                         png(end, "hue", *at(PANEL_PIXEL, screen), *ORANGE), "yes")

        browser.console.clear()
        browser.reload(timeout=120)
        browser.wait_for(READY, timeout=120)
        checks.equal("after a reload the progress is kept", browser.evaluate(STATUS + ".level"), 1)

        # Level 1 with the mouse: the same pointer input as the fingers.
        frames(browser, 60)
        moves = subprocess.run([os.path.join(bin_dir, "voxtangle-levels"), "solve", "1", "--pixels",
                                "--screen", "%dx%d" % screen], capture_output=True, text=True,
                               check=True).stdout.split("\n")
        x, y = to_css(geometry, *PLAY_BUTTON)
        browser.mouse("mousePressed", x, y)
        frames(browser, 6)
        browser.mouse("mouseReleased", x, y)
        frames(browser, 150)
        for move in filter(None, moves):
            _, x0, y0, _, x1, y1 = move.split()
            mouse_slide(browser, to_css(geometry, int(x0), int(y0), screen),
                        to_css(geometry, int(x1), int(y1), screen))
        checks.expect("mouse drags complete level 1", wait_log(browser, "level unlocked progress for 2"))
        frames(browser, 90)  # saved and written back to IndexedDB

        server.stop()
        browser.set_offline(True)
        browser.reload(timeout=120)
        checks.expect("with the network off the page starts again",
                      browser.wait_for(READY, timeout=120))
        offline = shot(browser, "offline")
        if png_tool:
            checks.expect("offline, the start screen is drawn",
                          int(png(offline, "distinct", 0.003)) >= 4)
        checks.equal("offline, the progress is still there", browser.evaluate(STATUS + ".level"), 2)
        checks.equal("no uncaught error in the page", browser.exceptions, [])
        if checks.failed:
            print("--- the page's console\n" + game_log(browser)[-4000:])
except devtools.DevToolsError as error:
    checks.expect("the browser session: %s" % error, False)
finally:
    shutil.rmtree(work, ignore_errors=True)
sys.exit(checks.result())
