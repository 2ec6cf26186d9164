"""The browser tests' reporting: each check prints ok or FAIL with what was seen; the run fails if
any did."""

import sys


class Checks:
    def __init__(self):
        self.failed = 0

    def expect(self, what, condition, detail=""):
        if condition:
            print("ok: " + what, flush=True)
        else:
            self.failed += 1
            print("FAIL: " + what + (": " + detail if detail else ""), flush=True)
        return bool(condition)

    def equal(self, what, seen, wanted):
        return self.expect(what, seen == wanted, "got %r, wanted %r" % (seen, wanted))

    def result(self):
        return 1 if self.failed else 0
