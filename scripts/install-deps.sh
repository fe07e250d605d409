#!/usr/bin/env bash
# Installs what Corvalle needs to build, run and test on Debian 12, as root or through sudo.
# Packages already installed are not asked for again.
#   --browsers  also the browsers and accessibility bus the browser capture's desktop test uses
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6svg6-dev
    libsqlcipher-dev libcurl4-openssl-dev libsodium-dev
    libatspi2.0-dev libx11-dev libxcb1-dev
    libbenchmark-dev
    clang libclang-rt-dev
    fonts-liberation poppler-utils
    xvfb xdotool xauth openbox trayer
    man-db groff-base dpkg-dev lintian appstream desktop-file-utils
    lighttpd lighttpd-mod-webdav
)
for option in "$@"; do
    case "$option" in
    --browsers) packages+=(firefox-esr chromium at-spi2-core dbus-daemon) ;;
    *) echo "usage: $0 [--browsers]" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
