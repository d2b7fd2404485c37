#!/usr/bin/env bash
# `make run` must build only what running needs (the program, the stand-in
# game, the sample-pak maker), never the test programs: reads the commands
# that `make -n run` would carry out.
#   run_builds_only_the_program.sh <source dir>
set -euo pipefail
source_dir=${1:?usage: run_builds_only_the_program.sh <source dir>}
commands=$(make -n -C "$source_dir" run BUILD=/nonexistent/build 2>/dev/null)

builds=$(grep -E '^cmake --build ' <<<"$commands" || true)
if [[ -z "$builds" ]]; then
  echo "make run builds nothing:"; echo "$commands"; exit 1
fi
while read -r line; do
  targets=$(sed -n 's/.*--target //p' <<<"$line" | tr ' ' '\n' | sort | tr '\n' ' ')
  if [[ "$targets" != "kinoreel-vezidir make-sample-pak q3-standin " ]]; then
    echo "make run builds more or less than the program and its sample game: $line"; exit 1
  fi
done <<<"$builds"
grep -q 'tools/sample-install.sh' <<<"$commands" || { echo "make run no longer prepares the sample game"; exit 1; }
