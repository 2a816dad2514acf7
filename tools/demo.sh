#!/usr/bin/env bash
# Runs the client against the simulated camera host on 127.0.0.1, with a
# settings store of its own: tools/demo.sh <folder of orvrc, orvhost-sim,
# orvrc-settings and orvrc-camtype>
# With no display the client runs offscreen for a few seconds and writes a
# screenshot of its main window (ORVRC_DEMO_SECONDS and ORVRC_DEMO_SHOT
# change how long and where). The host's log of every request it answered
# (PTZ commands, presets, extra functions included) is kept in
# ORVRC_DEMO_HOSTLOG (orvhost-sim.log beside the bin folder).
set -euo pipefail
bindir=$(cd "${1:?usage: tools/demo.sh <bindir>}" && pwd)
for exe in orvrc orvhost-sim orvrc-settings orvrc-camtype; do
  [ -x "$bindir/$exe" ] || { echo "demo: $bindir/$exe is missing (run ./dev build)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/orvrc-demo.XXXXXX")
host_pid=""
cleanup() {
  if [ -n "$host_pid" ]; then kill "$host_pid" 2>/dev/null || true; wait "$host_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

user=demo
password=demo
camtype="Simulated PTZ"
hostlog=${ORVRC_DEMO_HOSTLOG:-$(dirname "$bindir")/orvhost-sim.log}
"$bindir/orvhost-sim" --address 127.0.0.1 --port 0 --user "$user" --password "$password" \
  --cameras 4 --size 320x240 --type "$camtype" --log "$hostlog" > "$work/host.out" &
host_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^orvhost-sim listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/host.out")
  [ -n "$port" ] && break
  kill -0 "$host_pid" 2>/dev/null || { echo "demo: the simulated host did not start" >&2; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "demo: the simulated host did not report its port" >&2; exit 1; }
echo "demo: simulated host with 4 cameras on 127.0.0.1:$port"

# A settings store and program folder of the demo's own, written through the
# settings tool (the record's layout lives only in the client).
export ORVRC_HOME="$work/home" ORVRC_REGISTRY_DIR="$work/registry"
mkdir -p "$ORVRC_HOME" "$ORVRC_REGISTRY_DIR"
"$bindir/orvrc-settings" set noversioncheck=1 panel=340 width=1000 height=640 hostname="Demo host" \
  host=127.0.0.1 port="$port" user="$user" password="$password" refresh=200 autoconnect=1
# The cameras' type, so that the PTZ panel has live buttons: pan, tilt, home,
# zoom and four presets (the focus buttons stay off).
"$bindir/orvrc-camtype" save "$ORVRC_HOME" name="$camtype" panleft=/ptz?move=left panright=/ptz?move=right \
  tiltup=/ptz?move=up tiltdown=/ptz?move=down panhome=/ptz?move=home zoomin=/ptz?zoom=in zoomout=/ptz?zoom=out \
  preset=/ptz?preset= presets=4 > /dev/null
echo "demo: the host logs every request it answers to $hostlog"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: starting the client (close its window to end the demo)"
  "$bindir/orvrc"
else
  seconds=${ORVRC_DEMO_SECONDS:-6}
  shot=${ORVRC_DEMO_SHOT:-$(dirname "$bindir")/orvrc-demo.png}
  echo "demo: no display; running the client offscreen for $seconds seconds"
  # The offscreen screen is as large as a laptop's (Qt's own is 800 x 800),
  # so that the window keeps the 1000 x 640 set above and the screenshot
  # shows it at that size.
  cat > "$work/screen.json" <<'JSON'
{ "screens": [ { "name": "demo", "x": 0, "y": 0, "width": 1280, "height": 800,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
  QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" ORVRC_QUIT_AFTER_MS=$((seconds * 1000)) \
    ORVRC_SCREENSHOT="$shot" "$bindir/orvrc"
  echo "demo: screenshot of the main window: $shot"
fi
