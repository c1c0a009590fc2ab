#!/usr/bin/env bash
# The layers below the window as built: no archive of theirs asks for a
# widget, a printer or the widget application, and the command-only
# executable loads no widget, printing or print-server library and names
# no display library of its own.
# Usage: plain-binaries-test.sh COMMAND-ONLY-EXECUTABLE ARCHIVE...
set -euo pipefail

program=$1
shift
status=0

for archive in "$@"; do
  found=$(nm -C --undefined-only "$archive" 2>/dev/null \
    | grep -oE '\bQ(Widget|LineEdit|PlainTextEdit|AbstractButton|Dialog|MessageBox|Printer|PrinterInfo|PrintDialog|Application)\b' \
    | sort -u | tr '\n' ' ' || true)
  if [[ -n "$found" ]]; then
    echo "$(basename "$archive") asks for: $found"
    status=1
  fi
done

loaded=$(ldd "$program")
for library in libQt6Widgets libQt6PrintSupport libcups; do
  if grep -q "$library" <<<"$loaded"; then
    echo "$(basename "$program") loads $library"
    status=1
  fi
done
# libxcb arrives only through Qt's GUI module (its libX11): the program
# itself must not ask for it, as the window does to watch the display.
needed=$(readelf -d "$program" | grep NEEDED || true)
if grep -qiE 'xcb|Widgets|PrintSupport|cups' <<<"$needed"; then
  echo "$(basename "$program") needs: $(grep -oiE '\[[^]]*(xcb|Widgets|PrintSupport|cups)[^]]*\]' <<<"$needed" | tr '\n' ' ')"
  status=1
fi

if ((status == 0)); then
  echo "$# plain archives and $(basename "$program"): no widget, printer or display library"
fi
exit "$status"
