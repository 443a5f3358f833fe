#!/usr/bin/env bash
# screenshots.sh [OUT_DIR]: renders the windows of both programs on the demo
# project, and the board test windows on simulated boards, as PNG files under
# the offscreen platform, each at scale 1, at scale 2 (suffix @2x) and in a
# dark palette (suffix -dark). The programs
# come from the build folder $VELTRAN_BUILD (default build-asan), a build with
# the tests; OUT_DIR defaults to its folder "screenshots".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/${VELTRAN_BUILD:-build-asan}"
out=${1:-$build/screenshots}
shots="$build/ui/tests"
for program in editor_window_shot board_windows_shot player_window_shot; do
    if [ ! -x "$shots/$program" ]; then
        echo "screenshots: $shots/$program is missing; build the target $program first" >&2
        exit 1
    fi
done
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
# suffix, scale, extra argument
looks=(":1:" "@2x:2:" "-dark:1:--dark")
for look in "${looks[@]}"; do
    IFS=: read -r suffix scale dark <<<"$look"
    QT_SCALE_FACTOR=$scale "$shots/editor_window_shot" "$out" "$suffix" $dark
    QT_SCALE_FACTOR=$scale "$shots/board_windows_shot" "$out" "$suffix" $dark
    QT_SCALE_FACTOR=$scale "$shots/player_window_shot" "$out/player$suffix.png" $dark
done
ls "$out"/*.png
