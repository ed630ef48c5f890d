#!/usr/bin/env bash
# Sets up a fresh machine, builds everything from scratch and runs every test:
# the format check, the normal build with GCC, then everything built once more with Clang
# (its warnings differ from GCC's) under AddressSanitizer and UBSan, every test again
# (the application's included) with leak checking, then the fuzzers for about a minute in all,
# then the Debian package, built from its own Release tree, validated and run unpacked,
# then the web edition: the core's tests as WebAssembly under node, the page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
KESTRO_TEST_TOOLS=1 KESTRO_FUZZ_TOOLS=1 KESTRO_PACKAGE_TOOLS=1 scripts/setup.sh

jobs=$(nproc)
rm -rf build/ci build/ci-sanitize

echo "== format"
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror

echo "== build"
scripts/build.sh build/ci -DKESTRO_WERROR=ON
echo "== tests"
ctest --test-dir build/ci -j "$jobs" --output-on-failure --timeout 600

# Clang here rather than in a build of its own: one build checks its warnings and runs
# the sanitizers, which keeps the whole run within reach of a two-core machine.
echo "== sanitizer build (clang)"
CC=clang CXX=clang++ scripts/build.sh build/ci-sanitize -DKESTRO_WERROR=ON -DKESTRO_SANITIZE=ON -DKESTRO_BUILD_BENCH=OFF
echo "== sanitizer tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/ci-sanitize -j "$jobs" --output-on-failure --timeout 900

echo "== fuzzers"
scripts/fuzz.sh 10

echo "== package"
package=$(KESTRO_PACKAGE_DIR=build/package-out scripts/package.sh)
scripts/check-package.sh "$package"

echo "== web edition"
KESTRO_CLI=build/ci/kestro-cli scripts/web.sh test
