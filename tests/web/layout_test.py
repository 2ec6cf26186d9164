"""The page on phone screens: where the game goes, at what resolution, and what a phone on its
side shows.

- A notched phone (390 x 844 CSS pixels at 3 device pixels, 47 px of notch above and 34 px of home
  indicator below, emulated): the canvas fills the safe area and nothing of it lies under either;
  it draws at 2 device pixels per CSS pixel, without multisampling.
- A small phone (320 x 568 at 2): the canvas fills the screen, at 2, without multisampling.
- A screen at 1 device pixel: multisampled, where it smooths what a pixel cannot.
- The notched phone on its side (844 x 390, the notch at the left): the game in landscape, in the
  safe area, no hint to turn it; turned upright, the game (asleep meanwhile) draws again at the new
  size. A screen too short even on its side (568 x 300) asks to be turned upright.
- On the phones, upright and on its side, on the start screen, each page it opens, and a level in play, every control the
  game can be pressed at (window.voxtangle.controls(), the game's own widget boxes) is at least
  44 x 44 CSS pixels, inside the safe area, and 8 pixels or more from the next: none overlap.

usage: layout_test.py PAGE_DIR   (VT_SHOTS=DIR keeps the screenshots)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from checks import Checks  # noqa: E402

page = sys.argv[1]
shots = os.environ.get("VT_SHOTS")
checks = Checks()
NOTCH = {"top": 47, "topMax": 47, "bottom": 34, "bottomMax": 34}
NOTCH_ON_ITS_SIDE = {"left": 47, "leftMax": 47, "right": 47, "rightMax": 47, "bottom": 21, "bottomMax": 21}
READY = "(window.voxtangle && window.voxtangle.ready && window.voxtangle.frame > 0)"
GEOMETRY = """(() => {
  const c = document.getElementById("game"), r = c.getBoundingClientRect();
  return {w: c.width, h: c.height, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
          antialias: c.getContext("webgl2").getContextAttributes().antialias,
          visible: getComputedStyle(c).visibility === "visible",
          hint: getComputedStyle(document.getElementById("rotate")).display !== "none"};
})()"""


def shot(browser, name):
    if shots:
        os.makedirs(shots, exist_ok=True)
        browser.screenshot(os.path.join(shots, "page-%s.png" % name))


def check_controls(browser, where, safe):
    """Every reachable control: at least 44 x 44, inside safe (left, top, right, bottom), 8 px apart."""
    controls = browser.evaluate("window.voxtangle.controls()")
    checks.expect("%s: the game names the controls it shows" % where, len(controls) >= 1, str(controls))
    faults = []
    for c in controls:
        w, h = c["right"] - c["left"], c["bottom"] - c["top"]
        if w < 44 - 0.01 or h < 44 - 0.01:
            faults.append("%s is %.1f x %.1f" % (c["name"], w, h))
        if (c["left"] < safe[0] - 0.01 or c["top"] < safe[1] - 0.01 or c["right"] > safe[2] + 0.01
                or c["bottom"] > safe[3] + 0.01):
            faults.append("%s at %.1f,%.1f - %.1f,%.1f is outside the safe area"
                          % (c["name"], c["left"], c["top"], c["right"], c["bottom"]))
    for i, a in enumerate(controls):
        for b in controls[i + 1:]:
            gap = max(a["left"] - b["right"], b["left"] - a["right"], a["top"] - b["bottom"], b["top"] - a["bottom"])
            if gap < 8 - 0.01:
                faults.append("%s and %s are %.1f px apart" % (a["name"], b["name"], gap))
    checks.equal("%s: every control 44 x 44 CSS px or more, in the safe area, 8 px from the next" % where,
                 faults, [])
    return controls


def press(browser, name, then):
    """Taps the middle of the named control, then waits until the control then is reachable."""
    for c in browser.evaluate("window.voxtangle.controls()"):
        if c["name"] == name:
            browser.tap((c["left"] + c["right"]) / 2, (c["top"] + c["bottom"]) / 2)
            break
    else:
        checks.expect("the control %s is there to tap" % name, False)
        return False
    try:
        browser.wait_for("window.voxtangle.controls().some(c => c.name === %r)" % then, timeout=15)
        return True
    except devtools.DevToolsError:
        checks.expect("%s opened what has %s" % (name, then), False)
        return False


def visit_screens(browser, phone, safe, shots_of=False):
    """The start screen, each page it opens and back, then a level in play."""
    check_controls(browser, "%s, the start screen" % phone, safe)
    for button, page, back in [("levelsButton", "level-select", "levelSelectPageBack"),
                               ("statsButton", "statistics", "statsPageBack"),
                               ("settingsButton", "settings", "settingsPageBack"),
                               ("helpButton", "how-to-play", "helpPageBack")]:
        if press(browser, button, back):
            browser.pump(0.5)
            if shots_of:
                shot(browser, "%s-%s" % (phone, page))
            check_controls(browser, "%s, %s" % (phone, page), safe)
            press(browser, back, "playButton")
    if press(browser, "playButton", "undoButton"):
        browser.pump(3.5)  # the pieces have come
        if shots_of:
            shot(browser, "%s-level" % phone)
        check_controls(browser, "%s, a level in play" % phone, safe)


def open_page(server, browser, insets):
    browser.send("Emulation.setSafeAreaInsetsOverride", insets=insets)
    browser.navigate(server.url, timeout=120)
    browser.wait_for(READY, timeout=120)
    browser.wait_for("window.voxtangle.asleep", timeout=30)  # the start screen has settled
    return browser.evaluate(GEOMETRY)


def rounded(g):
    return [round(g[k]) for k in ("left", "top", "right", "bottom", "w", "h")]


try:
    with devtools.PageServer(page, serve_web=True) as server:
        with devtools.Browser(width=390, height=844, scale=3) as browser:
            g = open_page(server, browser, NOTCH)
            errors = []
            shot(browser, "390x844-notch")
            checks.equal("notched phone: the canvas fills the safe area (left, top, right, bottom) at 2 "
                         "device pixels per CSS pixel (width, height)",
                         rounded(g), [0, 47, 390, 844 - 34, 780, 2 * (844 - 47 - 34)])
            check_controls(browser, "notched phone, the start screen", (0, 47, 390, 844 - 34))
            checks.equal("notched phone: no multisampling at 2 device pixels", g["antialias"], False)
            checks.equal("notched phone: the game shows, no hint to turn it", (g["visible"], g["hint"]), (True, False))

            # On its side: the game in landscape, laid out again without a reload. Turned upright
            # again: the game, drawn anew for the new size.
            browser.send("Emulation.setSafeAreaInsetsOverride", insets=NOTCH_ON_ITS_SIDE)
            browser.send("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=3,
                         mobile=True)
            side = (47, 0, 844 - 47, 390 - 21)
            try:
                browser.wait_for("window.voxtangle.controls().some(c => c.name === 'playButton' && c.right > 600)",
                                 timeout=30)
                browser.wait_for("window.voxtangle.asleep", timeout=30)
            except devtools.DevToolsError:
                pass  # the checks below tell what is there
            g = browser.evaluate(GEOMETRY)
            checks.equal("on its side: the game fills the safe area, no hint to turn it",
                         (g["visible"], g["hint"], rounded(g)[:4]), (True, False, list(side)))
            check_controls(browser, "on its side, the start screen", side)
            drawn = browser.evaluate("window.voxtangle.drawn")
            browser.send("Emulation.setSafeAreaInsetsOverride", insets=NOTCH)
            browser.send("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3,
                         mobile=True)
            try:
                browser.wait_for("window.voxtangle.drawn > %d && window.voxtangle.asleep" % drawn, timeout=30)
            except devtools.DevToolsError:
                pass  # the checks below tell what is there
            g = browser.evaluate(GEOMETRY)
            checks.equal("upright again: the game draws anew, at the new size, in the safe area",
                         (browser.evaluate("window.voxtangle.drawn") > drawn, g["visible"], g["hint"], rounded(g)),
                         (True, True, False, [0, 47, 390, 810, 780, 1526]))
            visit_screens(browser, "390x844", (0, 47, 390, 844 - 34), shots_of=True)
            errors += browser.exceptions

        with devtools.Browser(width=844, height=390, scale=3) as browser:
            g = open_page(server, browser, NOTCH_ON_ITS_SIDE)
            shot(browser, "844x390")
            visit_screens(browser, "844x390", side, shots_of=True)
            # Too short for a finger's target even on its side: the hint instead of the game.
            browser.send("Emulation.setDeviceMetricsOverride", width=568, height=300, deviceScaleFactor=2,
                         mobile=True)
            browser.wait_for("getComputedStyle(document.getElementById('rotate')).display !== 'none'", timeout=10)
            g = browser.evaluate(GEOMETRY)
            checks.equal("568x300: the hint to turn it upright instead of the game", (g["visible"], g["hint"]),
                         (False, True))
            errors += browser.exceptions

        with devtools.Browser(width=320, height=568, scale=2) as browser:
            g = open_page(server, browser, {})
            shot(browser, "320x568")
            checks.equal("small phone: the canvas fills the screen's height at 2 device pixels per CSS pixel",
                         [round(g["top"]), round(g["bottom"]), g["h"]], [0, 568, 1136])
            checks.equal("small phone: and its whole width", [round(g["left"]), round(g["right"]), g["w"]], [0, 320, 640])
            checks.equal("small phone: no multisampling", g["antialias"], False)
            visit_screens(browser, "320x568", (0, 0, 320, 568))
            errors += browser.exceptions

        with devtools.Browser(width=360, height=640, scale=1, mobile=False) as browser:
            g = open_page(server, browser, {})
            checks.equal("1 device pixel: multisampled, at 1 drawing pixel per CSS pixel",
                         (g["antialias"], g["w"], g["h"]), (True, 360, 640))
            errors += browser.exceptions
        checks.equal("no uncaught error in the pages", errors, [])
except devtools.DevToolsError as error:
    checks.expect("the browser session: %s" % error, False)
sys.exit(checks.result())
