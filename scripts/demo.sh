#!/usr/bin/env bash
# Sets up the machine, builds the programs and runs the built-in demo project
# for a few seconds on simulated boards with a loopback IOCP peer, printing its
# log, what the boards show and what the peer received.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=Release -DVELTRAN_TESTS=OFF
bash "$root/scripts/run_demo.sh" "$root/build/apps/cli/veltran" 4
