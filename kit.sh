#!/usr/bin/env bash
# The kit's two commands on a Debian 12 machine:
#   ./kit.sh demo   installs what is missing, builds, and starts the viewer over the demo art pack
#   ./kit.sh test   installs what is missing, checks the layout, builds the optimised and the
#                   sanitizer configurations and the fuzzers, and runs every test
#   ./kit.sh package  builds the Debian package (build-package/qor_VERSION_ARCH.deb), checks it
#                     with lintian
#   ./kit.sh web    installs what is missing, builds the web page into build-web/page and serves it
#                   on http://127.0.0.1:8000
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config libsdl2-dev libncurses-dev libpng-dev zlib1g-dev
          libarchive-dev libgif-dev zip 7zip lhasa
          libsixel-dev googletest libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
          xvfb xauth xdotool tmux xterm kitty x11-utils ncurses-term mandoc
          clang clang-format libclang-rt-14-dev
          man-db desktop-file-utils appstream
          ansilove)

# Installs the Debian packages named (none: nothing to do), as root or through sudo.
install_packages() {
  [ $# -eq 0 ] && return 0
  echo "Installing: $*"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "$@"
}

install_missing() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  install_packages "${missing[@]}"
}

# The web page's tools, each by the command it brings: Debian's Emscripten, and node with npm
# for the page's tests and its server (any node on PATH will do). Chromium is for the tests.
web_tools=(emcc:emscripten node:nodejs npm:npm)
test_web_tools=(chromium:chromium)

install_commands() {
  local missing=()
  for tool in "$@"; do
    command -v "${tool%%:*}" >/dev/null 2>&1 || missing+=("${tool#*:}")
  done
  install_packages "${missing[@]}"
}

# The page: the programs built with Emscripten into build-web/page, their converters those of the
# native build in build/.
build_web() {
  # Debian's emcc finds its JavaScript parser through NODE_PATH when node is not Debian's own.
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  local emscripten
  emscripten=$(dirname "$(readlink -f "$(command -v emcc)")")
  # The page's zip reader, pinned by web/package-lock.json.
  (cd web && npm ci --no-audit --no-fund)
  cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$emscripten/cmake/Modules/Platform/Emscripten.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
    -DQOR_NATIVE_TOOLS="$PWD/build/qor_tools.cmake"
  cmake --build build-web -j"$jobs"
}

# QOR_JOBS caps the parallel build and test jobs (all processors by default).
jobs=${QOR_JOBS:-$(nproc 2>/dev/null || echo 2)}

case "${1:-}" in
  demo)
    install_missing
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQOR_BENCHMARKS=OFF
    cmake --build build -j"$jobs"
    cd demo
    exec ../build/qorview/qorview
    ;;
  test)
    install_missing
    install_commands "${web_tools[@]}" "${test_web_tools[@]}"
    # Every C++ file as .clang-format lays it out.
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
      git ls-files -z -co --exclude-standard -- '*.cpp' '*.h'
    else
      find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
    fi | xargs -0 -r clang-format --dry-run -Werror
    # The optimised configuration the demo and the install use, with its tests and the benchmarks
    # (whose figures mean something only here); the sanitizer configuration, which builds the
    # benchmarks too; the fuzzers (clang), each run briefly from its seeds. The web page, which
    # the optimised configuration's tests drive in Chromium.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DQOR_BENCHMARKS=ON \
      -DQOR_WEB_PAGE_DIR="$PWD/build-web/page"
    cmake --build build -j"$jobs"
    build_web
    (cd tests/web && npm ci --no-audit --no-fund)
    cmake -S . -B build-test -DQOR_SANITIZE=ON -DQOR_BENCHMARKS=ON
    cmake --build build-test -j"$jobs"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQOR_FUZZERS=ON
    cmake --build build-fuzz -j"$jobs" --target qor_fuzzers
    ctest --test-dir build-fuzz --output-on-failure -j"$jobs" -L fuzz
    ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
    exec ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 600
    ;;
  package)
    install_missing lintian
    # Debian's compiler and linker flags, all hardening on; the paths Debian keeps games in.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    cmake --build build-package -j"$jobs"
    (cd build-package && rm -f ./*.deb && cpack -G DEB)
    deb=$(ls build-package/*.deb)
    lintian --pedantic "$deb"
    echo "Built $deb; install it with: sudo apt install ./$deb"
    ;;
  web)
    install_missing
    install_commands "${web_tools[@]}"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    cmake --build build -j"$jobs"
    build_web
    exec node web/serve.mjs build-web/page 8000
    ;;
  *)
    echo "usage: $0 demo|test|package|web" >&2
    exit 2
    ;;
esac
