#!/usr/bin/env bash
# fuzz.sh [--runs N | --seconds S] [--no-build] [DIR [TARGET...]]
#
# Configures and builds the libFuzzer targets with clang and the address and
# undefined-behaviour sanitizers in DIR (default build-fuzz, beside the
# sources), then runs each TARGET (default: all of them) over its seeds for
# N executions (default 4000: the seeds and a few thousand mutations) or for
# S seconds, one after the other, and prints one line per target. Fails when
# any target finds a crash, a leak, a hang or a broken check; the input that
# did it is kept in DIR/findings.
#
# New inputs that reach new code are kept in DIR/corpus/TARGET, so that a
# later run goes on from there; the seeds in the sources are only read.
# VELTRAN_BUILD_COMMAND replaces `cmake --build` (e.g. a build lock wrapper).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

limit=(-runs=4000)
build=1
while [ $# -gt 0 ]; do
    case $1 in
    --runs) limit=(-runs="$2"); shift 2 ;;
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    --no-build) build=0; shift ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
done
dir=${1:-build-fuzz}
[ $# -gt 0 ] && shift
case $dir in /*) ;; *) dir=$root/$dir ;; esac

started=$SECONDS
if [ $build = 1 ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DVELTRAN_FUZZ=ON -DVELTRAN_SANITIZE=ON -DVELTRAN_TESTS=OFF \
        "${launcher[@]}" >/dev/null
    read -r -a build_command <<<"${VELTRAN_BUILD_COMMAND:-cmake --build}"
    "${build_command[@]}" "$dir" --target fuzzers --parallel "$(nproc)"
fi
built=$((SECONDS - started))

mkdir -p "$dir/findings" "$dir/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
while IFS=$'\t' read -r name program seeds dict; do
    [ -n "$name" ] || continue
    if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
    corpus=$dir/corpus/$name
    log=$dir/logs/$name.log
    mkdir -p "$corpus"
    options=("${limit[@]}" -timeout=10 -print_final_stats=1 -artifact_prefix="$dir/findings/$name-")
    [ "$dict" != - ] && options+=(-dict="$dict")
    begin=$SECONDS
    status=0
    "$program" "${options[@]}" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    size=$(find "$corpus" -type f | wc -l)
    if [ $status = 0 ]; then
        verdict=ok
    else
        verdict="FAILED (exit $status, see $log)"
        failed+=("$name")
    fi
    printf '%-24s %s: %s runs in %ss, %s exec/s, corpus %s\n' "$name" "$verdict" "${runs:-?}" \
        $((SECONDS - begin)) "${speed:-?}" "$size"
done <"$dir/fuzzers.tsv"

echo "fuzz: built in ${built}s, all in $((SECONDS - started))s"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: findings in ${failed[*]} (inputs in $dir/findings)" >&2
    exit 1
fi
