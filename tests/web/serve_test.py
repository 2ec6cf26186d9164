"""tools/serve-web (make serve-web): it listens on 127.0.0.1 alone unless WEB_HOST names another
address, and serves the page's files with the types a browser needs.

usage: serve_test.py SOURCE_DIR
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import Checks  # noqa: E402

source = sys.argv[1]
serve = os.path.join(source, "tools", "serve-web")
checks = Checks()
work = tempfile.mkdtemp(prefix="vt-serve-")
page = os.path.join(work, "page")
os.makedirs(page)
for name, data in (("index.html", b"<!doctype html><title>x</title>"), ("game.wasm", b"\0asm\1\0\0\0"),
                   ("manifest.webmanifest", b"{}")):
    with open(os.path.join(page, name), "wb") as f:
        f.write(data)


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
