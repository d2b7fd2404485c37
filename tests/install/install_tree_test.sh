#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs.
#   install_tree_test.sh <build dir> <stand-in game> <folder of test demos>
set -euo pipefail
build=${1:?usage: install_tree_test.sh <build dir> <stand-in game> <test demos>}
standin=${2:?}
demos=${3:?}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.kinoreel.KinoreelVezidir
for file in bin/kinoreel-vezidir \
            "share/kinoreel-vezidir/Kinoreel Vezidir 1.0 Beta.txt" \
            share/kinoreel-vezidir/Quake.ttf \
            share/applications/$id.desktop \
            share/metainfo/$id.metainfo.xml \
            share/mime/packages/kinoreel-vezidir.xml; do
  [[ -s "$prefix/$file" ]] || fail "$file is not installed"
done
[[ -x "$prefix/bin/kinoreel-vezidir" ]] || fail "the program is not executable"
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/kinoreel-vezidir.png
  [[ -s "$icon" ]] || fail "no ${size}x${size} icon"
  [[ $(file -b "$icon") == *"PNG image data, $size x $size"* ]] || fail "icon $icon is $(file -b "$icon")"
done

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry is not valid"
grep -qx 'Categories=Game;.*' "$prefix/share/applications/$id.desktop" || fail "no Game category"
grep -qx 'MimeType=application/x-quake3-demo;' "$prefix/share/applications/$id.desktop" ||
  fail "the desktop entry does not open demos"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream metadata is not valid"

# The demo extensions get their own type.
update-mime-database "$prefix/share/mime"
for ext in dm3 dm_48 dm_66 dm_67 dm_68 dm_71 dm_73 dm_90 dm_91; do
  grep -q ":application/x-quake3-demo:\*\.$ext\(:\|$\)" "$prefix/share/mime/globs2" ||
    fail "*.$ext has no type"
done

# The installed program keeps its settings in the XDG configuration folder:
# --play finds the game there and starts it on the chain.
game=$scratch/game
mkdir -p "$game/baseq3/demos" "$scratch/config/kinoreel-vezidir"
cp "$standin" "$game/quake3"
cp "$demos/ffa_finished.dm_68" "$game/baseq3/demos/"
: >"$game/baseq3/pak0.pk3"
printf '[Directories]\nq3a_dir=%s\n' "$game" >"$scratch/config/kinoreel-vezidir/Kinoreel Vezidir.ini"
HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
  "$prefix/bin/kinoreel-vezidir" --play "$game/baseq3/demos/ffa_finished.dm_68" --loop ||
  fail "--play of the installed program failed"
# The launch file goes to the home game folder, which the engine reads first.
launch=$scratch/home/.q3a/baseq3/~demos.cfg
grep -q 'demo ffa_finished.dm_68; set nextdemo vstr d1' "$launch" ||
  fail "the launch file is not the chain: $(cat "$launch")"
[[ ! -e "$prefix/bin/Kinoreel Vezidir.ini" ]] || fail "settings were written beside the installed program"
echo "install tree ok"
