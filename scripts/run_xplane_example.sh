#!/usr/bin/env bash
# run_xplane_example.sh VELTRAN [SECONDS]: flies the X-Plane example panel on
# simulated boards against the test suite's fake X-Plane. The fake X-Plane,
# the bridge and the project's IOCP client all stay on 127.0.0.1, on free ports.
set -euo pipefail
veltran=$1
seconds=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
example="$root/examples/xplane"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# The first line PATTERN's sed expression prints from FILE, waiting for it.
wait_for() {
    for _ in $(seq 200); do
        value=$(sed -n "$2" "$1")
        [ -n "$value" ] && { echo "$value"; return; }
        sleep 0.05
    done
    cat "$1" >&2
    return 1
}

python3 "$root/tools/tests/fake_xplane.py" fly >"$work/xplane_out" 2>&1 &
pids+=($!)
xplane_port=$(wait_for "$work/xplane_out" 's/^fake X-Plane on 127\.0\.0\.1:\([0-9]*\)$/\1/p')

"$veltran" bridge xplane --map "$example/panel.map" --xplane "127.0.0.1:$xplane_port" \
    --port 0 --listen 127.0.0.1 >"$work/bridge_out" 2>&1 &
pids+=($!)
port=$(wait_for "$work/bridge_out" 's/^serving .* on 127\.0\.0\.1:\([0-9]*\) for .*$/\1/p')

sed "s/Port=\"8092\"/Port=\"$port\"/" "$example/xplane_panel.pscp" >"$work/xplane_panel.pscp"
"$veltran" project run "$work/xplane_panel.pscp" --sim-boards "$example/boards.sim" --sim-trace \
    --for "$seconds"
echo "--- the bridge said:"
cat "$work/bridge_out"
