#!/usr/bin/env bash
# Builds the Debian package of Kestro from a Release build:
#   scripts/package.sh [cmake options...]
# Like a user's build it does not stop on compiler warnings unless -DKESTRO_WERROR=ON.
# The package, kestro_<version>_amd64.deb, lands in the repository's top folder (or
# in KESTRO_PACKAGE_DIR) and its path is the one line on standard output; the build
# tree build/package is kept for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
KESTRO_PACKAGE_TOOLS=1 scripts/setup.sh >&2

dir=build/package
out=${KESTRO_PACKAGE_DIR:-.}
# Debian's hardening: stack protector, checked string and memory calls, relocations
# read-only and bound at start. The Release build type brings its own -O3.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRO_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_STRIP="$PWD/packaging/strip.sh" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DKESTRO_WERROR=OFF -DKESTRO_STATIC_RUNTIME_CLI=OFF "$@" >/dev/null
# Only what the package holds: no tests.
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target kestro kestro-cli kestro_package_files >&2
rm -f "$dir"/kestro_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
package=$(ls "$dir"/kestro_*.deb)
mkdir -p "$out"
# One package in the folder, so that «apt install ./kestro_*.deb» means this one.
rm -f "$out"/kestro_*_amd64.deb
cp "$package" "$out/"
echo "$out/$(basename "$package")"
