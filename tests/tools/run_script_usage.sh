#!/usr/bin/env bash
# ./run.sh refuses what it does not know before it installs or builds anything: exit code 64, a
# line naming the argument and the usage line; --help shows what it does.
#
#   run_script_usage.sh SOURCE_DIR
set -uo pipefail
run=$1/run.sh
failures=0
while IFS='|' read -r arguments code says; do
  # shellcheck disable=SC2086
  err=$(bash "$run" $arguments 2>&1 >/dev/null)
  got=$?
  if [ "$got" -ne "$code" ] || [[ $err != *"$says"* ]]; then
    echo "run.sh $arguments: exit $got, expected $code with '$says'; it said:" >&2
    printf '%s\n' "$err" | sed 's/^/  | /' >&2
    failures=$((failures + 1))
  fi
done <<'TABLE'
--bogus|64|run.sh: --bogus: unknown option (try --help)
-x|64|usage: ./run.sh [--synthetic]
extra|64|run.sh: "extra": unexpected argument
--synthetic extra|64|run.sh: "extra": unexpected argument
TABLE
help=$(bash "$run" --help)
if [[ $help != *--synthetic* ]]; then
  echo "run.sh --help does not name --synthetic" >&2
  failures=$((failures + 1))
fi
echo "$failures failures"
((failures == 0))
