#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and
# runs them all. The first report (a bad access, a leak, undefined behaviour) ends the test
# program that made it, and the test fails.
#   JOBS=N  build and test jobs (default: the number of processors)
# Leaks inside the desktop's own libraries are suppressed in scripts/sanitizers/lsan.supp,
# each with its reason; nothing of ours is.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# At -O1 with the sanitizers GCC warns of uninitialised std::optional payloads it cannot follow.
quiet="-Wno-maybe-uninitialized"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None -DCORVALLE_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-O1 -g1 $sanitize $quiet" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build build-asan -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:check_initialization_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
