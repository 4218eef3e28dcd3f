#!/usr/bin/env bash
# Installs the Debian packages Mapdesk builds and tests with, only those
# that are missing. Safe to run again; says plainly when it cannot install.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format lld
  qt6-base-dev qt6-base-dev-tools libqt6svg6 libqscintilla2-qt6-dev
  python3-dev libboost-dev libboost-thread-dev libboost-regex-dev
  liblog4cpp5-dev zlib1g-dev libbz2-dev libzip-dev libpugixml-dev
  libcurl4-openssl-dev libsqlite3-dev sqlite3 libcpp-httplib-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgraphviz-dev
  libsecret-1-dev dbus-daemon gnome-keyring
  xvfb xauth fonts-dejavu-core adwaita-icon-theme
  poppler-utils ieee-data libsnmp-dev snmpd
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "install-deps: not root and no sudo; please install: ${missing[*]}" >&2
    exit 1
  fi
fi

export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get update -q; then
  echo "install-deps: apt-get update failed; cannot reach the package archive" >&2
  exit 1
fi
if ! $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "install-deps: apt-get install failed for: ${missing[*]}" >&2
  exit 1
fi
echo "install-deps: done"
