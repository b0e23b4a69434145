#!/usr/bin/env bash
# Runs the system's main job with what the system has so far: it builds the
# tree (through test.sh's setup and build) and runs the platform checks that
# the system relies on under Wine. It will build and run a sample project with
# the IDE's command-line build once the IDE can build.
set -euo pipefail
SRC_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exec "$SRC_DIR/test.sh" -R platform_tests -V
