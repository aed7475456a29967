#!/usr/bin/env bash
# Builds the example rooms (tools/examples/make-examples.vx) with the game and copies their save
# files into assets/Examples. Drawn off-screen when a GL context can be made, so the rooms carry
# real pictures; headless otherwise.
#   tools/make-examples.sh path/to/vexlor
set -eu
game=${1:?usage: tools/make-examples.sh path/to/vexlor}
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d /tmp/vexlor-examples-XXXXXX)
trap 'rm -rf "$data"' EXIT
if ! SDL_VIDEODRIVER=offscreen VEXLOR_KEYRING=0 "$game" --windowed 1280x720 --data-dir "$data" --script "$here/examples/make-examples.vx"; then
  rm -rf "$data/saves"
  VEXLOR_KEYRING=0 "$game" --headless --data-dir "$data" --script "$here/examples/make-examples.vx"
fi
mkdir -p "$here/../assets/Examples"
for room in "Workshop" "Loft Studio" "Hidden Room"; do
  cp "$data/saves/$room.qx" "$here/../assets/Examples/$room.qx"
done
echo "examples written to assets/Examples"
