#!/usr/bin/env bash
# Polvec set-up on Debian 12: installs what is missing, builds, and then either
# starts the program (./setup.sh run) or runs every test (./setup.sh test).
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the program needs (Qt's Linguist tools compile the
# program's translations; Qt's own Russian texts are copied into the program folder;
# OpenSSL opens the answers of remote tests).
RUN_PACKAGES=(build-essential cmake pkg-config qt6-base-dev qt6-svg-dev libgl-dev libgif-dev libxlsxwriter-dev libminizip-dev
              fonts-liberation qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libssl-dev)
# What the tests and the benchmarks need besides: unrtf reads the RTF reports
# back, poppler-utils the PDF files (the reports and the blank form for paper),
# librsvg2-bin and imagemagick the SVG and PNG charts, LibreOffice Calc (with
# unzip) the group's workbook and CSV; Google Benchmark builds bench/; Xvfb and
# xdotool drive the installed package's window in the package test; headless
# Chromium, its driver and Selenium answer the remote test's page; clang-format
# checks the layout of the sources (format_check).
TEST_PACKAGES=(unrtf poppler-utils librsvg2-bin imagemagick libreoffice-calc-nogui unzip libbenchmark-dev
               xvfb xdotool chromium chromium-driver python3-selenium clang-format)

# install_missing PACKAGE...: installs those that are not installed yet.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

# build [CMAKE OPTION...]: the tests' build makes every gcc warning an error
# (POLVEC_WERROR); the program's own build for running it does not.
build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build build -j"$(nproc)"
}

# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: the first report ends its test with a failure, and
# so the run. Uses the compiler of build-essential; CXX may name another.
sanitizer_tests() {
  local flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  # -O1 and line tables only (-g1): the sanitizers' usual settings, enough for
  # their reports' stacks, and a third quicker to build than -O2 -g. The
  # libraries are compiled a few files at a time (a unity build), which parses
  # their Qt headers once instead of once a file; the build above still
  # compiles every file on its own.
  CC="${CC:-gcc}" CXX="${CXX:-g++}" cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON \
    -DPOLVEC_BUILD_BENCH=OFF -DPOLVEC_PACKAGE_TEST=OFF -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
  cmake --build build-asan -j"$(nproc)"
  ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  LSAN_OPTIONS="suppressions=$PWD/tests/robust/lsan-suppressions.txt:print_suppressions=0" \
  POLVEC_LONG_SESSION_COMMANDS=1000 \
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
}

case "${1:-}" in
  run)
    install_missing "${RUN_PACKAGES[@]}"
    build -DPOLVEC_WERROR=OFF
    if [ -x build/bin/polvec ]; then
      exec build/bin/polvec
    fi
    exec build/bin/polvec-cli random
    ;;
  test)
    install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    # Configured as the Debian package is, so that the package test packages
    # this build; the sanitizer build below checks the portable program folder.
    # Line tables only (-g1) for a failure's stack: full debug information
    # would make the build half as long again.
    build -DPOLVEC_WERROR=ON -DPOLVEC_DESKTOP_INTEGRATION=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
    ctest --test-dir build --output-on-failure -j"$(nproc)"
    sanitizer_tests
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
