#!/bin/sh
# Runs a command where only the loopback network exists (a network namespace
# of its own, when the system lets an ordinary user make one), so that no
# input of a fuzz target, whatever address it names, reaches another
# machine: a connect elsewhere fails at once. Without namespaces the
# command runs as it is.
if command -v unshare >/dev/null 2>&1 && command -v ip >/dev/null 2>&1 &&
  unshare -rn ip link set lo up >/dev/null 2>&1; then
  exec unshare -rn sh -c 'ip link set lo up && exec "$@"' sh "$@"
fi
exec "$@"
