#!/usr/bin/env bash
# The machines' scene headers take in none of the third-party headers the core keeps behind its
# sources (jsoncpp, Lua, tolua++, the JNI): each header is preprocessed with the machines' own
# include paths and the headers it reaches are listed.
# Usage: light_headers_test.sh <compiler> <repository root> <include dir> ...
set -uo pipefail

compiler="$1"
root="$2"
shift 2
flags=()
for dir in "$@"; do flags+=("-I$dir"); done

failures=0
count=0
for header in "$root"/Classes/classic_slots/*/*SlotsScene.h; do
  count=$((count + 1))
  reached="$("$compiler" -std=c++17 -x c++ -E -H "${flags[@]}" "$header" 2>&1 >/dev/null)" || {
    echo "FAIL: ${header#"$root"/} does not preprocess:"; echo "$reached" | head -5
    failures=$((failures + 1)); continue; }
  heavy="$(grep -E '^\.+ .*(/json/|/lua5\.1/|tolua|/jni\.h|/jni_md\.h)' <<<"$reached" | sed 's/^\.* //' | sort -u)"
  if [ -n "$heavy" ]; then
    echo "FAIL: ${header#"$root"/} takes in:"; echo "$heavy" | sed 's/^/  /'
    failures=$((failures + 1))
  fi
done
[ "$count" -gt 0 ] || { echo "FAIL: no machine scene header found"; exit 1; }
[ "$failures" -eq 0 ] && echo "light headers: $count machine scene headers take in no jsoncpp, Lua or JNI"
exit "$failures"
