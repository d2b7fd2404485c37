#!/usr/bin/env bash
# Prepares a first run without the game: when the built program has no settings
# file yet, makes a sample game installation under the build folder (the
# stand-in game as its executable, demo files and game archives) and a settings file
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

# The sample's demos, its pak0.pk3 (level shots of the standard maps, map
# music, player icons and taunts, the about box's sounds) and a custom map in
# its own baseq3/kvdm1.pk3, which the demos name in sv_referencedPakNames.
stage="$build/sample-pak"
rm -rf "$stage"
QT_QPA_PLATFORM=offscreen "$build/tools/sample-pak/make-sample-pak" "$stage"
cp "$stage"/demos/*.dm3 "$demos/"
(cd "$stage/pak0" && zip -qrD "$game/baseq3/pak0.pk3" .)
(cd "$stage/kvdm1" && zip -qrD "$game/baseq3/kvdm1.pk3" .)

# The stand-in plays demos of every format, the sample's .dm3 ones included.
printf '[Directories]\nq3a_dir=%s\ndemos_dir=%s\ndemo_protocols=3 48 66 67 68 71\n' "$game" "$demos" >"$settings"
echo "sample-install: sample game in $game, settings in $settings"
