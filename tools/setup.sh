#!/usr/bin/env bash
# Installs the Debian packages Vexlor needs that are missing (tools/packages.txt), builds the game,
# and then runs it or its tests.
#   tools/setup.sh run [game options]   install, build (Release), start the game
#   tools/setup.sh test                 install, build, run the whole test suite
#   tools/setup.sh build                install and build only
# Environment: BUILD_DIR (default build), BUILD_TYPE (default Release), JOBS (default: all cores).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mode=${1:-build}
shift || true

mapfile -t wanted < <(grep -v '^\s*#' tools/packages.txt | sed '/^\s*$/d')
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
  if [ "$(id -u)" -ne 0 ]; then
    echo "Vexlor needs these Debian packages. Install them as root, then run this again:" >&2
    echo "  sudo apt-get update && sudo ${cmd[*]}" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
fi

build_dir=${BUILD_DIR:-build}
build_type=${BUILD_TYPE:-Release}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" ${CMAKE_ARGS:-}
cmake --build "$build_dir" -j "$jobs"

case "$mode" in
  build) ;;
  run) exec "$build_dir/bin/vexlor" "$@" ;;
  test) ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 600 ;;
  *) echo "usage: tools/setup.sh run|test|build" >&2; exit 2 ;;
esac
