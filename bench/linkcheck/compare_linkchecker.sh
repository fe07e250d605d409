#!/bin/bash
# Times corvalle-cli check and Debian's linkchecker on the same 1,000 pages of the loopback
# site (127.0.0.1 to 127.0.0.4, each page answered after 100 ms) and prints the ratio.
# Usage: bench/linkcheck/compare_linkchecker.sh [BUILD-FOLDER]   (a Release build)
set -euo pipefail

build=${1:-build-release}
bench="$build/bench/linkcheck/bench_batch_check"
cli="$build/corvalle-cli"
for program in "$bench" "$cli"; do
    [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 2; }
done
if ! command -v linkchecker >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y linkchecker; else sudo apt-get install -y linkchecker; fi
fi

# The site runs until its stdin closes.
coproc site { "$bench" --serve; }
read -r port data config <&"${site[0]}"
stop_site() { exec {site[1]}>&-; wait "$site_PID" 2>/dev/null || true; }
trap stop_site EXIT

seconds() { echo "$EPOCHREALTIME"; }

start=$(seconds)
CORVALLE_CONFIG_DIR="$config" "$cli" --data-dir "$data" check >/dev/null
corvalle=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { printf "%.2f", b - a }')

# Same concurrency as the check (16), and no rate limit per host beyond what the site allows.
rc=$(mktemp)
chmod 644 "$rc"
printf '[checking]\nthreads=16\nmaxrequestspersecond=1000\n' >"$rc"
start=$(seconds)
linkchecker --config "$rc" --check-extern --recursion-level 1 --no-status --no-warnings \
    -o none "http://127.0.0.1:$port/links.html" || true
peer=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { printf "%.2f", b - a }')
rm -f "$rc"

echo "corvalle-cli check: ${corvalle} s for 1,000 pages (16 transfers, 4 to a host)"
echo "linkchecker:        ${peer} s for the same pages (16 threads)"
awk -v a="$corvalle" -v b="$peer" 'BEGIN { printf "ratio linkchecker / corvalle-cli: %.1f\n", b / a }'
