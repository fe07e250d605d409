# Shared by the scripts that time Debian's buku beside corvalle-cli; sourced, not run.

# Installs buku when it is missing.
ensure_buku() {
    command -v buku >/dev/null && return
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y buku; else sudo apt-get install -y buku; fi
}

seconds() { echo "$EPOCHREALTIME"; }
# The seconds since a start taken with `seconds`.
since() { awk -v a="$1" -v b="$(seconds)" 'BEGIN { printf "%.2f", b - a }'; }
# "ratio buku / corvalle-cli: R" for the two times.
print_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "ratio buku / corvalle-cli: %.1f\n", b / a }'; }

# buku_in HOME DB ARGS...: buku in a HOME and database of its own, never waiting for input;
# stopped after BUKU_LIMIT seconds when that is set (exit status 124).
buku_in() {
    local home=$1 db=$2
    shift 2
    ${BUKU_LIMIT:+timeout "$BUKU_LIMIT"} env HOME="$home" buku --nostdin --db "$db" --nc "$@"
}

# The number of bookmarks in buku's database DB.
buku_count() {
    python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("SELECT COUNT(*) FROM bookmarks").fetchone()[0])' "$1"
}
