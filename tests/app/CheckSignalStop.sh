#!/bin/sh
# Starts a scripted headless run, waits until its script is under way ("[Script] found
# StageManager"), lets it run into the script's last block for a second, sends SIGTERM and checks
# that the run ends soon after, by itself, with exit code 0 and the quit save written. A run ends
# within a second of the signal; the check allows 10 s for a loaded machine, and says how long.
#
#   CheckSignalStop.sh PROGRAM DATA_DIR SETTINGS SCRIPT [SEED]
# (SEED: a save copied in as the player's save first.)
prog=$1 data=$2 settings=$3 script=$4
rm -rf "$data" && mkdir -p "$data" || exit 1
if [ -n "${5:-}" ]; then cp "$5" "$data/SaveFile.dat" || exit 1; fi
log="$data/run.log"
"$prog" --headless --verbose --data-dir "$data" --settings "$settings" --script "$script" >"$log" 2>&1 &
pid=$!
tries=0
until grep -q '\[Script\] found StageManager' "$log"; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the run ended before its script got under way"; cat "$log"; exit 1
  fi
  tries=$((tries + 1))
  if [ "$tries" -gt 1800 ]; then
    echo "the script did not get under way within 180 s"; kill -KILL "$pid"; exit 1
  fi
  sleep 0.1
done
sleep 1
sent=$(date +%s%N)
kill -TERM "$pid"
tries=0
while kill -0 "$pid" 2>/dev/null; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ]; then
    echo "the run still runs 10 s after SIGTERM"; kill -KILL "$pid"; tail -20 "$log"; exit 1
  fi
  sleep 0.05
done
ended=$(date +%s%N)
wait "$pid"
code=$?
echo "the run ended $(( (ended - sent) / 1000000 )) ms after SIGTERM, exit code $code"
[ "$code" -eq 0 ] || { tail -20 "$log"; exit 1; }
grep -q '\[EtcManager\] 게임 종료 요청 - 최종 저장 완료' "$log" || { echo "no quit save"; tail -20 "$log"; exit 1; }
[ -s "$data/SaveFile.dat" ] || { echo "no save file in $data"; exit 1; }
