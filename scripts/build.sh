#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures (once) and builds the project in DIR.
# VELTRAN_BUILD_COMMAND, when set, builds instead of cmake --build (it is
# given the folder), e.g. a wrapper that shares the machine with other builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
if [ -n "${VELTRAN_BUILD_COMMAND:-}" ]; then
    $VELTRAN_BUILD_COMMAND "$root/$dir"
else
    cmake --build "$root/$dir" --parallel "$(nproc)"
fi
