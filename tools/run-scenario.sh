#!/usr/bin/env bash
# Runs one console script against the game, headless, in a data folder of its own.
# A script with the line "# needs: vexlor-server" gets the game's web service of its own too:
# vexlor-server (beside the game) on a free loopback port with a fresh database, and the game's
# "ServerUrl" setting pointing at it; lines "# server: COMMAND ARGS" run vexlor-server's own
# commands on that database before it serves.
set -u
game=$1
script=$2
data=$(mktemp -d /tmp/vexlor-scenario-XXXXXX)
server_pid=
server_data=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; fi
  rm -rf "$data"
  if [ -n "$server_data" ]; then rm -rf "$server_data"; fi
}
trap cleanup EXIT
extra=()
if grep -qx '# needs: vexlor-server' "$script"; then
  server="$(dirname "$game")/vexlor-server"
  server_data=$(mktemp -d /tmp/vexlor-scenario-server-XXXXXX)
  # "# server: COMMAND ARGS" lines prepare the database first (add-code SPRING 500 0.5, …).
  while read -r -a words; do
    "$server" --data-dir "$server_data" "${words[@]}" >/dev/null </dev/null || { echo "error: vexlor-server ${words[*]} failed" >&2; exit 2; }
  done < <(sed -n 's/^# server: //p' "$script")
  "$server" --port 0 --data-dir "$server_data" --threads 4 >"$server_data/out" 2>&1 &
  server_pid=$!
  url=
  for _ in $(seq 1 100); do
    url=$(sed -n 's/^listening on \(http:[^ ]*\).*/\1/p' "$server_data/out")
    [ -n "$url" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$url" ]; then
    echo "error: vexlor-server did not start:" >&2
    cat "$server_data/out" >&2
    exit 2
  fi
  extra=(--set "ServerUrl=$url")
fi
cd "$(dirname "$script")"
VEXLOR_KEYRING=0 "$game" --headless --data-dir "$data" "${extra[@]}" --script "$script"
