#!/usr/bin/env bash
# make serve-web's server (tools/serve-web): 127.0.0.1 only unless asked, the browser's file types.
# $1: the folder of the built programs (unused), $2: the source folder.
exec /usr/bin/python3 "$2/tests/web/serve_test.py" "$2"
