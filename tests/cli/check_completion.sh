#!/usr/bin/env bash
# Drives the bash completion of corvalle-cli as bash does on Tab: COMP_WORDS and COMP_CWORD
# set, the function called, COMPREPLY read. Category names come from the built corvalle-cli on
# a scratch data folder, which the completion never creates.
#   check_completion.sh COMPLETION_FILE CLI_FOLDER SCRATCH
set -uo pipefail
completion=$1
export PATH="$2:$PATH"
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
data="$scratch/data"
corvalle-cli --data-dir "$data" categories add "News Sites" >/dev/null
corvalle-cli --data-dir "$data" categories add Tools >/dev/null
# shellcheck source=/dev/null
source "$completion"

failed=0
expect() { # WANTED WORDS...: WANTED is the offers joined with "|"
    local wanted=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _corvalle_cli
    local got
    got=$(printf '%s|' "${COMPREPLY[@]}")
    got=${got%|}
    if [ "$got" != "$wanted" ]; then
        echo "FAIL: ${COMP_WORDS[*]}: offered \"$got\", wanted \"$wanted\""
        failed=1
    fi
}

expect "categories|check|clipboard-scan|capture" corvalle-cli c
expect "list|add|rename|delete|html" corvalle-cli categories ""
expect "list|set|delete" corvalle-cli categories html ""
expect "--data-dir|--password-stdin|--help|--version" corvalle-cli -
expect "location|description|category|category-location|rating|keyword" corvalle-cli list --order ""
expect "category|category-location" corvalle-cli list --order cat
expect "table|simple|frame|ascii|csv|bookmarks|xbel" corvalle-cli export out.html --type ""
expect "firefox|chromium" corvalle-cli import --from ""
expect "selected" corvalle-cli import f.html --method s
expect "--untested|--before|--jobs|--format" corvalle-cli check --
expect "--profile" corvalle-cli import --pro
expect "set" corvalle-cli settings ""
expect "rating" corvalle-cli report ra
expect "News Sites|Tools" corvalle-cli --data-dir "$data" list --category ""
expect "News Sites" corvalle-cli --data-dir "$data" categories rename N
expect "Tools" corvalle-cli --data-dir "$data" categories html set T
expect "Tools" corvalle-cli --password-stdin --data-dir "$data" export x --selected T
# A folder that holds no data yet offers no names and stays as it was.
expect "" corvalle-cli --data-dir "$scratch/none" list --category ""
[ ! -e "$scratch/none" ] || { echo "FAIL: the completion created a data folder"; failed=1; }
# Files and folders where the usage names them.
touch "$scratch/bookmarks.html"
mkdir -p "$scratch/profile"
expect "$scratch/bookmarks.html" corvalle-cli import "$scratch/book"
expect "$scratch/profile" corvalle-cli --data-dir "$scratch/pro"

[ $failed -eq 0 ] && rm -rf "$scratch" && echo "completion: all offers as expected"
exit $failed
