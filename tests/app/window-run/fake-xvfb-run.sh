#!/bin/sh
# Stands in for xvfb-run and the game it starts, for CheckRetry.cmake: ignores its arguments and
# ends as FAKE_MODE says, counting its runs in the file FAKE_COUNT.
#   clean      exits 0
#   tool-once  the first run ends as a leak checker that could not look, the next ones exit 0
#   tool       every run ends as a leak checker that could not look
#   leak       every run ends with a leak report
runs=$(cat "$FAKE_COUNT" 2>/dev/null || echo 0)
runs=$((runs + 1))
echo "$runs" > "$FAKE_COUNT"
cannot_look() {
  echo "Tracer caught signal 11: addr=0x1fd0 pc=0x7fa879ae80f0 sp=0x7fa863dffd10" >&2
  echo "==1==LeakSanitizer has encountered a fatal error." >&2
  echo "==1==HINT: LeakSanitizer does not work under ptrace (strace, gdb, etc)" >&2
  exit 1
}
case "$FAKE_MODE" in
  clean) exit 0 ;;
  tool-once) [ "$runs" -gt 1 ] && exit 0; cannot_look ;;
  tool) cannot_look ;;
  leak)
    echo "==1==ERROR: LeakSanitizer: detected memory leaks" >&2
    echo "SUMMARY: AddressSanitizer: 48 byte(s) leaked in 1 allocation(s)." >&2
    exit 23 ;;
esac
echo "fake-xvfb-run.sh: unknown FAKE_MODE \"$FAKE_MODE\"" >&2
exit 2
