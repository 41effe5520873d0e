#!/usr/bin/env bash
# Writes a porkchop page and a windows page and checks them in headless
# Chromium (chart_browser_check.py): loaded without a problem, the cell's
# numbers under the pointer, the reports on a click. Exit 77 (skipped)
# without a Chromium.
#   pages_in_browser_test.sh <varnoke program> <work folder> <problems folder> <python3> [chromium]
set -u
varnoke=$1
work=$2/pages_test
problems=$3
python=$4
rm -rf "$work" && mkdir -p "$work"
"$varnoke" porkchop Earth Mars --depart 2026-10-01 2026-12-01 --arrive 2027-07-01 2027-11-01 \
  --count 40 -o "$work/porkchop.html" >/dev/null || { echo "FAIL: porkchop"; exit 1; }
"$varnoke" windows --problem "$problems/earth_mars_rendezvous.toml" --from 2030-01-01 \
  --to 2030-03-01 --width 30 --max-evals 2000 -o "$work/windows.html" >/dev/null ||
  { echo "FAIL: windows"; exit 1; }
exec "$python" "$(dirname "$0")/chart_browser_check.py" "$work/porkchop.html" "$work/windows.html" \
  ${5:+--chromium "$5"}
