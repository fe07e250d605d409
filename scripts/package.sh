#!/usr/bin/env bash
# Builds the Debian package corvalle_VERSION_ARCH.deb from a build folder and checks it:
# lintian must find no error, and dpkg-deb lists what it holds.
#   scripts/package.sh [BUILD_DIR [OUT_DIR]]   (default: build, and the build folder)
# Prints the package's path on its last line.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${1:-$source_dir/build}")
out_dir=$(realpath -m "${2:-$build_dir}")

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$source_dir" -B "$build_dir" -G Ninja
fi
cmake --build "$build_dir"
mkdir -p "$out_dir"
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out_dir" >&2
package=$(ls -t "$out_dir"/corvalle_*.deb | head -1)

echo "Contents of $package:" >&2
dpkg-deb -c "$package" >&2
# Root is told that lintian should not run as root; that is no finding.
lintian --fail-on error "$package" 2> >(grep -v 'running with root privileges' >&2)
echo "$package"
