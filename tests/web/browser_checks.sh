# Sourced by the browser tests: exits 77 when what they need is not installed, or when this machine
# cannot give Chromium its sandbox (a container or chroot without user namespaces, as an ordinary
# user; root runs it without the sandbox). Any other failure to start is left to the test to report.
chromium=${VT_CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$chromium" ]; then echo "SKIP: chromium is not installed"; exit 77; fi
if ! /usr/bin/python3 -c 'import websocket' 2>/dev/null; then
  echo "SKIP: python3-websocket is not installed"; exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
  probe_profile=$(mktemp -d)
  probe_log=$(timeout 60 "$chromium" --headless=new --user-data-dir="$probe_profile" --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync --dump-dom about:blank 2>&1 >/dev/null)
  probe_status=$?
  rm -rf "$probe_profile"
  if [ $probe_status -ne 0 ] && printf '%s\n' "$probe_log" | grep -q "No usable sandbox"; then
    echo "SKIP: Chromium cannot start its sandbox here (no user namespaces for this user); the page tests need it"
    exit 77
  fi
  unset probe_profile probe_log probe_status
fi
