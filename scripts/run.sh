#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program: scripts/run.sh [tracemill|wiremill] [file]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-tracemill}
shift || true
bash scripts/build.sh
exec "build/apps/$program/$program" "$@"
