#!/usr/bin/env bash
# Checks that includes run one way: shell/ on top, the subsystems in the middle, widgets/ and
# data/ at the ground.
#   - no file outside src/shell/ includes a shell/ header;
#   - files in src/widgets/ include only data/ and widgets/ headers of the project;
#   - files in src/data/ include only data/ headers;
#   - no file of corvalle_core (the files CMake adds to it, and their headers) includes a
#     widgets/ header or a QtWidgets one.
# Prints each breach and exits 1 when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

status=0
breach() {
    echo "$1" >&2
    status=1
}

includes() { # FILE -> the project headers it includes, one a line
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}

while IFS= read -r file; do
    case "$file" in src/shell/*) continue ;; esac
    while IFS= read -r header; do
        case "$header" in shell/*) breach "$file includes $header: nothing below the shell includes it" ;; esac
    done < <(includes "$file")
done < <(find src -name '*.cpp' -o -name '*.h' | sort)

check_ground() { # FOLDER ALLOWED-PREFIXES...
    local folder=$1
    shift
    while IFS= read -r file; do
        while IFS= read -r header; do
            local allowed=0
            for prefix in "$@"; do
                case "$header" in "$prefix"/*) allowed=1 ;; esac
            done
            case "$header" in */*) ;; *) allowed=1 ;; esac # moc files and local headers
            [ $allowed -eq 1 ] || breach "$file includes $header: $folder/ includes only $* headers"
        done < <(includes "$file")
    done < <(find "src/$folder" -name '*.cpp' -o -name '*.h' | sort)
}
check_ground widgets data widgets
check_ground data data

# The files of corvalle_core, from each folder's target_sources(corvalle_core ...).
core_files=()
while IFS= read -r list; do
    folder=$(dirname "$list")
    for source in $(awk '
        /target_sources\(corvalle_core/ { on = 1; sub(/.*target_sources\(corvalle_core/, "") }
        on {
            ended = sub(/\).*/, "")
            for (i = 1; i <= NF; i++) if ($i != "PRIVATE" && $i != "PUBLIC") print $i
            if (ended) on = 0
        }' "$list"); do
        core_files+=("$folder/$source")
        [ -f "$folder/${source%.cpp}.h" ] && core_files+=("$folder/${source%.cpp}.h")
    done
done < <(find src -name CMakeLists.txt | sort)
[ ${#core_files[@]} -gt 0 ] || breach "no corvalle_core sources found"

for file in "${core_files[@]}"; do
    while IFS= read -r header; do
        case "$header" in widgets/*) breach "$file includes $header: corvalle_core holds no widgets" ;; esac
    done < <(includes "$file")
    if grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(QtWidgets/|QWidget>|QDialog>|QMainWindow>|QApplication>)' "$file"; then
        breach "$file includes a QtWidgets header: corvalle_core holds no widgets"
    fi
done

[ $status -eq 0 ] && echo "layout: includes run one way"
exit $status
