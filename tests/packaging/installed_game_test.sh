#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed game from an unrelated folder,
# started by its bare name from the PATH as a desktop launcher would: it must find its data under
# PREFIX/share/ostmere, not in the source tree it was built from. Then uninstalls it, with a save
# in PREFIX/share/ostmere as the prefix ~/.local has, and the save must stay.
#   installed_game_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install"
}

id=example.ostmere.Ostmere
for f in bin/ostmere share/ostmere/data/towers.json share/ostmere/assets/manifest.json \
    share/ostmere/assets/towers/Tower_Lv1.svg share/applications/$id.desktop \
    share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/ostmere" ] || fail "bin/ostmere is not executable"
[ ! -e "$prefix/share/ostmere/assets/tools" ] || fail "the art generator is installed"
for size in 16 32 48 128 256 512; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    [ -f "$png" ] || fail "the ${size}px icon is not installed"
    # A PNG's header holds its width and height as big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x$h"
done
grep -qx "Exec=\"$prefix/bin/ostmere\"" "$prefix/share/applications/$id.desktop" ||
    fail "the desktop entry does not start the installed binary"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/as.log" ||
        { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
fi

mkdir "$work/elsewhere"
cd "$work/elsewhere"
PATH=$prefix/bin:$PATH ostmere --help >"$work/help.txt" || fail "ostmere --help"
grep -q -- "--bot" "$work/help.txt" || fail "--help lists no modes"
printf 'frames 30\nprint state\nquit\n' |
    PATH=$prefix/bin:$PATH OSTMERE_NETWORK=online ostmere --headless --data-dir "$work/data" \
        --script - >"$work/out.txt" 2>"$work/err.txt" || {
    cat "$work/err.txt" >&2
    fail "the installed game's scripted play"
}
grep -q '"scene"' "$work/out.txt" || fail "print state printed no state: $(cat "$work/out.txt")"
grep -qF "data and art from $prefix/share/ostmere" "$work/data/log.txt" ||
    fail "the installed game did not read its installed data: $(grep 'data and art' "$work/data/log.txt")"
[ -f "$work/data/player.corvane" ] || fail "quit wrote no save"

cp "$work/data/player.corvane" "$prefix/share/ostmere/"
cmake -DOSTMERE_BUILD_DIR="$build" -P "$here/../../packaging/uninstall.cmake" \
    >"$work/uninstall.log" || { cat "$work/uninstall.log" >&2; fail "uninstall"; }
left=$(cd "$prefix" && find . -type f | sort)
[ "$left" = "./share/ostmere/player.corvane" ] || fail "uninstall left or took files: $left"
echo "installed game ok"
