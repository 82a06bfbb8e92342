#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each one for
# a bounded time over its seeds. A crash or a broken invariant fails the run
# and leaves the input in build-fuzz/artifacts/.
# usage: tools/fuzz/run.sh [seconds per target, default 30]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
HERE="$ROOT/tools/fuzz"
DIR="${DOODLE_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_EACH="${1:-30}"

cmake -S "$HERE" -B "$DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$DIR" --parallel "${DOODLE_JOBS:-$(nproc)}"

mkdir -p "$DIR/artifacts"
for target in "$DIR"/bin/*_fuzz; do
  name="$(basename "$target")"
  corpus="$DIR/corpus/$name"
  mkdir -p "$corpus"
  options=(-max_total_time="$SECONDS_EACH" -max_len=8192 -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="$DIR/artifacts/$name-" -print_final_stats=1)
  [ -f "$HERE/$name.dict" ] && options+=(-dict="$HERE/$name.dict")
  seeds=()
  [ -d "$HERE/corpus/$name" ] && seeds+=("$HERE/corpus/$name")
  echo "== $name for ${SECONDS_EACH}s"
  "$target" "${options[@]}" "$corpus" "${seeds[@]}"
done
