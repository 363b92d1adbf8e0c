#!/usr/bin/env bash
# Configures and builds into build/ (or $TARVO_BUILD), through ccache when the machine has it.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVO_BUILD:-$raiz/build}"
opcoes=()
if command -v ccache >/dev/null; then
  # Paths are hashed relative to the clone, so a clone in another folder reuses the objects of
  # earlier builds. A precompiled header embeds absolute paths and would defeat that: with a
  # cache the headers are compiled per object instead.
  export CCACHE_BASEDIR="$raiz" CCACHE_NOHASHDIR=true
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime,time_macros}"
  opcoes=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON)
fi
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TARVO_BUILD_TYPE:-RelWithDebInfo}" "${opcoes[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
