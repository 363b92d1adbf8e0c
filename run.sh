#!/usr/bin/env bash
# Sets everything up on a fresh machine (Debian packages, build, application home with its
# embedded database, schemas and reference tables) and starts the application.
# Options are passed to the program (e.g. --home DIR).
set -euo pipefail
cd "$(dirname "$0")"
scripts/dependencias.sh
scripts/compila.sh
tarvo="${TARVO_BUILD:-build}/src/app/tarvo"
"$tarvo" init "$@"
exec "$tarvo" "$@"
