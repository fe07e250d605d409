#!/usr/bin/env bash
# The peak memory of `corvalle-cli list` in each format over a generated collection:
#   bench/cli/list_memory.sh BUILD_DIR [COUNT]      (COUNT locations, 1,000,000 by default)
# Needs /usr/bin/time (Debian: time). The store is made once in BUILD_DIR/list-memory-COUNT.
set -euo pipefail
build=$(realpath "$1")
count=${2:-1000000}
data=$build/list-memory-$count
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export CORVALLE_CONFIG_DIR=$config
if [ ! -f "$data/URLDATA.TPS" ]; then
    echo "writing $count locations into $data"
    "$build/bench/cli/write_sample_store" "$data" "$count"
fi
for format in tsv json; do
    /usr/bin/time -f "list --format $format: %M KB peak, %e s" \
        "$build/corvalle-cli" --data-dir "$data" list --format "$format" > /dev/null
done
