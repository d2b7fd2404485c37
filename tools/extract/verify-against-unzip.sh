#!/usr/bin/env bash
# Extracts every member of the given archives with kv-extract and with Info-ZIP's
# `unzip -p`, and checks that both give the same bytes.
#   tools/extract/verify-against-unzip.sh KV_EXTRACT ARCHIVE...
# Prints one line per differing member and a summary; exit status 1 on any difference.
set -uo pipefail
extract=$1; shift
members=0; differing=0
ours=$(mktemp); trap 'rm -f "$ours"' EXIT
for archive in "$@"; do
  while IFS= read -r name; do
    [[ "$name" == */ ]] && continue
    members=$((members + 1))
    # unzip reads member arguments as wildcard patterns: escape their special characters.
    pattern=$name
    [[ "$name" == *[][*?\\]* ]] && pattern=$(printf '%s' "$name" | sed 's/[][*?\\]/\\&/g')
    # A member kv-extract cannot give differs, even when unzip gives no bytes either.
    if ! "$extract" "$archive" "$name" > "$ours"; then
      differing=$((differing + 1))
      echo "not extracted: $archive: $name"
    elif ! cmp -s "$ours" <(unzip -p "$archive" "$pattern"); then
      differing=$((differing + 1))
      echo "differs: $archive: $name"
    fi
  done < <(unzip -Z1 "$archive")
done
echo "$members members in $# archives, $differing differ"
[[ $differing -eq 0 ]]
