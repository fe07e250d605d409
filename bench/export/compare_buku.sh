#!/bin/bash
# Times corvalle-cli export --type table and Debian's buku exporting (buku -e) the same
# generated bookmarks, and prints the ratio. The locations go into a fresh store through
# corvalle-cli import of a generated comma-delimited file, and buku gets the
# same generated rows, in a temporary HOME and database of its own.
# Usage: bench/export/compare_buku.sh [BUILD-FOLDER] [COUNT]   (a Release build; 100000)
set -euo pipefail
source "$(dirname "$0")/../support/buku.sh"

build=${1:-build-release}
count=${2:-100000}
cli="$build/corvalle-cli"
[ -x "$cli" ] || { echo "missing $cli: build it first" >&2; exit 2; }
ensure_buku

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/config" "$work/home"
export CORVALLE_CONFIG_DIR="$work/config"
corvalle() { "$cli" --data-dir "$work/data" "$@"; }

# 50 categories, descriptions and site information of a usual length, ratings 0 to 7.
awk -v n="$count" 'BEGIN {
    for (i = 0; i < n; i++)
        printf "\"Category %02d\",\"https://site%d.example/path/%d\",\"Description of site %d\",\"Site information for the page %d\",%d\r\n",
            i % 50, i % 997, i, i, i, i % 8
}' >"$work/locations.csv"
corvalle import "$work/locations.csv" --type csv --method guess >/dev/null

start=$(seconds)
corvalle export "$work/table.htm" --type table --site-info --rating >/dev/null
ours=$(since "$start")

db="$work/buku.db"
buku_() { buku_in "$work/home" "$db" "$@"; }
# buku -i stores one bookmark at a time and needs more than five minutes for 100,000 here,
# so buku makes its database and the bookmarks go into its table in one transaction (its
# python3 is there with it). The count check of buku -i on this program's bookmark file is
# done by hand on a few hundred (README.md).
buku_ --np -p </dev/null >/dev/null 2>&1 || true
python3 - "$db" "$work/locations.csv" <<'PY'
import csv, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
with open(sys.argv[2], newline="") as rows, db:
    db.executemany("INSERT INTO bookmarks (URL, metadata, tags, desc) VALUES (?, ?, ',', ?)",
                   ((r[1], r[2], r[3]) for r in csv.reader(rows)))
PY
stored=$(buku_count "$db")
start=$(seconds)
buku_ --tacit -e "$work/buku.html" </dev/null >/dev/null 2>&1
peer=$(since "$start")

echo "locations: $count, in buku's database: $stored"
echo "corvalle-cli export --type table: ${ours} s"
echo "buku -e:                          ${peer} s for the same bookmarks"
print_ratio "$ours" "$peer"
