#!/usr/bin/env bash
# Installs and builds, then starts the desktop client. Its login window opens on the embedded
# default server (build/bin/data/jianjie.db); the prefilled account admin / 1 logs in.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set):" \
       "running jianjie under xvfb-run, on an X server nobody can see. Stop it with Ctrl+C."
  exec xvfb-run -a build/bin/jianjie
fi
exec build/bin/jianjie
