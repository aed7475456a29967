#!/usr/bin/env bash
# Runs one console script against the game, headless, in a data folder of its own.
set -u
game=$1
script=$2
data=$(mktemp -d /tmp/vexlor-scenario-XXXXXX)
trap 'rm -rf "$data"' EXIT
cd "$(dirname "$script")"
VEXLOR_KEYRING=0 "$game" --headless --data-dir "$data" --script "$script"
