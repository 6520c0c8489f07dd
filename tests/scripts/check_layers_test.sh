#!/usr/bin/env bash
# scripts/check-layers on a copy of the sources: the tree as it is passes, and each planted include
# that points up the layers (or across two layers of one rank) fails, naming the file and the line.
# Usage: check_layers_test.sh <repository root>
set -uo pipefail
root="$1"
check="$root/scripts/check-layers"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fresh_copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -r "$root/engine" "$root/Classes" "$work/tree/"
}

fresh_copy
if ! out="$("$check" "$work/tree")"; then
  echo "FAIL: the tree as it is fails the check:"; echo "$out"; failures=$((failures + 1))
fi

# file (under the copy), include line, text the report must hold
planted=(
  "Classes/util/DataCenter.cpp|#include \"lobby/LobbyLoadingScene.h\"|util includes lobby"
  "Classes/util/Util.h|#include \"platform/PlatformAPI.h\"|util includes platform"
  "Classes/network/HttpClient.cpp|#include \"download/DownloadMgr.h\"|net includes download"
  "Classes/download/DownloadMgr.cpp|#include \"lobby_api/LoginAPI.h\"|download includes lobby_api"
  "Classes/lobby_api/LoginAPI.cpp|#include \"widgets/ZQButton.h\"|lobby_api includes ui"
  "Classes/dialog/Dialog.cpp|#include \"classic_slots/records/SpinData.h\"|ui includes slots"
  "Classes/dialog/Dialog.cpp|#include \"match/MatchLayer.h\"|ui includes match"
  "Classes/match/MatchLayer.cpp|#include \"classic_slots/records/SpinData.h\"|match includes slots"
  "Classes/classic_slots/records/SpinData.h|#include \"classic_slots/africa/AfricaTheme.h\"|slots includes machines"
  "Classes/classic_slots/africa/AfricaTheme.h|#include \"lobby/LobbyLoadingScene.h\"|machines includes lobby"
  "Classes/lobby/LobbyLoadingScene.cpp|#include \"AppDelegate.h\"|lobby includes app"
  "engine/base/Scheduler.cpp|#include \"scene/Director.h\"|engine/base includes engine/scene"
  "engine/input/Keypad.cpp|#include \"scene/Node.h\"|engine/input includes engine/scene"
  "engine/ui/Button.cpp|#include \"util/Util.h\"|engine/ui includes util"
)
for entry in "${planted[@]}"; do
  IFS='|' read -r file line expect <<<"$entry"
  fresh_copy
  mkdir -p "$(dirname "$work/tree/$file")"
  printf '%s\n' "$line" >>"$work/tree/$file"
  if out="$("$check" "$work/tree")"; then
    echo "FAIL: $line in $file passed the check"; failures=$((failures + 1))
  elif ! grep -q "^$file:[0-9]*: $expect" <<<"$out"; then
    echo "FAIL: $line in $file: the report does not name it:"; echo "$out"; failures=$((failures + 1))
  fi
done

# Downward includes stay allowed.
fresh_copy
printf '#include "util/Util.h"\n#include "scene/Node.h"\n' >>"$work/tree/Classes/lobby/LobbyLoadingScene.cpp"
if ! out="$("$check" "$work/tree")"; then
  echo "FAIL: downward includes fail the check:"; echo "$out"; failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "check-layers: all cases as expected"
exit $((failures > 0))
