#!/usr/bin/env bash
# check_format.sh [ROOT]: fails when a C++ file of the tree is not laid out as
# the root .clang-format asks (clang-format --dry-run --Werror).
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc')
if [ ${#files[@]} -eq 0 ]; then
    echo "format: no C++ files found" >&2
    exit 1
fi
clang-format --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files ok"
