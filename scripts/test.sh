#!/usr/bin/env bash
# Installs, builds and runs every test on SQLite, then the server's tests again on a
# throwaway PostgreSQL 15 cluster, which is stopped and removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
unset JIANJIE_TEST_PG
jobs=$(nproc)

ctest --test-dir build --output-on-failure --parallel "$jobs" -LE load
# The load and fault tests print their figures.
ctest --test-dir build --output-on-failure --verbose -L load

cluster=$(mktemp -d /tmp/jianjie-pg.XXXXXX)
trap 'bash scripts/postgres.sh stop "$cluster" || true; rm -rf "$cluster"' EXIT
JIANJIE_TEST_PG=$(bash scripts/postgres.sh start "$cluster")
export JIANJIE_TEST_PG
echo "PostgreSQL: $JIANJIE_TEST_PG"
ctest --test-dir build --output-on-failure --parallel "$jobs" -L postgresql -LE load
ctest --test-dir build --output-on-failure --verbose -L load
