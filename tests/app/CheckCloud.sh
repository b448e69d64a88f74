#!/bin/sh
# Usage: CheckCloud.sh PROGRAM WORK_DIR BUY_SCRIPT RESTORE_SCRIPT SEED
# Three data folders over one cloud database play three devices. The owner's purchase on the
# first is granted and uploads the save; the owner's restore on the second brings the same
# holdings; another player's restore on the third finds nothing of the owner's and keeps its own
# save. No log line carries a user id or a token.
set -u
program=$1 work=$2 buy=$3 restore=$4 seed=$5
fail() { printf '%s\n' "$2"; echo "CheckCloud: $1" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work/backend" || exit 1
# The settings of each player (files named by role: the log names the settings file).
for role in owner other; do
  printf '[cloud]\ndatabase = "%s"\n[signin]\nuser_id = "cloud-%s"\n' "$work/backend/cloud.sqlite" "$role" \
    >"$work/$role.toml" || exit 1
done
run() { # DEVICE ROLE SCRIPT
  mkdir -p "$work/$1" && cp "$seed" "$work/$1/SaveFile.dat" || exit 1
  "$program" --headless --verbose --data-dir "$work/$1" --settings "$work/$2.toml" --script "$3" 2>&1
}
items() { printf '%s\n' "$1" | grep '^\[Script\] items '; }
secrets() { printf '%s\n' "$1" | grep -E 'cloud-owner|cloud-other|local-token-'; }

out=$(run first owner "$buy") || fail "the first device's run failed" "$out"
printf '%s\n' "$out" | grep -q '^\[Script\] buy 201 true' || fail "the purchase was not granted" "$out"
printf '%s\n' "$out" | grep -q 'The save copy was uploaded' || fail "the save was not uploaded" "$out"
secrets "$out" && fail "a user id or token reached the log" "$out"
bought=$(items "$out")

out=$(run second owner "$restore") || fail "the second device's run failed" "$out"
printf '%s\n' "$out" | grep -q '^\[Script\] cloud-restore true' || fail "the owner's restore failed" "$out"
[ "$(items "$out" | head -n 1)" != "$bought" ] || fail "the second device held the purchase before the restore" "$out"
[ "$(items "$out" | tail -n 1)" = "$bought" ] || fail "the restore did not bring the first device's holdings" "$out"
secrets "$out" && fail "a user id or token reached the log" "$out"

out=$(run third other "$restore") || fail "the third device's run failed" "$out"
printf '%s\n' "$out" | grep -q '^\[Script\] cloud-restore false' || fail "another player restored a copy" "$out"
[ "$(items "$out" | head -n 1)" = "$(items "$out" | tail -n 1)" ] || fail "the refused restore changed the save" "$out"
secrets "$out" && fail "a user id or token reached the log" "$out"
exit 0
