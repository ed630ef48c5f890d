#!/usr/bin/env bash
# The web edition: the core as WebAssembly (Debian's emscripten) in one static page.
#   scripts/web.sh          installs what is missing, builds, serves on http://127.0.0.1:8000/
#   scripts/web.sh build    only builds: build/web/kestro.html, one self-contained file
#                           (it opens from disk too), and index.html, the same page
#   scripts/web.sh test     builds with the core's tests, runs them under node, then the
#                           page's tests in headless Chromium (KESTRO_CLI: the native
#                           kestro-cli they compare with, build/ci/kestro-cli by default)
set -euo pipefail
cd "$(dirname "$0")/.."
command=${1:-serve}
case "$command" in serve | build | test) ;; *)
  echo "usage: scripts/web.sh [build|test]" >&2
  exit 2
  ;;
esac

packages=(emscripten node-acorn nodejs cmake ninja-build python3)
if [ "$command" = test ]; then
  packages+=(googletest chromium chromium-driver python3-selenium)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten finds Debian's acorn only on this path.
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)
# A page-only build leaves the tests as the tree has them, so that building the page
# between test runs recompiles nothing.
tests=()
if [ "$command" = test ]; then
  tests=(-DKESTRO_BUILD_TESTS=ON)
elif [ ! -f build/web-core/CMakeCache.txt ]; then
  tests=(-DKESTRO_BUILD_TESTS=OFF)
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B build/web-core -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRO_BUILD_APP=OFF \
  -DKESTRO_BUILD_BENCH=OFF "${tests[@]}" -DKESTRO_WERROR=ON "${launcher[@]}" >/dev/null
targets=(kestro_web kestro_web_single kestro-cli)
[ "$command" = test ] && targets=(all)
cmake --build build/web-core -j "$jobs" --target "${targets[@]}"

version=$(sed -n 's/^project(Kestro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p build/web
python3 web/assemble.py build/web-core/src/web/kestro-core-single.js build/web/kestro.html "$version"
cp build/web/kestro.html build/web/index.html
# The module on its own, for node: node --no-experimental-fetch, require('./kestro-core.js').
cp build/web-core/src/web/kestro-core.js build/web-core/src/web/kestro-core.wasm build/web/
echo "Built build/web/kestro.html ($(wc -c <build/web/kestro.html) bytes)"

case "$command" in
  serve)
    echo "Serving http://127.0.0.1:${PORT:-8000}/ (Ctrl-C stops)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build/web "${PORT:-8000}"
    ;;
  test)
    echo "== the core's tests under node"
    ctest --test-dir build/web-core -j "$jobs" --output-on-failure --timeout 600
    echo "== the page's module under node"
    node --no-experimental-fetch tests/web/ModuleTest.js build/web/kestro-core.js \
      "${KESTRO_CLI:-build/ci/kestro-cli}"
    echo "== the page in headless Chromium"
    /usr/bin/python3 tests/web/BrowserTest.py build/web/kestro.html "${KESTRO_CLI:-build/ci/kestro-cli}"
    ;;
esac
