#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo profile with the sample data set and
# starts the launcher.
set -euo pipefail
cd "$(dirname "$0")"
echo "The viewer does not exist yet: run.sh will build and start it once it does."
exit 0
