#!/usr/bin/env bash
# Installs the built game into a temporary prefix and runs the installed copy from another folder,
# as a player's desktop would: it must find its content, print its version, race headless, and
# write nothing into the folder it was started from.
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

fail() { echo "installed game: $*" >&2; exit 1; }
[ -x "$prefix/bin/motocross" ] || fail "no bin/motocross"
[ -f "$prefix/share/motocross/scenes/scenes.json" ] || fail "no content in share/motocross"
[ -f "$prefix/share/applications/motocross.desktop" ] || fail "no .desktop file"
[ -f "$prefix/share/icons/hicolor/128x128/apps/motocross.png" ] || fail "no icon"
grep -q '^Exec=motocross' "$prefix/share/applications/motocross.desktop" || fail ".desktop does not start motocross"

elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
cd "$elsewhere"
export MX_DATA_DIR="$work/data"
unset MX_ASSETS
version=$("$prefix/bin/motocross" --version)
[[ "$version" =~ ^motocross\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"
out=$("$prefix/bin/motocross" --headless --race TrackValley --laps 1 --opponents 2 --seed 3)
grep -q "finished" <<<"$out" || fail "the installed game did not finish a race: $out"
grep -q "content folder: $prefix/share/motocross" "$MX_DATA_DIR/motocross.log" ||
  fail "the installed game did not use its installed content: $(grep 'content folder' "$MX_DATA_DIR/motocross.log")"
[ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into the folder it was started from: $(ls -A "$elsewhere")"
echo "installed game: ok ($version)"
