#!/usr/bin/env bash
# Prepares a first run without the game: when the built program has no settings
# file yet, makes a sample game installation under the build folder (the
# stand-in game as its executable and a few demo files) and a settings file
# that points at it. Does nothing once a settings file exists.
#   tools/sample-install.sh <build dir>
set -euo pipefail

build=${1:?usage: tools/sample-install.sh <build dir>}
build=$(cd "$build" && pwd)
settings="$build/app/Kinoreel Vezidir.ini"
[[ -e "$settings" ]] && exit 0

standin="$build/tools/standin-game/q3-standin"
if [[ ! -x "$standin" ]]; then
  echo "sample-install: $standin is missing; build the project first" >&2
  exit 1
fi

game="$build/sample-game"
demos="$game/baseq3/demos"
mkdir -p "$demos" "$build/app"
install -m 755 "$standin" "$game/quake3"

# A demo file: a header that names its map, padded to the given size (the
# program estimates a demo's length from its size).
make_demo() {
  local name=$1 map=$2 size=$3
  local file="$demos/$name.dm3"
  local header="\\sv_hostname\\Sample Arena\\g_gametype\\0\\mapname\\$map\\protocol\\68\\"
  printf '%s' "$header" >"$file"
  head -c "$((size - ${#header}))" /dev/zero | tr '\0' 'U' >>"$file"
}
make_demo q3dm1_warmup q3dm1 24000
make_demo q3dm6_campgrounds q3dm6 95000
make_demo dm17_rail_frenzy Q3DM17 180000
make_demo q3tourney2_duel q3tourney2 410000
make_demo q3ctf1_rush q3ctf1 820000

# A small pak0.pk3 with level shots of the sample maps, a player icon and two
# sounds, read by the properties dialog and the about box.
stage="$build/sample-pak"
rm -rf "$stage"
"$build/tools/sample-pak/make-sample-pak" "$stage"
(cd "$stage" && zip -qrD "$game/baseq3/pak0.pk3" .)

printf '[Directories]\nq3a_dir=%s\ndemos_dir=%s\n' "$game" "$demos" >"$settings"
echo "sample-install: sample game in $game, settings in $settings"
