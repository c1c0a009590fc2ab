#!/usr/bin/env bash
# A private, throw-away print scheduler for machines without a printer. It has
# one queue, GPS-PDF, its default, which turns every printed job into a PDF file.
#
#   print-spooler.sh start  [folder]   start it; does nothing when it already runs
#   print-spooler.sh stop   [folder]   stop it; does nothing when it does not run
#   print-spooler.sh env    [folder]   shell lines that point print clients at it:
#                                      eval "$(print-spooler.sh env)"
#   print-spooler.sh status [folder]   say whether it runs; exit status 1 when not
#
# Configuration, spool, logs and the printed files live in the folder (default:
# build/print-spooler in the project). The printed files land in <folder>/printed:
# GPS-PDF.pdf is always the newest job, and every completed job is also kept as
# <date>_<time>_job<number>.pdf.
#
# Only the scheduler's socket lives elsewhere, in a short temporary folder: the
# scheduler silently ignores a socket path of 100 bytes or more. The system's
# own print configuration and scheduler are never touched.
set -euo pipefail
umask 022

readonly QUEUE=GPS-PDF
readonly MAX_SOCKET_PATH=100

usage() {
  echo "usage: $(basename "$0") start|stop|env|status [folder]" >&2
  exit 2
}

die() {
  echo "print-spooler: $*" >&2
  exit 1
}

find_tool() {
  PATH="$PATH:/usr/sbin:/sbin" command -v "$1" || true
}

# ---------------------------------------------------------------- folder layout

set_folder() {
  local project
  project=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  local folder=${1:-$project/build/print-spooler}
  mkdir -p "$folder"
  FOLDER=$(cd "$folder" && pwd -P)
  ETC=$FOLDER/etc
  RUN=$FOLDER/run
  PRINTED=$FOLDER/printed
  SPOOL=$FOLDER/spool
  CUPSD_CONF=$ETC/cupsd.conf
}

socket_path() {
  [[ -f $RUN/socket ]] && cat "$RUN/socket"
}

# The pid recorded in run/<name>.pid, when that process still runs and its
# command line holds <marker>: a recycled pid is not ours.
live_pid() {
  local file=$RUN/$1.pid marker=$2 pid
  [[ -f $file ]] || return 1
  pid=$(<"$file")
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  [[ -r /proc/$pid/cmdline ]] || return 1
  tr '\0' '\n' <"/proc/$pid/cmdline" | grep -qxF -- "$marker" || return 1
  echo "$pid"
}

cupsd_pid() { live_pid cupsd "$CUPSD_CONF"; }
watcher_pid() { live_pid watcher "$FOLDER"; }

# Runs a print client against our scheduler only, whatever the caller's
# environment or own printer settings (~/.cups) name.
client() {
  local socket
  socket=$(socket_path) || return 1
  env -u PRINTER -u LPDEST LC_ALL=C HOME="$RUN" CUPS_SERVER="$socket" CUPS_SERVERROOT="$ETC" \
    timeout 20 "$@"
}

answers() {
  [[ $(client lpstat -r 2>/dev/null) == "scheduler is running" ]]
}

running() {
  cupsd_pid >/dev/null && answers
}

# ---------------------------------------------------------------- configuration

write_configuration() {
  local socket=$1
  # A fresh start: no queues, jobs or logs left from an earlier run. Printed
  # files stay.
  rm -rf "$ETC" "$SPOOL" "$FOLDER/cache" "$FOLDER/state" "$FOLDER/log" "$RUN"
  mkdir -p "$ETC" "$SPOOL/tmp" "$FOLDER/cache" "$FOLDER/state" "$FOLDER/log" "$RUN" "$PRINTED"

  cat >"$CUPSD_CONF" <<EOF
Listen $socket
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
# Kept so that every job can be copied to its own file once it completes.
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

  cat >"$ETC/cups-files.conf" <<EOF
ServerRoot $ETC
RequestRoot $SPOOL
TempDir $SPOOL/tmp
CacheDir $FOLDER/cache
StateDir $FOLDER/state
AccessLog $FOLDER/log/access_log
ErrorLog $FOLDER/log/error_log
PageLog $FOLDER/log/page_log
Printcap $FOLDER/printcap
FileDevice Yes
EOF

  # The only filter passes the PDF through untouched, so the file device
  # receives exactly what the program sent.
  cat >"$RUN/pdf.ppd" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "GPSPDF.PPD"
*Manufacturer: "GPS"
*Product: "(PDF file)"
*ModelName: "PDF file"
*ShortNickName: "PDF file"
*NickName: "PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
EOF

  cat >"$RUN/completed-jobs.test" <<'EOF'
{
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR language attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword which-jobs completed
  ATTR keyword requested-attributes job-id,job-state,time-at-completed
  STATUS successful-ok
  DISPLAY job-id
  DISPLAY job-state
  DISPLAY time-at-completed
}
EOF
}

# A new folder for the socket, short enough for the scheduler. Its path is
# plain enough to go into a URI as it is.
make_socket_dir() {
  local base dir
  for base in "${XDG_RUNTIME_DIR:-}" "${TMPDIR:-}" /tmp; do
    [[ -n $base && -d $base && -w $base && $base =~ ^[A-Za-z0-9/._-]+$ ]] || continue
    if ((${#base} + 20 < MAX_SOCKET_PATH)) && dir=$(mktemp -d "$base/gpsspool.XXXXXX" 2>/dev/null); then
      chmod 755 "$dir"
      echo "$dir"
      return 0
    fi
  done
  return 1
}

remove_socket_dir() {
  local socket dir
  socket=$(socket_path) || return 0
  dir=$(dirname "$socket")
  rm -f "$socket" "$dir/printed"
  # Only the folder this script made for it.
  [[ $(basename "$dir") == gpsspool.* ]] && rmdir "$dir" 2>/dev/null
  rm -f "$RUN/socket"
}

# ---------------------------------------------------------------- printed files

# Copies every completed job not copied yet to its own file in printed/.
collect_printed() {
  local socket host csv id state completed document target
  socket=$(socket_path) || return 0
  host=${socket//\//%2F}
  csv=$(client ipptool -c "ipp://$host/printers/$QUEUE" "$RUN/completed-jobs.test" 2>/dev/null) || return 0
  while IFS=, read -r id state completed; do
    [[ $id =~ ^[0-9]+$ && $state == completed && $completed =~ ^[0-9]+$ ]] || continue
    document=$(printf '%s/d%05d-001' "$SPOOL" "$id")
    target=$PRINTED/$(date -d "@$completed" +%Y-%m-%d_%H-%M-%S)_job$id.pdf
    [[ -f $document && ! -e $target ]] || continue
    # A client may have sent the document compressed.
    if [[ $(head -c 2 "$document" | od -An -tx1 | tr -d ' ') == 1f8b ]]; then
      gzip -dc "$document" >"$target.part"
    else
      cat "$document" >"$target.part"
    fi
    mv -f "$target.part" "$target"
  done <<<"$csv"
}

watch_printed() {
  # Ends by itself with the scheduler.
  while cupsd_pid >/dev/null; do
    collect_printed || true
    sleep 0.5
  done
}

# ---------------------------------------------------------------- commands

cmd_start() {
  if running; then
    echo "print-spooler: already running; printed files land in $PRINTED"
    return 0
  fi
  cmd_stop >/dev/null

  local cupsd lpadmin
  cupsd=$(find_tool cupsd)
  lpadmin=$(find_tool lpadmin)
  [[ -n $cupsd && -n $lpadmin ]] || die "the CUPS scheduler is not installed (Debian package cups)"
  for tool in lpstat ipptool; do
    [[ -n $(find_tool "$tool") ]] || die "$tool is not installed"
  done
  # As root the scheduler runs its filters as lp, which reads the spool.
  chmod 755 "$FOLDER"
  if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null \
    && ! setpriv --reuid=lp --regid=lp --clear-groups -- test -x "$FOLDER" 2>/dev/null; then
    die "as root the scheduler runs its filters as user lp, which cannot enter $FOLDER; pass a folder everyone can enter"
  fi

  local socket_dir
  socket_dir=$(make_socket_dir) || die "no short temporary folder for the scheduler's socket"
  write_configuration "$socket_dir/s"
  echo "$socket_dir/s" >"$RUN/socket"

  # Its own session: a Ctrl-C in the terminal that started it does not reach it.
  setsid "$cupsd" -f -c "$CUPSD_CONF" -s "$ETC/cups-files.conf" \
    </dev/null >>"$FOLDER/log/cupsd.out" 2>&1 &
  echo $! >"$RUN/cupsd.pid"

  local tries=0
  until answers; do
    if ! cupsd_pid >/dev/null; then
      cat "$FOLDER/log/cupsd.out" "$FOLDER/log/error_log" >&2 2>/dev/null || true
      cmd_stop >/dev/null
      die "the scheduler ended at start"
    fi
    if ((++tries > 150)); then
      cmd_stop >/dev/null
      die "the scheduler does not answer on $(cat "$socket_dir/s" 2>/dev/null || echo "$socket_dir/s")"
    fi
    sleep 0.1
  done

  # The scheduler opens a file: device by the URI's path as it stands, and the
  # URI takes no blanks: the device goes through a link in the socket's folder.
  ln -s "$PRINTED" "$socket_dir/printed"
  local device="file://$socket_dir/printed/$QUEUE.pdf"
  local output
  # lpadmin warns that printer drivers are deprecated: shown only on failure.
  if ! output=$(client "$lpadmin" -p "$QUEUE" -E -v "$device" -P "$RUN/pdf.ppd" 2>&1 \
    && client "$lpadmin" -d "$QUEUE" 2>&1) \
    || [[ $(client lpstat -d 2>/dev/null) != "system default destination: $QUEUE" ]]; then
    cmd_stop >/dev/null
    die "could not set up the $QUEUE queue: $output"
  fi

  setsid bash "${BASH_SOURCE[0]}" _watch "$FOLDER" </dev/null >>"$FOLDER/log/watcher.out" 2>&1 &
  echo $! >"$RUN/watcher.pid"

  echo "print-spooler: running; printed files land in $PRINTED"
}

# Waits up to <seconds> for <pid> to end.
wait_gone() {
  local pid=$1 tries=$(($2 * 10))
  while [[ -e /proc/$pid ]] && ((tries-- > 0)); do
    sleep 0.1
  done
  [[ ! -e /proc/$pid ]]
}

cmd_stop() {
  local pid was_running=""
  if pid=$(watcher_pid); then
    was_running=1
    # Its own process group: the sleep or client it waits for goes too.
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    wait_gone "$pid" 5 || kill -KILL -- "-$pid" 2>/dev/null || true
  fi
  if pid=$(cupsd_pid); then
    was_running=1
    # A job sent just before stopping still gets printed and kept.
    local tries=100
    while ((tries-- > 0)) && [[ -n $(client lpstat -o "$QUEUE" 2>/dev/null) ]]; do
      sleep 0.1
    done
    collect_printed || true
    kill -TERM "$pid" 2>/dev/null || true
    if ! wait_gone "$pid" 10; then
      kill -KILL "$pid" 2>/dev/null || true
      wait_gone "$pid" 5 || die "cannot stop the scheduler (pid $pid)"
    fi
  fi
  remove_socket_dir
  rm -f "$RUN/cupsd.pid" "$RUN/watcher.pid"
  if [[ -n $was_running ]]; then
    echo "print-spooler: stopped"
  else
    echo "print-spooler: not running"
  fi
}

cmd_env() {
  running || die "not running in $FOLDER"
  printf 'export CUPS_SERVER=%q\n' "$(socket_path)"
  printf 'export CUPS_SERVERROOT=%q\n' "$ETC"
  # Naming the queue outright also overrides a default from the user's own
  # ~/.cups/lpoptions, which the scheduler does not know.
  printf 'export PRINTER=%q\n' "$QUEUE"
  printf 'unset LPDEST\n'
}

cmd_status() {
  local pid
  if pid=$(cupsd_pid) && answers; then
    echo "print-spooler: running (pid $pid) on $(socket_path); printed files land in $PRINTED"
  else
    echo "print-spooler: not running"
    return 1
  fi
}

(($# >= 1 && $# <= 2)) || usage
command=$1
set_folder "${2:-}"
case $command in
  start) cmd_start ;;
  stop) cmd_stop ;;
  env) cmd_env ;;
  status) cmd_status ;;
  _watch) watch_printed ;;
  *) usage ;;
esac
