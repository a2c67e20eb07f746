#!/usr/bin/env bash
# Installs, builds and starts the server on the embedded default database, then
# shows its record table through the command-line tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bin=build/bin
mkdir -p "$bin/data"
port=${JIANJIE_PORT:-211}
"$bin/jianjie-server" --db "sqlite:$bin/data/jianjie.db" --port "$port" --listen 127.0.0.1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  "$bin/jianjie-sql" -H "127.0.0.1:$port" -c "select 1 as ok" >/dev/null 2>&1 && break
  sleep 0.2
done
"$bin/jianjie-sql" -H "127.0.0.1:$port" -c "select top 20 ID, 联系人, 省市, 县市, 公司地址, 邮政编码, 手机, 商品名称, 金额小写 from 客户基本数据 order by ID"
"$bin/jianjie-sql" -H "127.0.0.1:$port" -c "select count(*) as count1 from 客户基本数据"
echo
echo "jianjie-server runs on 127.0.0.1:$port (user admin, password 1). Type T-SQL below, end with Ctrl+D:"
"$bin/jianjie-sql" -H "127.0.0.1:$port" || true
