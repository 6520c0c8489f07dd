#!/usr/bin/env bash
# The screenshot folders of scripts/demo: demos started together, in the same second, each get a new,
# empty folder of their own under the screens folder, named by that second.
# Usage: demo_screens_test.sh <repository root>
set -uo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# Defines the script's functions only; nothing is built or started.
# shellcheck source=/dev/null
source "$root/scripts/demo"
set +e

runs=8
for i in $(seq 1 "$runs"); do
  new_screens_folder "$work/screens" >"$work/run-$i" &
done
wait
paths="$(cat "$work"/run-*)"
distinct="$(sort -u <<<"$paths" | grep -c .)"
if [ "$distinct" -ne "$runs" ]; then
  echo "FAIL: $runs demos started together got $distinct folders:"; echo "$paths"; failures=$((failures + 1))
fi
while read -r path; do
  if [ ! -d "$path" ] || [ -n "$(ls -A "$path")" ]; then
    echo "FAIL: $path is not a new, empty folder"; failures=$((failures + 1))
  elif [ "$(dirname "$path")" != "$work/screens" ] ||
    ! [[ "$(basename "$path")" =~ ^[0-9]{8}-[0-9]{6}-.+$ ]]; then
    echo "FAIL: $path is not a folder of the screens folder named by its second"; failures=$((failures + 1))
  fi
done <<<"$paths"

# A folder a demo of the same second wrote is left as it was.
first="$(head -1 <<<"$paths")"
touch "$first/frame-000060.png"
again="$(new_screens_folder "$work/screens")"
if [ "$again" = "$first" ] || [ -n "$(ls -A "$again")" ]; then
  echo "FAIL: a later demo got $again, not a new empty folder"; failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "demo screens: every demo has a folder of its own"
exit $((failures > 0))
