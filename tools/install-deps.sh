#!/usr/bin/env bash
# Installs the Debian packages this project needs to build, run and test.
# Only missing packages are installed, so a prepared machine pays nothing.
#   tools/install-deps.sh            build, run and test
#   tools/install-deps.sh fuzz       also clang's fuzzing runtime
#   tools/install-deps.sh bench      also the peers the benchmarks compare with
#   tools/install-deps.sh font       also fontTools, to draw the font again
#   tools/install-deps.sh shot       also Xvfb, ImageMagick and xdotool, for screenshots
#   tools/install-deps.sh package    also the tools `make package` runs
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  zlib1g-dev libjpeg62-turbo-dev
  libsdl2-dev libsdl2-mixer-dev
  libsqlite3-dev
  libgtest-dev libgmock-dev
  zip unzip locales
  desktop-file-utils appstream shared-mime-info file
)
for extra in "$@"; do
  case "$extra" in
    fuzz)  packages+=(clang libclang-rt-14-dev) ;;
    bench) packages+=(libbenchmark-dev libzip-dev) ;;
    font)  packages+=(python3-fonttools) ;;
    shot)  packages+=(xvfb xauth imagemagick xdotool) ;;
    package) packages+=(dpkg-dev) ;;
    *) echo "install-deps: unknown extra '$extra'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
