#!/usr/bin/env bash
# Runs one reader's fuzz target with libFuzzer for MINUTES minutes:
#   scripts/fuzz.sh TARGET MINUTES     (TARGET: a name in tests/fuzz/, e.g. fuzz_ini_file)
# Builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/. The run
# starts from the checked-in corpus and grows a working copy in build-fuzz/corpus/TARGET; an
# input that fails is written to build-fuzz/crashes/TARGET/. Once the fault is mended, copy
# that input into tests/fuzz/corpus/TARGET/ so that the corpus test keeps it mended.
#   JOBS=N  build jobs (default: the number of processors)
# Runs share build-fuzz/: start another target once the first one has been built.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ] || [ ! -f "tests/fuzz/$1.cpp" ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 TARGET MINUTES   (TARGET one of: $(cd tests/fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//' | tr '\n' ' '))" >&2
    exit 2
fi
target=$1
minutes=$2
jobs=${JOBS:-$(nproc)}
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=clang++ \
    -DCORVALLE_FUZZ=ON -DCORVALLE_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-O1 -g $sanitize -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build build-fuzz -j "$jobs" --target "$target"

work=build-fuzz/corpus/$target
crashes=build-fuzz/crashes/$target
mkdir -p "$work" "$crashes"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Inputs of up to 64 KB: long enough for any line shape, short enough for many runs a second.
# An input that takes 30 s is reported as a hang (generous, for a machine under load).
"build-fuzz/tests/fuzz/$target" -max_total_time=$((minutes * 60)) -max_len=65536 -timeout=30 \
    -rss_limit_mb=2048 -artifact_prefix="$crashes/" -print_final_stats=1 \
    "$work" "tests/fuzz/corpus/$target"
