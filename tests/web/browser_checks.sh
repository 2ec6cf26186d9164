# Sourced by the browser tests: exits 77 when what they need is not installed.
if [ ! -x "${VT_CHROMIUM:-/usr/bin/chromium}" ]; then echo "SKIP: chromium is not installed"; exit 77; fi
if ! /usr/bin/python3 -c 'import websocket' 2>/dev/null; then
  echo "SKIP: python3-websocket is not installed"; exit 77
fi
