"""The game's page in headless Chromium where it cannot run: a browser without IndexedDB, one whose
IndexedDB refuses to open (as private windows may), one without WebGL 2. Each gets a message on
the page in place of the game (never a blank page or an uncaught error), and the status object
says why.

usage: storage_test.py PAGE_DIR
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from checks import Checks  # noqa: E402

page = sys.argv[1]
if not os.path.isfile(os.path.join(page, "index.html")):
    print("SKIP: no page at %s (make web)" % page)
    sys.exit(77)

CASES = [
    ("no IndexedDB", "Object.defineProperty(window, 'indexedDB', {value: undefined});", "IndexedDB"),
    ("an IndexedDB that refuses to open",
     "IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };",
     "could not be opened"),
    ("no WebGL 2", "delete window.WebGL2RenderingContext;", "WebGL 2"),
]

checks = Checks()
try:
    with devtools.PageServer(page) as server:
        for what, script, words in CASES:
            with devtools.Browser(width=360, height=640, scale=1.5) as browser:
                browser.send("Page.addScriptToEvaluateOnNewDocument", source=script)
                browser.navigate(server.url, timeout=120)
                error = browser.wait_for("window.voxtangle && window.voxtangle.error", timeout=120)
                checks.expect("%s: the page says why it cannot play" % what, words in str(error), str(error))
                shown = browser.evaluate("""(() => {
                  const shown = (id) => getComputedStyle(document.getElementById(id)).display !== 'none';
                  return {message: shown('message'), loading: shown('loading'),
                          text: document.getElementById('message-text').textContent};
                })()""")
                checks.equal("%s: the message is on the page, the loading bar gone" % what,
                             [shown["message"], shown["loading"], shown["text"]], [True, False, error])
                checks.equal("%s: the game never reports itself ready" % what,
                             browser.evaluate("window.voxtangle.ready"), False)
                checks.equal("%s: no uncaught error" % what, browser.exceptions, [])
except devtools.DevToolsError as e:
    checks.expect("the browser session: %s" % e, False)
sys.exit(checks.result())
