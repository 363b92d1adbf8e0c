#!/usr/bin/env bash
# Sets everything up on a fresh machine (Debian packages, build) and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
TARVO_SERVIDOR_FIREBIRD=1 scripts/dependencias.sh
scripts/compila.sh
cd "${TARVO_BUILD:-build}"
ctest --output-on-failure --timeout 900 -j "$(nproc)"
