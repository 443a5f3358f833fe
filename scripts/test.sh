#!/usr/bin/env bash
# Sets up the machine, checks the layout of the sources and the layering,
# builds everything with the address and undefined-behaviour sanitizers and
# warnings as errors, runs the whole test suite, then the fuzz targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/check_format.sh" "$root"
bash "$root/scripts/check_layers.sh" "$root"
bash "$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DVELTRAN_SANITIZE=ON \
    -DVELTRAN_WERROR=ON -DVELTRAN_BENCHMARKS=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
cd "$root/build-asan"
ctest --output-on-failure --parallel "$(nproc)" "$@"
# The fuzz targets, each over its seeds and a few thousand mutations.
bash "$root/scripts/fuzz.sh" build-fuzz
