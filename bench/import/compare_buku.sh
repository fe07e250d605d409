#!/bin/bash
# Times corvalle-cli import and Debian's buku importing (buku -i) the same generated browser
# bookmark export (bench/import/bookmark_file.cpp), each into an empty store of its own, and
# prints the ratio. buku stores one bookmark at a time and may take very long: when it does
# not finish within BUKU_TIMEOUT seconds, the script says so and compares at SMALLER instead.
# Usage: bench/import/compare_buku.sh [BUILD-FOLDER] [COUNT] [SMALLER]
#        (a Release build; 100000; 10000; BUKU_TIMEOUT=900)
set -euo pipefail
source "$(dirname "$0")/../support/buku.sh"

build=${1:-build-release}
count=${2:-100000}
smaller=${3:-10000}
export BUKU_LIMIT=${BUKU_TIMEOUT:-900}
cli="$build/corvalle-cli"
writer="$build/bench/import/write_bookmark_file"
for program in "$cli" "$writer"; do
    [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 2; }
done
ensure_buku

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CORVALLE_CONFIG_DIR="$work/config"
mkdir -p "$CORVALLE_CONFIG_DIR"

# Both imports of N bookmarks; false when buku did not finish in time.
compare() {
    local n=$1 dir="$work/$1"
    mkdir -p "$dir/data" "$dir/home"
    "$writer" "$dir/bookmarks.html" "$n"
    local start ours peer status=0
    start=$(seconds)
    # Its progress goes to the error output, shown only when the import fails.
    "$cli" --data-dir "$dir/data" import "$dir/bookmarks.html" --type html --method guess \
        >/dev/null 2>"$dir/import.log" || { cat "$dir/import.log" >&2; exit 1; }
    ours=$(since "$start")
    start=$(seconds)
    buku_in "$dir/home" "$dir/buku.db" --tacit -i "$dir/bookmarks.html" </dev/null >/dev/null 2>&1 ||
        status=$?
    peer=$(since "$start")
    if [ "$status" -eq 124 ]; then
        echo "buku -i of $n bookmarks did not finish within $BUKU_LIMIT s (corvalle-cli: ${ours} s)"
        return 1
    fi
    [ "$status" -eq 0 ] || { echo "buku -i failed (exit status $status)" >&2; exit 1; }
    echo "bookmarks: $n, in buku's database: $(buku_count "$dir/buku.db")"
    echo "corvalle-cli import --type html: ${ours} s"
    echo "buku -i:                         ${peer} s for the same file"
    print_ratio "$ours" "$peer"
}

compare "$count" || { echo "at $smaller bookmarks instead:"; compare "$smaller"; }
