#!/bin/sh
# Usage: CheckBuys.sh PROGRAM DATA_DIR PLAIN_SETTINGS INTERRUPTED_SETTINGS SCRIPT [SEED]
# (SEED: a save copied in as the player's save before the first run.)
# A plain buy is granted; a buy whose delivery is interrupted is granted once at the next start
# and not again at the one after.
set -u
program=$1 data=$2 plain=$3 interrupted=$4 script=$5
run() { "$program" --headless --verbose --data-dir "$data" --settings "$1" --script "$script" 2>&1; }
fail() { printf '%s\n' "$2"; echo "CheckBuys: $1" >&2; exit 1; }
rm -rf "$data"
if [ -n "${6:-}" ]; then mkdir -p "$data" && cp "$6" "$data/SaveFile.dat" || exit 1; fi
out=$(run "$plain") || fail "the plain run failed" "$out"
printf '%s\n' "$out" | grep -q '^\[Script\] buy 201 true' || fail "the plain buy was not granted" "$out"
out=$(run "$interrupted") || fail "the interrupted run failed" "$out"
printf '%s\n' "$out" | grep -q 'delivery interrupted' || fail "the delivery was not interrupted" "$out"
printf '%s\n' "$out" | grep -q 'granting' && fail "the interrupted purchase was granted at once" "$out"
out=$(run "$plain") || fail "the second start failed" "$out"
[ "$(printf '%s\n' "$out" | grep -c 'granting quillfen_s_dice_01 delivered while no buy of it runs')" = 1 ] ||
  fail "the interrupted purchase was not granted once at the next start" "$out"
out=$(run "$plain") || fail "the third start failed" "$out"
printf '%s\n' "$out" | grep -q 'Delivering the unconfirmed' && fail "the purchase was delivered again" "$out"
exit 0
