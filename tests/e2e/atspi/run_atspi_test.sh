#!/usr/bin/env bash
# Runs Python tests of the windows through the accessibility tree: in a D-Bus session of their
# own (the accessibility bus starts in it on demand and ends with it), with the system's Python
# and its pyatspi. Usage: run_atspi_test.sh KEYLOOM_BINARY TEST_MODULE...
set -euo pipefail
cd "$(dirname "$0")"
export KEYLOOM_BINARY=$1
shift
export PYTHONDONTWRITEBYTECODE=1
# The session ends with the tests; timeout bounds a test run that hangs.
exec timeout --kill-after=10 280 dbus-run-session -- /usr/bin/python3 -W ignore::DeprecationWarning \
    -m unittest -v "$@"
