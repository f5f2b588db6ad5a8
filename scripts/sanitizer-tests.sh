#!/usr/bin/env bash
# Builds every test a second time with AddressSanitizer and UndefinedBehaviorSanitizer (folder
# build-asan/) and runs them all. Any report of either fails the run: UBSan stops at its first
# finding, ASan at its first error, and a leak at the end of a test process counts too.
set -euo pipefail
cd "$(dirname "$0")/.."

export QT_QPA_PLATFORM=offscreen
export TZ=Europe/Berlin
export LC_ALL=C.UTF-8
export LANG=C.UTF-8

SAN_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
LAUNCHER=()
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${LAUNCHER[@]}" \
  -DCMAKE_CXX_FLAGS="$SAN_FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan --parallel "${JOBS:-$(nproc)}"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:suppressions=$PWD/scripts/sanitizer-suppressions/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizer-suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:suppressions=$PWD/scripts/sanitizer-suppressions/ubsan.supp"

# The desktop tests (windows on Xvfb under openbox) run in ./test.sh only: they check where the
# window manager puts the frames and what the office program's window shows, and the X
# libraries' own allocations are no finding of ours.
ctest --test-dir build-asan --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 300 \
  -E "^FensterplatzDesktop_|^MahnungDesktop$"
