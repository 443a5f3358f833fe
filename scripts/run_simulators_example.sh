#!/usr/bin/env bash
# run_simulators_example.sh VELTRAN [SECONDS]: runs the simulator links example
# while the FSUIPC and iFly peers run (under a peer tag of this run, so that
# it never meets another peer on the machine), then prints what each peer saw.
# Once the project's FSUIPC link is open, the FSUIPC peer sets offset 0x0560 to
# 41, which the script answers by writing 42 to 0x0BC8; once the iFly link
# sent its first command, the iFly peer switches Lights_Test_status on (a
# variable the project registers only through its TEST_LIGHT request), which
# lights output 2 of the simulated board.
set -euo pipefail
veltran=$1
seconds=${2:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
example="$root/examples/simulators"
work=$(mktemp -d)
export VELTRAN_PEER_TAG=example$$
peers=()
cleanup() {
    for pid in "${peers[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/fsuipc.in" "$work/ifly.in"
"$veltran" peer fsuipc <"$work/fsuipc.in" >"$work/fsuipc.out" 2>&1 &
peers+=($!)
"$veltran" peer ifly <"$work/ifly.in" >"$work/ifly.out" 2>&1 &
peers+=($!)
exec 3>"$work/fsuipc.in" 4>"$work/ifly.in" # the peers' standard input stays open
sleep 0.3 # the peers take their names
answer() { # answer FILE LINE FD REPLY: sends REPLY once LINE was printed
    (until grep -qx "$2" "$1"; do sleep 0.05; done && echo "$4" >&"$3") &
}
answer "$work/fsuipc.out" open 3 "set 0x0560 4 41"
peers+=($!)
answer "$work/ifly.out" "command 0 KEY_COMMAND_GENERAL_LANDING_LIGHT 1" 4 "set Lights_Test_status 1"
peers+=($!)

"$veltran" project run "$example/simulators.pscp" --sim-boards "$example/boards.sim" \
    --sim-trace --for "$seconds"
echo "--- the FSUIPC peer saw:"
cat "$work/fsuipc.out"
echo "--- the iFly peer saw:"
cat "$work/ifly.out"
