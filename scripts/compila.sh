#!/usr/bin/env bash
# Configures and builds into build/ (or $TARVO_BUILD), through ccache when the machine has it.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVO_BUILD:-$raiz/build}"
lancador=()
if command -v ccache >/dev/null; then
  lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TARVO_BUILD_TYPE:-RelWithDebInfo}" "${lancador[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
