"""tools/serve-web (make serve-web): it listens on 127.0.0.1 alone unless WEB_HOST names another
address, and serves the page's files with the types a browser needs, compressed when the browser
accepts it (the files written beside them when up to date, else gzipped by the server).

usage: serve_test.py SOURCE_DIR
"""

import gzip
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import Checks  # noqa: E402

source = sys.argv[1]
serve = os.path.join(source, "tools", "serve-web")
checks = Checks()
work = tempfile.mkdtemp(prefix="vt-serve-")
page = os.path.join(work, "page")
os.makedirs(page)
WASM = b"\0asm\1\0\0\0" + bytes(range(256)) * 64
for name, data in (("index.html", b"<!doctype html><title>x</title>"), ("game.wasm", WASM),
                   ("manifest.webmanifest", b"{}"), ("icon.png", b"\x89PNG\r\n\x1a\n" + bytes(4000)),
                   ("game.js", b"console.log('the file itself');\n" * 50)):
    with open(os.path.join(page, name), "wb") as f:
        f.write(data)
# game.js has an up-to-date brotli copy (made by tools/web-offline; here a stand-in marked as the
# copy) and an older gzip one, which must not be sent for the newer file.
with open(os.path.join(page, "game.js.br"), "wb") as f:
    f.write(b"the brotli copy")
with open(os.path.join(page, "game.js.gz"), "wb") as f:
    f.write(gzip.compress(b"an older build"))
os.utime(os.path.join(page, "game.js.gz"), (1000, 1000))


def get(port, name, encodings=None, headers=None):
    """(status, headers, body) of a GET with that Accept-Encoding (None: the header left out)."""
    request = urllib.request.Request("http://127.0.0.1:%d/%s" % (port, name), headers=headers or {})
    if encodings is not None:
        request.add_header("Accept-Encoding", encodings)
    try:
        with urllib.request.urlopen(request, timeout=5) as reply:
            return reply.status, reply.headers, reply.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, b""


def start(host):
    """serve-web on a free port with WEB_HOST set to host (None: unset); returns it and its port."""
    env = {k: v for k, v in os.environ.items() if k not in ("WEB_HOST", "WEB_PORT")}
    if host is not None:
        env["WEB_HOST"] = host
    process = subprocess.Popen([serve, page, "0"], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
    line = process.stdout.readline()
    try:
        return process, int(line.rsplit(":", 1)[1].split("/")[0])
    except (IndexError, ValueError):
        process.kill()
        raise RuntimeError("serve-web did not start: %r" % line)


def listening(port):
    """The local addresses of the IPv4 sockets listening on that port (from /proc/net/tcp)."""
    found = []
    with open("/proc/net/tcp") as f:
        for row in list(f)[1:]:
            local, state = row.split()[1], row.split()[3]
            address, hex_port = local.split(":")
            if state == "0A" and int(hex_port, 16) == port:
                found.append(socket.inet_ntoa(bytes.fromhex(address)[::-1]))
    return found


def reaches(address, port):
    try:
        with socket.create_connection((address, port), timeout=2):
            return True
    except OSError:
        return False


try:
    # 127.0.0.2 is this machine too, but a socket on 127.0.0.1 alone does not answer there.
    for host, wanted, other_address_answers in ((None, "127.0.0.1", False), ("", "127.0.0.1", False),
                                                ("0.0.0.0", "0.0.0.0", True)):
        process, port = start(host)
        try:
            what = "WEB_HOST %s" % ("unset" if host is None else repr(host))
            checks.equal(what + ": listens on " + wanted, listening(port), [wanted])
            checks.equal(what + ": another address of this machine %s" %
                         ("answers" if other_address_answers else "is refused"),
                         reaches("127.0.0.2", port), other_address_answers)
        finally:
            process.terminate()
            process.wait()

    process, port = start(None)
    try:
        for name, wanted in (("game.wasm", "application/wasm"),
                             ("manifest.webmanifest", "application/manifest+json"),
                             ("", "text/html")):
            with urllib.request.urlopen("http://127.0.0.1:%d/%s" % (port, name), timeout=5) as reply:
                checks.equal("/%s is served as %s and revalidated each load" % (name, wanted),
                             (reply.headers.get_content_type(), reply.headers["Cache-Control"]),
                             (wanted, "no-cache"))

        status, headers, body = get(port, "game.wasm", "gzip, deflate")
        checks.equal("the wasm goes gzipped to a browser that takes gzip, and says so",
                     (status, headers["Content-Encoding"], headers["Vary"], int(headers["Content-Length"]),
                      gzip.decompress(body) == WASM), (200, "gzip", "Accept-Encoding", len(body), True))
        checks.expect("gzipped, it is smaller", len(body) < len(WASM) / 4, "%d bytes" % len(body))
        for encodings in (None, "identity", "gzip;q=0"):
            status, headers, body = get(port, "game.wasm", encodings)
            checks.equal("Accept-Encoding %r: the wasm as it is" % encodings,
                         (status, headers["Content-Encoding"], body == WASM), (200, None, True))
        status, headers, body = get(port, "icon.png", "gzip")
        checks.equal("a picture is sent as it is", (headers["Content-Encoding"], len(body)), (None, 4008))
        status, headers, body = get(port, "game.js", "gzip, br")
        checks.equal("an up-to-date brotli copy is sent to a browser that takes brotli",
                     (headers["Content-Encoding"], body), ("br", b"the brotli copy"))
        status, headers, body = get(port, "game.js", "gzip")
        checks.equal("a gzip copy older than its file is not sent: the file is gzipped afresh",
                     (headers["Content-Encoding"], gzip.decompress(body)[:31]),
                     ("gzip", b"console.log('the file itself');"))
        checks.equal("the copies themselves are not served", get(port, "game.js.br", "br")[0], 404)
        modified = get(port, "game.wasm", "gzip")[1]["Last-Modified"]
        checks.equal("unchanged since the browser's copy: 304",
                     get(port, "game.wasm", "gzip", {"If-Modified-Since": modified})[0], 304)
        checks.equal("the folder's own address is its index page, compressed",
                     get(port, "", "gzip")[1]["Content-Encoding"], "gzip")
    finally:
        process.terminate()
        process.wait()

    empty = os.path.join(work, "empty")
    os.makedirs(empty)
    refused = subprocess.run([serve, empty, "0"], capture_output=True, text=True, timeout=10)
    checks.expect("a folder without a page is refused with a message",
                  refused.returncode != 0 and "make web" in refused.stderr, refused.stderr)
    busy = socket.socket()
    busy.bind(("127.0.0.1", 0))
    busy.listen()
    taken = subprocess.run([serve, page, str(busy.getsockname()[1])], capture_output=True, text=True,
                           timeout=10)
    busy.close()
    checks.expect("a port in use is refused with a message",
                  taken.returncode != 0 and "cannot listen" in taken.stderr, taken.stderr)
finally:
    shutil.rmtree(work, ignore_errors=True)
sys.exit(checks.result())
