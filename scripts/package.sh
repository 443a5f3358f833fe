#!/usr/bin/env bash
# package.sh [OUT_DIR]: builds the Debian packages veltran (the companion,
# the boards' udev rule, the example project) and veltran7 (the editor and
# the player) from a Release build in build-package, into OUT_DIR (default:
# packages/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/packages}" && cd "${1:-$root/packages}" && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" build-package -DCMAKE_BUILD_TYPE=Release -DVELTRAN_TESTS=OFF \
    -DVELTRAN_BENCHMARKS=OFF
cpack -G DEB --config "$root/build-package/CPackConfig.cmake" -B "$out"
rm -rf "$out/_CPack_Packages"
ls -l "$out"/*.deb
