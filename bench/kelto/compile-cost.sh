#!/usr/bin/env bash
# The compile cost of a script class, as instructions the compiler proper
# runs (valgrind; deterministic, unlike times on a shared machine):
#   bench/kelto/compile-cost.sh [tree]
# builds CompileCost.cpp against the tree (this one by default) with the
# libraries' flags and precompiled standard headers, and prints the cost of
# the includes alone and what a plain class and a class with a List<T>
# member add to it; then the whole cost of ProbeCost.cpp, a game-like pair of
# classes, as script classes against the same classes in plain C++, with the
# standard headers precompiled and without.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tree="$(cd "${1:-$here/../..}" && pwd)"
shift || true
probe="$here/CompileCost.cpp"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
flags=(-O2 -g1 -DNDEBUG -std=c++20 -Wall -Wextra -Werror "-I$tree")
echo '#include "Runtime/Core/StandardHeaders.h"' >"$work/StandardHeaders.h"
c++ -x c++-header "${flags[@]}" "$work/StandardHeaders.h" -o "$work/StandardHeaders.h.gch"
count() {
  countFile "$probe" "$@"
}
countFile() {
  countWith "$1" -Winvalid-pch -include "$work/StandardHeaders.h" "${@:2}"
}
countWith() {
  local file="$1"
  shift
  valgrind --tool=cachegrind --cache-sim=no --trace-children=yes --cachegrind-out-file="$work/cg.%p" \
    c++ "${flags[@]}" "$@" -c "$file" -o /dev/null \
    2>"$work/log" || { cat "$work/log"; exit 1; }
  local total=0 n
  for f in "$work"/cg.*; do
    n=$(awk '/^summary:/ {print $2}' "$f")
    total=$((total + n))
  done
  rm -f "$work"/cg.*
  echo $((total / 1000000))
}
base=$(count "$@")
plain=$(count -DWITH_CLASS "$@")
listBase=$(count -DWITH_LIST "$@")
list=$(count -DWITH_LIST -DWITH_CLASS "$@")
echo "includes alone: ${base}M instructions"
echo "a class with 5 fields and 5 methods: +$((plain - base))M"
echo "the same with a List<T> member: +$((list - listBase))M"
probeFile="$here/ProbeCost.cpp"
plainProbe=$(countFile "$probeFile" "$@")
scriptProbe=$(countFile "$probeFile" -DSCRIPT "$@") || scriptProbe=0  # a tree without the declare-once form
echo "game-like probe in plain C++: ${plainProbe}M"
echo "the same as script classes: ${scriptProbe}M ($(awk "BEGIN {printf \"%.2f\", $scriptProbe / $plainProbe}")x)"
# Without precompiled headers the plain side compiles <string> and <vector>
# too, which cost more than the script headers: the precompiled form above is
# the stricter comparison.
plainBare=$(countWith "$probeFile" "$@")
scriptBare=$(countWith "$probeFile" -DSCRIPT "$@") || scriptBare=0
echo "both without precompiled headers: ${plainBare}M and ${scriptBare}M ($(awk "BEGIN {printf \"%.2f\", $scriptBare / $plainBare}")x)"
