#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh (lintian finds no error), unpacks it into a
# scratch root and runs the unpacked corvalle-cli. Skips (exit 77) where the packaging tools
# are missing.
set -euo pipefail
source_dir=$1
build_dir=$2
scratch=$3
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$scratch"
mkdir -p "$scratch/root"
package=$("$source_dir/scripts/package.sh" "$build_dir" "$scratch" | tail -1)
case "$(basename "$package")" in
corvalle_*_*.deb) ;;
*) echo "unexpected package name: $package"; exit 1 ;;
esac
dpkg-deb -f "$package" Depends | grep -q libqt6core6 || { echo "no computed dependencies"; exit 1; }
dpkg -x "$package" "$scratch/root"
for file in usr/bin/corvalle usr/bin/corvalle-cli usr/share/man/man1/corvalle.1.gz \
    usr/share/man/man1/corvalle-cli.1.gz usr/share/bash-completion/completions/corvalle-cli \
    usr/share/zsh/vendor-completions/_corvalle-cli usr/share/applications/corvalle.desktop \
    usr/share/metainfo/example.corvalle.Corvalle.metainfo.xml usr/share/doc/corvalle/copyright; do
    [ -e "$scratch/root/$file" ] || { echo "not in the package: $file"; exit 1; }
done
version=$("$scratch/root/usr/bin/corvalle-cli" --version)
echo "$version"
[[ $version == "corvalle-cli "* ]] || { echo "unexpected --version: $version"; exit 1; }
rm -rf "$scratch"
