#!/usr/bin/env bash
# A long run in the console that watches memory: a room of many items and four computers, each
# installed from its flash drive and running its terminal, for GAME_SECONDS of game time (default
# an hour), then saved, left and opened again RELOADS times (default 10). Prints the resident
# memory after each reload, the peak, and the growth between the second and the last reload.
#   tools/soak.sh path/to/vexlor [GAME_SECONDS] [RELOADS]
set -euo pipefail
game=${1:?usage: tools/soak.sh path/to/vexlor [GAME_SECONDS] [RELOADS]}
seconds=${2:-3600}
reloads=${3:-10}
work=$(mktemp -d /tmp/vexlor-soak-XXXXXX)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
script="$work/soak.vx"

{
  echo 'room new "Soak"'
  # The large room: a grid of drives on the floor between the dresser and the computers, apart so
  # that they come to rest.
  for x in $(seq -10 9); do
    for z in $(seq 0 7); do
      echo "spawn BasicHDD $(awk "BEGIN{print 0.2*$x}") 0.05 $(awk "BEGIN{print -2.9+0.18*$z}")"
    done
  done
  # Four computers, each on its own row across the middle of the room, clear of the furniture.
  for i in 1 2 3 4; do
    z=$(awk "BEGIN{print -1.7+0.7*$i}")
    echo "spawn BasicCase -1.8 0.01 $z as case$i"
    # Side by side, so that no part lands in another's slot.
    x=-1.2
    for part in BasicBoard BasicCPU BasicCooler BasicRAM BasicSupply BasicHDD InstallerUSB BasicMonitor; do
      echo "spawn $part $x 0.3 $z as ${part}$i"
      x=$(awk "BEGIN{print $x+0.35}")
    done
    echo "advance 0.5"
    echo "insert BasicBoard$i into case$i motherboard"
    echo "insert BasicCPU$i into BasicBoard$i CPU"
    echo "insert BasicCooler$i into BasicBoard$i CPU_fan"
    echo "insert BasicRAM$i into BasicBoard$i RAM 0"
    echo "insert BasicSupply$i into case$i supply"
    echo "insert BasicHDD$i into case$i drive 0"
    echo "insert InstallerUSB$i into BasicBoard$i usb 0"
    echo "link BasicMonitor$i case$i"
    echo "power case$i"
    echo "advance 2.6"
    echo "tap Next on case$i"
    echo "tap \"\${BasicHDD$i} 500GB\" on case$i"
    echo "tap Install on case$i"
  done
  # Installation, restart into the new system, start-up and log-in; then each opens its terminal.
  echo "advance 40"
  for i in 1 2 3 4; do echo "tap Terminal on case$i"; done
  echo "advance 1"
  for i in 1 2 3 4; do echo "screen case$i"; done
  echo "memory"
  echo "advance $seconds"
  echo "memory"
  for n in $(seq 1 "$reloads"); do
    echo "room save"
    echo "room leave"
    echo 'room open "Soak"'
    echo "advance 5"
    echo "echo reload $n"
    echo "memory"
  done
  echo "quit"
} > "$script"

VEXLOR_KEYRING=0 "$game" --headless --keep-going --data-dir "$work/data" --script "$script" > "$work/out.txt" 2>&1 || true
grep -E '^error' "$work/out.txt" | sort | uniq -c | head -20 || true
awk '
  /^reload / { n = $2 }
  /^resident / {
    kb = $2; peak = $5
    if (n) { r[n] = kb; last = n }
    else print (++m == 1 ? "computers running: " : "after the game time: ") kb " KB resident, peak " peak " KB"
  }
  END {
    for (i = 1; i <= last; i++) print "reload " i ": " r[i] " KB"
    print "peak: " peak " KB"
    if (last >= 2) {
      g = (r[last] - r[2]) * 100.0 / r[2]
      printf "growth from reload 2 to reload %d: %.2f %%\n", last, g
      exit (g < 5 ? 0 : 1)
    }
  }' "$work/out.txt"
