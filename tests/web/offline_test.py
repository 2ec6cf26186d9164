"""The offline machinery in headless Chromium: tools/web-offline over a small page of built files.

The page here is the test's own (a marker and the registration script) beside the web build's
real wasm file: what is checked is that the manifest is valid and installable, that the service
worker caches every file byte for byte, that the page and its files come back with the network off
and the server gone, and that a new build replaces the old cache. The game's own page is played in
page_test.py.

usage: offline_test.py SOURCE_DIR WEB_BUILD_DIR
"""

import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from checks import Checks  # noqa: E402

source, web_build = sys.argv[1], sys.argv[2]
wasm = os.path.join(web_build, "bin", "voxtangle.wasm")
if not os.path.isfile(wasm):
    print("SKIP: no web build at %s (make web)" % web_build)
    sys.exit(77)

# No manifest link and no registration: the tool puts them in.
INDEX = """<!doctype html>
<html><head><meta charset="utf-8"><title>offline fixture</title></head>
<body><p id="marker">%s</p></body></html>
"""

checks = Checks()
work = tempfile.mkdtemp(prefix="vt-offline-")
page = os.path.join(work, "page")
os.makedirs(os.path.join(page, "levels"))
shutil.copy(wasm, page)
with open(os.path.join(page, "index.html"), "w") as f:
    f.write(INDEX % "build one")
with open(os.path.join(page, "levels", "first.txt"), "w") as f:
    f.write("first build's level\n")
with open(os.path.join(page, "notes.tmp"), "w") as f:
    f.write("not part of the page\n")


def stamp():
    """Runs the tool; returns the cache name its worker names."""
    subprocess.run([os.path.join(source, "tools", "web-offline"), page, "--exclude", "*.tmp"],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(page, "service_worker.js")) as f:
        return re.search(r'const CACHE = "([^"]+)"', f.read()).group(1)


def digest(rel):
    with open(os.path.join(page, rel), "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


# The SHA-256 of what the page gets for a path, or the error when it gets nothing.
FETCH_DIGEST = """(async () => {
  try {
    const r = await fetch(%s);
    if (!r.ok) return "status " + r.status;
    const d = await crypto.subtle.digest("SHA-256", await r.arrayBuffer());
    return [...new Uint8Array(d)].map((b) => b.toString(16).padStart(2, "0")).join("");
  } catch (e) { return "error " + e; }
})()"""
CACHED = """(async () => {
  const out = {};
  for (const name of await caches.keys())
    out[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).sort();
  return out;
})()"""


def fetched(browser, rel):
    return browser.evaluate(FETCH_DIGEST % json.dumps(rel))


try:
    first = stamp()
    checks.expect("the cache name is the same for the same files (the page is linked once)",
                  stamp() == first)
    with open(os.path.join(page, "service_worker.js")) as f:
        worker = f.read()
    checks.expect("the excluded file is not listed", "notes.tmp" not in worker)
    with open(os.path.join(page, "voxtangle.wasm.gz"), "rb") as f, open(wasm, "rb") as g:
        checks.expect("beside the wasm, its gzip copy for a server to send", gzip.decompress(f.read()) == g.read())
    checks.expect("the compressed copies are not listed themselves", ".gz\"" not in worker and ".br\"" not in worker)

    with devtools.PageServer(page) as server, devtools.Browser() as browser:
        port = server.port
        browser.navigate(server.url)
        manifest = browser.send("Page.getAppManifest")
        checks.equal("the manifest parses without errors", manifest.get("errors"), [])
        parsed = manifest.get("manifest") or {}
        # What the browser took from it (a misspelt key would be dropped without an error).
        seen = {key: str(parsed.get(key)).lower().removeprefix("k") for key in
                ("name", "display", "orientation", "themeColor", "startUrl")}
        checks.equal("the browser reads the name, the standalone portrait display, the theme colour "
                     "and the start address", seen,
                     {"name": "voxtangle", "display": "standalone", "orientation": "portrait",
                      "themeColor": "rgba(26,26,38,1)", "startUrl": server.url})
        for icon in json.load(open(os.path.join(page, "manifest.webmanifest")))["icons"]:
            checks.equal("icon %s is served" % icon["src"], fetched(browser, icon["src"]),
                         digest(icon["src"]))
            if icon["type"] == "image/png":  # the PNG header holds its width and height
                with open(os.path.join(page, icon["src"]), "rb") as f:
                    head = f.read(24)
                size = "%dx%d" % (int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big"))
                checks.equal("icon %s has the size the manifest says" % icon["src"], size, icon["sizes"])

        checks.expect("a service worker controls the page",
                      browser.wait_for("navigator.serviceWorker.ready.then(() => "
                                       "!!navigator.serviceWorker.controller)"))
        installable = browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
        checks.equal("the browser finds the page installable", installable, [])
        listed = sorted("/" + rel for rel in ["", "index.html", "voxtangle.wasm", "levels/first.txt",
                                              "manifest.webmanifest", "register.js"]
                        + ["icons/" + name for name in os.listdir(os.path.join(page, "icons"))
                           if not name.endswith((".gz", ".br"))])
        checks.equal("one cache, named after the build, holds every file of the page",
                     browser.evaluate(CACHED), {first: listed})

        # No server, no network, and the server sent nothing the HTTP cache may keep.
        server.stop()
        browser.set_offline(True)
        browser.reload()
        checks.equal("the page starts offline", browser.evaluate("document.getElementById('marker')"
                                                                  "?.textContent"), "build one")
        checks.equal("the wasm file comes back whole offline", fetched(browser, "voxtangle.wasm"),
                     digest("voxtangle.wasm"))
        checks.expect("a file outside the cache fails offline (the network is really off)",
                      fetched(browser, "notes.tmp").startswith(("error", "status")))
        browser.set_offline(False)

        # A new build on the same address: the browser installs the new worker, which keeps the new
        # files only.
        with open(os.path.join(page, "index.html"), "w") as f:
            f.write(INDEX % "build two")
        with open(os.path.join(page, "levels", "first.txt"), "w") as f:
            f.write("second build's level\n")
        second = stamp()
        checks.expect("a changed file makes a new cache name", second != first)
        with devtools.PageServer(page, port) as again:
            browser.reload()
            try:
                browser.wait_for("caches.keys().then((k) => k.length === 1 && k[0] === %s)"
                                 % json.dumps(second), timeout=20)
            except devtools.DevToolsError:
                pass  # the check below tells what is there
            checks.equal("the new build's cache replaced the old one", browser.evaluate(CACHED),
                         {second: listed})
            again.stop()
        browser.set_offline(True)
        browser.reload()
        checks.equal("offline, the page is the new build's", browser.evaluate(
            "document.getElementById('marker')?.textContent"), "build two")
        checks.equal("offline, a changed file is the new build's", fetched(browser, "levels/first.txt"),
                     digest("levels/first.txt"))
        checks.equal("no uncaught error in the page", browser.exceptions, [])
except devtools.DevToolsError as error:
    checks.expect("the browser session: %s" % error, False)
finally:
    shutil.rmtree(work, ignore_errors=True)
sys.exit(checks.result())
