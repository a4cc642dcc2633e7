#!/usr/bin/env bash
# The program as a screen reader meets it: on a virtual X display with its own
# session bus and accessibility bus, the window is driven and read over AT-SPI
# (atspi_client.py) and what it reads must equal --csv.
#
#   atspi_smoke.sh MOTOTYOU MAKE_DEMO_BOOKS CLIENT DUMP_FILE [sanitized]
#
# Exits 77 (ctest's skip) saying why when this machine cannot run it: no X
# server, no session bus, no AT-SPI, no pyatspi, or a sanitizer build (Qt's
# xcb plugin and the accessibility bridge are not built with the sanitizers).
set -u
program=$1 demo=$2 client=$3 dump=$4 sanitized=${5:-}
skip() {
  echo "SKIP: $*"
  exit 77
}

[ -z "$sanitized" ] || skip "a sanitizer build: Qt's xcb platform and AT-SPI bridge are not instrumented"
for tool in xvfb-run:xvfb dbus-run-session:dbus-daemon gdbus:libglib2.0-bin xauth:xauth; do
  command -v "${tool%%:*}" >/dev/null 2>&1 || skip "${tool%%:*} is missing (package ${tool#*:})"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi-bus-launcher is missing (package at-spi2-core)"
python=
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then
    python=$candidate
    break
  fi
done
[ -n "$python" ] || skip "no python3 with pyatspi (package python3-pyatspi)"
[ -e "$(dirname "$program")/mototyou-window" ] || skip "mototyou-window is not built beside $program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$demo" --out "$work/books" --year 2026 >/dev/null || { echo "the demo books could not be written"; exit 1; }
month=2026-05
account=現金
LANG=C.UTF-8 LC_ALL=C.UTF-8 "$program" --data "$work/books" --month "$month" --account "$account" --csv \
  >"$work/ledger.csv" || { echo "--csv failed"; exit 1; }

cat >"$work/session.sh" <<'EOF'
set -u
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=C.UTF-8 LC_ALL=C.UTF-8
# With AT_SPI_BUS_ADDRESS set, Qt 6.4 never joins the bus: the bus is
# started through the session bus and found there, as a desktop does.
unset AT_SPI_BUS_ADDRESS
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.a11y.Bus.GetAddress >/dev/null || { echo "SKIP: the accessibility bus does not start"; exit 77; }
# The window opens with the month picker, as the user meets it.
"$PROGRAM" --data "$BOOKS" >"$WORK/program.log" 2>&1 &
pid=$!
timeout 120 "$PYTHON" "$CLIENT" --month "$MONTH" --account "$ACCOUNT" --csv "$WORK/ledger.csv" --dump "$DUMP"
status=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ $status -eq 0 ] || { echo "--- program output"; cat "$WORK/program.log"; }
exit $status
EOF
export PROGRAM=$program BOOKS=$work/books WORK=$work PYTHON=$python CLIENT=$client DUMP=$dump MONTH=$month \
  ACCOUNT=$account
xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- bash "$work/session.sh"
status=$?
[ $status -eq 0 ] && echo "the accessible tree is in $dump"
exit $status
