#!/usr/bin/env bash
# Starts the machine's PostgreSQL for the web service's tests, makes their role and database if
# missing, and prints the connection string (VEXLOR_TEST_POSTGRES). Exits non-zero, printing
# nothing, when that is not possible here; the tests then skip their PostgreSQL half.
set -euo pipefail
role=vexlor
db=vexlor_test
if ! command -v pg_lsclusters >/dev/null 2>&1; then
  [ "$(id -u)" -eq 0 ] || { echo "test-postgres: postgresql is not installed" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends postgresql >&2
fi
read -r version cluster port status _ < <(pg_lsclusters -h | head -1) || true
if [ -z "${version:-}" ]; then
  echo "test-postgres: no PostgreSQL cluster on this machine" >&2
  exit 1
fi
if [ "$status" != "online" ]; then
  pg_ctlcluster "$version" "$cluster" start >&2
fi
as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then su postgres -c "$1"; else sudo -n -u postgres sh -c "$1"; fi
}
as_postgres "psql -p $port -qtAc \"SELECT 1 FROM pg_roles WHERE rolname='$role'\"" | grep -q 1 ||
  as_postgres "psql -p $port -qc \"CREATE ROLE $role LOGIN PASSWORD '$role'\"" >&2
as_postgres "psql -p $port -qtAc \"SELECT 1 FROM pg_database WHERE datname='$db'\"" | grep -q 1 ||
  as_postgres "createdb -p $port -O $role $db" >&2
echo "host=127.0.0.1 port=$port user=$role password=$role dbname=$db connect_timeout=5"
