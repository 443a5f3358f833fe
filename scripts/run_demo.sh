#!/usr/bin/env bash
# run_demo.sh [VELTRAN [SECONDS]]: runs the demo project with its loopback peer.
# The example is beside this script when installed (share/veltran, with the
# companion in ../../bin), and in ../examples in the sources.
# The peer is a stand-alone IOCP server (veltran iocp serve) on a free port of
# 127.0.0.1; the demo's IOCP client connects to it. The knob and the gear lever
# write offsets 100 and 200, which the peer prints; when the lever goes down,
# the peer answers by setting offset 300, which lights output 3 of the
# simulated board. No discovery is started.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
veltran=${1:-$here/../../bin/veltran}
seconds=${2:-4}
demo="$here/examples/demo"
[ -d "$demo" ] || demo="$here/../examples/demo"
work=$(mktemp -d)
peer=
answer=
# The peer and the helper that answers the lever end with the demo, also
# when it fails: the helper would otherwise wait for ever.
cleanup() {
    for pid in $answer $peer; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/peer_in"
"$veltran" iocp serve 0 --listen 127.0.0.1 <"$work/peer_in" >"$work/peer_out" 2>&1 &
peer=$!
exec 3>"$work/peer_in" # the peer's standard input stays open
for _ in $(seq 100); do
    grep -q '^listening on ' "$work/peer_out" && break
    sleep 0.05
done
port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/peer_out")
[ -n "$port" ] || { cat "$work/peer_out" >&2; exit 1; }

# The demo project, pointed at the peer's port, beside its ini file.
sed "s/Port=\"8092\"/Port=\"$port\"/" "$demo/demo.pscp" >"$work/demo.pscp"
cp "$demo/demo.ini" "$work/"

(until grep -q '^100=1$' "$work/peer_out"; do sleep 0.05; done && echo "300=1" >&3) &
answer=$!
"$veltran" project run "$work/demo.pscp" --sim-boards "$demo/boards.sim" --sim-trace \
    --for "$seconds"
echo "--- the loopback peer (veltran iocp serve) saw:"
sed -n '2,$p' "$work/peer_out"
