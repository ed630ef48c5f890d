#!/usr/bin/env bash
# Installs the Debian packages Kestro builds with, only those that are missing.
set -euo pipefail

# time: /usr/bin/time measures the peak memory of kestro-cli runs in a test.
packages=(g++ cmake ninja-build qt6-base-dev libgtest-dev libbenchmark-dev time)
if [ "${KESTRO_FUZZ_TOOLS:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi
# The test command's own checks: the format check and the Clang build of the application.
if [ "${KESTRO_TEST_TOOLS:-0}" = 1 ]; then
  packages+=(clang clang-format)
fi
# The Debian package: CPack's dependency scan (dpkg-shlibdeps, file) and the checks
# of scripts/check-package.sh.
if [ "${KESTRO_PACKAGE_TOOLS:-0}" = 1 ]; then
  packages+=(dpkg-dev file desktop-file-utils appstream lintian man-db)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
