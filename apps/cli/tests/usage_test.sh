#!/usr/bin/env bash
# usage_test.sh VELTRAN VELTRAN7 VELTRAN_7_RUNTIME: --help prints the usage on
# standard output and exits 0; a usage error prints it on standard error and
# exits 2, before any window or board opens.
set -uo pipefail
veltran=$1
editor=$2
player=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS STREAM TEXT PROGRAM ARGS...: the program exits STATUS and
# STREAM (out or err) holds TEXT, starting with "usage:".
expect() {
    local status=$1 stream=$2 text=$3
    shift 3
    timeout 20 "$@" >"$work/out" 2>"$work/err"
    local got=$?
    local shown="${*##*/}"
    if [ $got -ne "$status" ]; then
        echo "FAIL: $shown exits $got, not $status: $(cat "$work/err")"
        failures=$((failures + 1))
    elif ! grep -q '^usage:$' "$work/$stream" || ! grep -qF -- "$text" "$work/$stream"; then
        echo "FAIL: $shown: no usage with '$text' on std$stream: $(cat "$work/$stream")"
        failures=$((failures + 1))
    fi
}

expect 0 out "veltran project run FILE" "$veltran" --help
expect 2 err "veltran iocp serve PORT" "$veltran"
expect 2 err "veltran boards list" "$veltran" bogus
expect 2 err "veltran --version" "$veltran" --version extra
for group in boards exe project script iocp peer bridge; do
    expect 0 out "veltran $group " "$veltran" "$group" --help
    if grep -v '^usage:$' "$work/out" | grep -qv "^veltran $group "; then
        echo "FAIL: veltran $group --help shows other commands: $(cat "$work/out")"
        failures=$((failures + 1))
    fi
    expect 2 err "veltran $group " "$veltran" "$group"
    expect 2 err "veltran $group " "$veltran" "$group" no-such-subcommand
done
expect 0 out "veltran project run FILE" "$veltran" project run --help
expect 2 err "veltran project run FILE" "$veltran" project run
expect 2 err "veltran project run FILE" "$veltran" project run demo.pscp --sim-boards
expect 2 err "veltran project run FILE" "$veltran" project run demo.pscp --for soon
expect 2 err "veltran project run FILE" "$veltran" project run demo.pscp --script-limit -5
expect 2 err "veltran boards list" "$veltran" boards list --sim-boards
expect 2 err "veltran boards list" "$veltran" boards sim --for 1
expect 2 err "veltran script run" "$veltran" script run --max-steps 0 a.pas
expect 2 err "veltran iocp set" "$veltran" iocp set localhost 1=2
expect 2 err "veltran peer fsuipc" "$veltran" peer fsuipc --for never

expect 0 out "VELTRAN7 [DEBUG | PROJECT [RUN]]" "$editor" --help
expect 2 err "VELTRAN7 [DEBUG | PROJECT [RUN]]" "$editor" --no-such-option
expect 2 err "VELTRAN7 [DEBUG | PROJECT [RUN]]" "$editor" demo.pscp RUN --script-limit 1s
expect 2 err "VELTRAN7 [DEBUG | PROJECT [RUN]]" "$editor" --sim-boards

expect 0 out "VELTRAN_7_RUNTIME [--headless]" "$player" --help
expect 2 err "VELTRAN_7_RUNTIME [--headless]" "$player" --headless --script-limit -1
expect 2 err "VELTRAN_7_RUNTIME [--headless]" "$player" --headless demo.pscp
# With a display, too: a usage error opens no message box that waits for a click.
expect 2 err "VELTRAN_7_RUNTIME [--headless]" env QT_QPA_PLATFORM=offscreen "$player" --sim-boards

[ $failures -eq 0 ] || exit 1
echo "usage: ok"
