#!/usr/bin/env bash
# installed_package_test.sh PACKAGE_DIR ROOT VERSION BUILD_DIR: unpacks every
# package of PACKAGE_DIR into the scratch root ROOT and checks what a user
# gets: the files in their places, the package relations, programs that run
# from the installed tree without the build tree, and the demo.
set -uo pipefail
package_dir=$1
root=$2
version=$3
build_dir=$4
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$root"
mkdir -p "$root"
shopt -s nullglob
packages=("$package_dir"/*.deb)
[ ${#packages[@]} -eq 2 ] || fail "expected the veltran and veltran7 packages, found: ${packages[*]}"
for deb in "${packages[@]}"; do
    dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x $deb"
done

field() { # PACKAGE FIELD
    local deb=("$package_dir/$1"_*.deb)
    dpkg-deb -f "${deb[0]}" "$2"
}
[ "$(field veltran Version)" = "$version" ] || fail "veltran version $(field veltran Version)"
field veltran7 Depends | grep -q "veltran (= $version)" ||
    fail "veltran7 does not depend on this veltran: $(field veltran7 Depends)"
# The shared libraries' packages, found by dpkg-shlibdeps; the companion
# needs no widgets.
field veltran Depends | grep -q 'libqt6network6' || fail "veltran Depends: $(field veltran Depends)"
field veltran Depends | grep -q 'libqt6widgets6' && fail "veltran depends on Qt Widgets"
field veltran7 Depends | grep -q 'libqt6widgets6' || fail "veltran7 Depends: $(field veltran7 Depends)"

usr=$root/usr
for file in bin/veltran bin/veltran-commands bin/VELTRAN7 bin/VELTRAN_7_RUNTIME share/veltran/run_demo.sh; do
    [ -x "$usr/$file" ] || fail "not installed as a program: /usr/$file"
done
for file in examples/demo/demo.pscp examples/demo/demo.ini examples/demo/boards.sim; do
    [ -f "$usr/share/veltran/$file" ] || fail "not installed: /usr/share/veltran/$file"
done

# Programs that would load libraries from the build tree run only beside it.
for program in veltran veltran-commands VELTRAN7 VELTRAN_7_RUNTIME; do
    readelf -d "$usr/bin/$program" | grep -E 'RPATH|RUNPATH' | grep -qF "$build_dir" &&
        fail "$program loads libraries from the build tree"
done

rule=$usr/lib/udev/rules.d/70-veltran-boards.rules
for product in ddd0 dde1; do
    grep -qE "^SUBSYSTEM==\"hidraw\", ATTRS\{idVendor\}==\"04d8\", ATTRS\{idProduct\}==\"$product\", TAG\+=\"uaccess\"$" "$rule" ||
        fail "the udev rule gives no access to product $product: $(cat "$rule")"
done

desktop=$usr/share/applications/veltran7.desktop
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$usr/bin/$exec_program" ] || fail "the desktop entry starts '$exec_program', which is not installed"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the desktop entry's icon '$icon' is not installed"

# The installed programs say the packages' version: major.minor, then
# release and build one after the other.
IFS=. read -r major minor release build <<<"$version"
for program in veltran VELTRAN7 VELTRAN_7_RUNTIME; do
    out=$("$usr/bin/$program" --version) || fail "$program --version exits $?"
    [ "$out" = "$program $major.$minor Build $release$build" ] ||
        fail "$program --version printed: $out"
done
for program in veltran VELTRAN7 VELTRAN_7_RUNTIME; do
    out=$("$usr/bin/$program" --help) || fail "$program --help exits $?"
    [[ $out == usage:* ]] || fail "$program --help printed: $out"
done

# The installed editor finds the system's Qt and its platform plug-in: its
# window is still up when it is stopped.
QT_QPA_PLATFORM=offscreen timeout 3 "$usr/bin/VELTRAN7" \
    --sim-boards "$usr/share/veltran/examples/demo/boards.sim" >/dev/null 2>&1
status=$?
[ $status -eq 124 ] || fail "the installed editor ended with status $status before it was stopped"

# The demo from the installed tree: run_demo.sh finds the companion and the
# example relative to itself.
demo_out=$(bash "$usr/share/veltran/run_demo.sh" "" 3 2>&1) || fail "the installed demo exits $?"
for line in 'CODE="PANEL", Running' 'sim TALUX000001 output 3 1' '100=1'; do
    grep -qxF "$line" <<<"$demo_out" || fail "the installed demo did not print '$line'"
done
[ $failures -eq 0 ] || { echo "$demo_out"; exit 1; }
echo "installed packages: ok"
