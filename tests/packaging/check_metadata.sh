#!/usr/bin/env bash
# Installs the build under a scratch prefix and validates what desktops and software catalogues
# read there: the AppStream entry (appstreamcli, without the network) and the menu entry
# (desktop-file-validate); the manual pages and completions are where man, bash and zsh look.
set -euo pipefail
build_dir=$1
prefix=$2
for tool in appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
appstreamcli validate --no-net "$prefix/share/metainfo/example.corvalle.Corvalle.metainfo.xml"
desktop-file-validate "$prefix/share/applications/corvalle.desktop"
for file in share/man/man1/corvalle.1.gz share/man/man1/corvalle-cli.1.gz \
    share/bash-completion/completions/corvalle-cli share/zsh/site-functions/_corvalle-cli; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
rm -rf "$prefix"
