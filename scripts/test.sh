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

# Template files come from disk and may be damaged: their reader runs again under
# AddressSanitizer and UBSan, the fuzz run included.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJIANJIE_SANITIZE=ON >/dev/null
cmake --build build-asan --parallel "$jobs" --target test_template_record test_template_files test_template_fuzz
ctest --test-dir build-asan --output-on-failure -R '^test_template_(record|files|fuzz)$'

cluster=$(mktemp -d /tmp/jianjie-pg.XXXXXX)
trap 'bash scripts/postgres.sh stop "$cluster" || true; rm -rf "$cluster"' EXIT
JIANJIE_TEST_PG=$(bash scripts/postgres.sh start "$cluster")
export JIANJIE_TEST_PG
echo "PostgreSQL: $JIANJIE_TEST_PG"
ctest --test-dir build --output-on-failure --parallel "$jobs" -L postgresql -LE load
ctest --test-dir build --output-on-failure --verbose -L load
