# Shared by scripts/test and scripts/run: install missing packages, configure, build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ludra_install_packages() {
  local missing=()
  while read -r pkg; do
    pkg="${pkg%%#*}"; pkg="$(echo "$pkg" | xargs)"
    [ -z "$pkg" ] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$ROOT/scripts/packages.txt"
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# ludra_configure <build-dir> [cmake args...]: configures once.
ludra_configure() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DLUDRA_WERROR=ON "$@"
  fi
}

# ludra_lock_build <build-dir>: waits until no other command of this
# checkout configures or builds in that folder (two ninjas in one folder
# spoil each other's records), and holds it so until ludra_unlock_build.
ludra_lock_build() {
  mkdir -p "$1"
  exec {ludra_build_lock}>"$1/.build.lock"
  flock "$ludra_build_lock"
}
ludra_unlock_build() {
  exec {ludra_build_lock}>&-
}

# ludra_build <build-dir> [cmake args...]: configures once and builds
# everything, or only the targets in the array ludra_build_targets.
ludra_build_targets=()
ludra_build() {
  ludra_lock_build "$1"
  ludra_configure "$@"
  cmake --build "$1" -j "${LUDRA_JOBS:-$(nproc)}" ${ludra_build_targets[@]:+--target "${ludra_build_targets[@]}"}
  ludra_unlock_build
}

# ludra_new_run_folder <parent> [keep]: makes a folder of its own for one run
# under parent (named by the time it started) and sets RUN_FOLDER to it. The
# run holds it (a lock on <folder>.lock that this shell and what it starts
# keep until they end); folders of finished runs stay for a look until ten
# newer ones exist under parent, and one made with "keep" (<folder>.keep
# beside it) until removed by hand.
ludra_new_run_folder() {
  local parent="$1" keep="${2:-}" old
  mkdir -p "$parent"
  RUN_FOLDER="$(mktemp -d "$parent/$(date +%Y%m%d-%H%M%S)-XXXX")"
  exec {ludra_run_lock}>"$RUN_FOLDER.lock"
  flock "$ludra_run_lock"
  [ -z "$keep" ] || : > "$RUN_FOLDER.keep"
  while read -r old; do
    [ "$old" != "$RUN_FOLDER" ] || continue
    if flock -n "$old.lock" true 2>/dev/null; then
      rm -rf "$old" "$old.lock"
    fi
  done < <(for old in "$parent"/*/; do
             old="${old%/}"
             [ ! -d "$old" ] || [ -e "$old.keep" ] || echo "$old"
           done | sort | head -n -10)
}

# ludra_test_tmpdir <build-dir>: the tests' temporary folders go under the
# build folder's tmp/, emptied before each run, so that no run leaves its
# players' data folders behind in /tmp (gtest's TempDir reads TEST_TMPDIR).
ludra_test_tmpdir() {
  export TEST_TMPDIR="$1/tmp" TMPDIR="$1/tmp"
  rm -rf "$TMPDIR"
  mkdir -p "$TMPDIR"
}

# ludra_ctest_leaving_nothing <command...>: runs the tests' command (ctest)
# after ludra_test_tmpdir, then checks that the tests left nothing in their
# temporary folder ($TMPDIR) or in the system's /tmp, says so in one line,
# and returns 1 when they did (else the command's status). As root the
# command runs in mount and network namespaces of its own: <TMPDIR>.system
# is bound over /tmp, so what is left there is exactly what the tests would
# have left in /tmp whatever else the machine runs, and the loopback device
# is the run's alone (a virtual X server's display numbers, kept in /tmp,
# and the ports the fakes pick cannot meet another run's). Elsewhere the
# entries of /tmp before and after are compared.
ludra_ctest_leaving_nothing() {
  : "${TMPDIR:?ludra_test_tmpdir sets it first}"
  local system="${TMPDIR%/}.system" status=0 left=() entry before
  rm -rf "$system"
  mkdir -p "$system/.X11-unix"
  chmod 1777 "$system" "$system/.X11-unix"
  if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && command -v ip >/dev/null &&
     unshare --mount --net true 2>/dev/null; then
    unshare --mount --net sh -c 'ip link set lo up && mount --bind "$0" /tmp && exec "$@"' "$system" "$@" || status=$?
    while read -r entry; do
      if [ -n "$entry" ] && [ "$entry" != .X11-unix ]; then left+=("/tmp/$entry"); fi
    done < <(ls -A "$system")
    rm -rf "$system"
  else
    rmdir "$system/.X11-unix" "$system"
    before="$(ls -A /tmp)"
    "$@" || status=$?
    while read -r entry; do
      if [ -n "$entry" ]; then left+=("/tmp/$entry"); fi
    done < <(comm -13 <(printf '%s\n' "$before" | sort) <(ls -A /tmp | sort))
  fi
  while read -r entry; do
    if [ -n "$entry" ]; then left+=("$TMPDIR/$entry"); fi
  done < <(ls -A "$TMPDIR")
  if [ ${#left[@]} -eq 0 ]; then
    echo "temporary folders: the tests left nothing in /tmp or $TMPDIR"
  else
    echo "temporary folders: the tests left ${#left[@]} entries: ${left[*]:0:10}$([ ${#left[@]} -gt 10 ] && echo ' ...')"
    [ "$status" -ne 0 ] || status=1
  fi
  return "$status"
}

# ludra_seconds_since <start from date +%s%N>: elapsed time as "1m23.4s".
ludra_seconds_since() {
  local tenths=$(( ($(date +%s%N) - $1) / 100000000 ))
  printf '%dm%02d.%ds' $(( tenths / 600 )) $(( tenths % 600 / 10 )) $(( tenths % 10 ))
}

# ludra_configure_fuzz <build-dir>: the libFuzzer build (clang, address and
# undefined-behaviour sanitizers), shared by scripts/test --fuzz and tools/fuzz.
# -O1 with line tables only: the sanitizers' traces keep their lines and the
# build stays short enough for CI. The function-type check stays off: clang 14
# cannot lay out its prologue data for the split parts of a coroutine ("Cannot
# represent a difference across sections"), and the game's phases are coroutines.
# tools/fuzz/sanitizer-ignorelist.txt names the one system header check left out.
ludra_configure_fuzz() {
  local dir="$1"
  if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$dir" -G Ninja -DLUDRA_FUZZ=ON -DLUDRA_BENCHMARKS=OFF \
      -DCMAKE_BUILD_TYPE= \
      -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fsanitize-ignorelist=$ROOT/tools/fuzz/sanitizer-ignorelist.txt -include $ROOT/tools/fuzz/SourceLocationShim.h" \
      -DCMAKE_C_FLAGS="-O1 -gline-tables-only -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  fi
}

# ctest's -j: two slots a core (LUDRA_JOBS cores, or every core). A test
# takes two unless it names fewer, so the tests that work a core run one a
# core, and the few that sleep for most of their run (the roads that wait
# out a time-out on the wall's clock) share one two at a time
# (cmake/Ludra.cmake, ludra_default_test_slots).
ludra_ctest_slots() {
  echo $((2 * ${1:-${LUDRA_JOBS:-$(nproc)}}))
}
