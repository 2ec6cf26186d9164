"""The page on phone screens: where the game goes, at what resolution, and what a phone on its
side shows.

- A notched phone (390 x 844 CSS pixels at 3 device pixels, 47 px of notch above and 34 px of home
  indicator below, emulated): the canvas fills the safe area and nothing of it lies under either;
  it draws at 2 device pixels per CSS pixel, without multisampling.
- A small phone (320 x 568 at 2): the canvas fills the screen, at 2, without multisampling.
- A screen at 1 device pixel: multisampled, where it smooths what a pixel cannot.
- The notched phone on its side (844 x 390): a hint to turn it upright instead of the game; turned
  upright, the game (asleep meanwhile) draws again at the new size.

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
        browser.screenshot(os.path.join(shots, "layout-%s.png" % name))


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
            errors = browser.exceptions
            shot(browser, "390x844-notch")
            checks.equal("notched phone: the canvas fills the safe area (left, top, right, bottom) at 2 "
                         "device pixels per CSS pixel (width, height)",
                         rounded(g), [0, 47, 390, 844 - 34, 780, 2 * (844 - 47 - 34)])
            checks.equal("notched phone: no multisampling at 2 device pixels", g["antialias"], False)
            checks.equal("notched phone: the game shows, no hint to turn it", (g["visible"], g["hint"]), (True, False))

            # On its side: the hint. Turned upright again: the game, drawn anew for the new size.
            browser.send("Emulation.setSafeAreaInsetsOverride", insets=NOTCH_ON_ITS_SIDE)
            browser.send("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=3,
                         mobile=True)
            browser.wait_for("getComputedStyle(document.getElementById('rotate')).display !== 'none'", timeout=10)
            shot(browser, "844x390-on-its-side")
            g = browser.evaluate(GEOMETRY)
            checks.equal("on its side: the hint to turn it upright instead of the game",
                         (g["visible"], g["hint"]), (False, True))
            browser.wait_for("window.voxtangle.asleep", timeout=30)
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

        with devtools.Browser(width=320, height=568, scale=2) as browser:
            g = open_page(server, browser, {})
            errors += browser.exceptions
            shot(browser, "320x568")
            checks.equal("small phone: the canvas fills the screen's height at 2 device pixels per CSS pixel",
                         [round(g["top"]), round(g["bottom"]), g["h"]], [0, 568, 1136])
            checks.expect("small phone: the whole width, less the part of a pixel a 9:16 column leaves",
                          g["left"] < 1 and g["right"] > 319, str(g))
            checks.equal("small phone: no multisampling", g["antialias"], False)

        with devtools.Browser(width=360, height=640, scale=1, mobile=False) as browser:
            g = open_page(server, browser, {})
            checks.equal("1 device pixel: multisampled, at 1 drawing pixel per CSS pixel",
                         (g["antialias"], g["w"], g["h"]), (True, 360, 640))
            errors += browser.exceptions
        checks.equal("no uncaught error in the pages", errors, [])
except devtools.DevToolsError as error:
    checks.expect("the browser session: %s" % error, False)
sys.exit(checks.result())
