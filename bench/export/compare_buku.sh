#!/bin/bash
# Times corvalle-cli export --type table and Debian's buku exporting (buku -e) the same
# generated bookmarks, and prints the ratio. The locations go into a fresh store through
# corvalle-cli import of a generated comma-delimited file; buku gets them from this
# program's bookmark-file export, in a temporary HOME and database of its own.
# Usage: bench/export/compare_buku.sh [BUILD-FOLDER] [COUNT]   (a Release build; 100000)
set -euo pipefail

build=${1:-build-release}
count=${2:-100000}
cli="$build/corvalle-cli"
[ -x "$cli" ] || { echo "missing $cli: build it first" >&2; exit 2; }
if ! command -v buku >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y buku; else sudo apt-get install -y buku; fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/config" "$work/home"
export CORVALLE_CONFIG_DIR="$work/config"
corvalle() { "$cli" --data-dir "$work/data" "$@"; }

seconds() { echo "$EPOCHREALTIME"; }
since() { awk -v a="$1" -v b="$(seconds)" 'BEGIN { printf "%.2f", b - a }'; }

# 50 categories, descriptions and site information of a usual length, ratings 0 to 7.
awk -v n="$count" 'BEGIN {
    for (i = 0; i < n; i++)
        printf "\"Category %02d\",\"https://site%d.example/path/%d\",\"Description of site %d\",\"Site information for the page %d\",%d\r\n",
            i % 50, i % 997, i, i, i, i % 8
}' >"$work/locations.csv"
corvalle import "$work/locations.csv" --type csv --method guess >/dev/null
corvalle export "$work/bookmarks.html" --type bookmarks >/dev/null

start=$(seconds)
corvalle export "$work/table.htm" --type table --site-info --rating >/dev/null
ours=$(since "$start")

db="$work/buku.db"
# buku asks whether to make tags of the folder names; it is told no.
buku_() { HOME="$work/home" buku --nostdin --db "$db" --nc "$@"; }
{ yes n || true; } | buku_ --tacit -i "$work/bookmarks.html" >/dev/null 2>&1
stored=$(buku_ --np -p -f 10 </dev/null 2>/dev/null | grep -c '://' || true)
start=$(seconds)
buku_ --tacit -e "$work/buku.html" </dev/null >/dev/null 2>&1
peer=$(since "$start")

echo "locations exported and given to buku: $count, buku stored: $stored"
echo "corvalle-cli export --type table: ${ours} s"
echo "buku -e:                          ${peer} s for the same bookmarks"
awk -v a="$ours" -v b="$peer" 'BEGIN { printf "ratio buku / corvalle-cli: %.1f\n", b / a }'
