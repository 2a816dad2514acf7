#!/usr/bin/env bash
# Runs the client against the simulated camera host on 127.0.0.1, with a
# settings store of its own: tools/demo.sh <folder of orvrc and orvhost-sim>
# With no display the client runs offscreen for a few seconds and writes a
# screenshot of its main window (ORVRC_DEMO_SECONDS and ORVRC_DEMO_SHOT
# change how long and where).
set -euo pipefail
bindir=$(cd "${1:?usage: tools/demo.sh <bindir>}" && pwd)
for exe in orvrc orvhost-sim; do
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
"$bindir/orvhost-sim" --address 127.0.0.1 --port 0 --user "$user" --password "$password" \
  --cameras 4 --size 320x240 > "$work/host.out" &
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

# A settings store and program folder of the demo's own.
export ORVRC_HOME="$work/home" ORVRC_REGISTRY_DIR="$work/registry"
mkdir -p "$ORVRC_HOME" "$ORVRC_REGISTRY_DIR"
/usr/bin/python3 - "$ORVRC_REGISTRY_DIR" "$port" "$user" "$password" <<'PY'
import os, struct, sys
root, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
key = os.path.join(root, "HKEY_CURRENT_USER", "Software", "QuenDral", "orvclient1")
os.makedirs(key, exist_ok=True)
config = bytearray(2944)
def put_string(offset, text, capacity=255):
    data = text.encode("latin-1")[:capacity]
    config[offset] = len(data)
    config[offset + 1:offset + 1 + len(data)] = data
# The defaults the client starts from, then the demo host.
config[0] = 1                                   # no version check
struct.pack_into("<i", config, 4, 340)          # thumbnail panel width
config[265], config[266], config[267] = 1, 1, 78
struct.pack_into("<i", config, 268, 8080)
put_string(272, "MS Sans Serif", 36)
config[309] = 128
struct.pack_into("<ii", config, 592, 1000, 640) # window size
put_string(608, "Demo host")
put_string(864, "127.0.0.1")
struct.pack_into("<i", config, 1120, port)
put_string(1124, user)
put_string(1380, password)
struct.pack_into("<i", config, 2916, 200)       # refresh every 200 ms
config[2932] = 1                                # connect at start-up
with open(os.path.join(key, "CONFIG"), "wb") as f:
    f.write(config)
PY

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: starting the client (close its window to end the demo)"
  "$bindir/orvrc"
else
  seconds=${ORVRC_DEMO_SECONDS:-6}
  shot=${ORVRC_DEMO_SHOT:-$(dirname "$bindir")/orvrc-demo.png}
  echo "demo: no display; running the client offscreen for $seconds seconds"
  QT_QPA_PLATFORM=offscreen ORVRC_QUIT_AFTER_MS=$((seconds * 1000)) ORVRC_SCREENSHOT="$shot" "$bindir/orvrc"
  echo "demo: screenshot of the main window: $shot"
fi
