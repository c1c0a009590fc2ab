#!/usr/bin/env bash
# Drives scripts/print-spooler.sh through a whole life in a throw-away folder:
# start, print, keep every job, stop, restart after a crash. Exits 77 (skipped)
# when the CUPS scheduler is not installed.
set -euo pipefail

script=$(cd "$(dirname "$0")/../../scripts" && pwd)/print-spooler.sh
PATH=$PATH:/usr/sbin:/sbin
for tool in cupsd lpadmin lpstat lp cancel ipptool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/spooltest.XXXXXX")
# As root the scheduler's filters run as lp, which must reach the folder.
chmod 755 "$work"
# A blank in the path on purpose: the queue's file device cannot take one as it is.
folder="$work/spool folder"
printed=$folder/printed
cleanup() {
  bash "$script" stop "$folder" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

spooler() { bash "$script" "$1" "$folder"; }

# Waits (bounded) until the command succeeds.
eventually() {
  local tries=300
  until "$@"; do
    ((tries-- > 0)) || return 1
    sleep 0.1
  done
}

job_state() { LC_ALL=C lpstat -W "$2" -o GPS-PDF | grep -q "^GPS-PDF-$1 "; }
kept() { compgen -G "$printed/*_job$1.pdf" >/dev/null; }
kept_file() { compgen -G "$printed/*_job$1.pdf"; }

# A made-up document per job: the queue passes anything typed as PDF through.
document() {
  printf '%%PDF-1.4\n%% document %s, %s\n%%%%EOF\n' "$1" "$RANDOM$RANDOM" >"$work/$1.pdf"
  echo "$work/$1.pdf"
}

# Prints a document and waits until its job is completed; echoes the job number.
print_and_wait() {
  local request id
  request=$(LC_ALL=C lp "$1")
  [[ $request =~ GPS-PDF-([0-9]+) ]] || fail "lp answered: $request"
  id=${BASH_REMATCH[1]}
  eventually job_state "$id" completed || fail "job $id never completed"
  echo "$id"
}

# ---- not running yet
spooler status >/dev/null && fail "status says running before any start"
[[ $(spooler stop) == "print-spooler: not running" ]] || fail "stop without a scheduler"
spooler env >/dev/null 2>&1 && fail "env works without a scheduler"

# ---- start, and start again
spooler start >/dev/null
pid=$(<"$folder/run/cupsd.pid")
watcher=$(<"$folder/run/watcher.pid")
socket=$(<"$folder/run/socket")
[[ -S $socket ]] || fail "no socket at $socket"
((${#socket} < 100)) || fail "socket path too long for the scheduler: $socket"
spooler status >/dev/null || fail "status says not running after start"
[[ $(spooler start) == *"already running"* ]] || fail "second start did not notice the first"
[[ $(<"$folder/run/cupsd.pid") == "$pid" ]] || fail "second start replaced the scheduler"

# ---- env points clients at the queue, whatever the caller had chosen before
fake_home=$work/home
mkdir -p "$fake_home/.cups"
echo "Default Elsewhere" >"$fake_home/.cups/lpoptions"
export HOME=$fake_home PRINTER=Elsewhere LPDEST=Elsewhere
eval "$(spooler env)"
[[ $(LC_ALL=C lpstat -d) == "system default destination: GPS-PDF" ]] || fail "GPS-PDF is not the default"
[[ $(LC_ALL=C lpstat -r) == "scheduler is running" ]] || fail "lpstat does not reach the scheduler"

# ---- every job lands as the newest file and is kept on its own, byte for byte
first=$(document first)
job1=$(print_and_wait "$first")
cmp -s "$first" "$printed/GPS-PDF.pdf" || fail "GPS-PDF.pdf differs from the first document"
eventually kept "$job1" || fail "job $job1 was not kept"
cmp -s "$first" "$(kept_file "$job1")" || fail "kept copy of job $job1 differs"

second=$(document second)
job2=$(print_and_wait "$second")
cmp -s "$second" "$printed/GPS-PDF.pdf" || fail "GPS-PDF.pdf is not the newest document"
eventually kept "$job2" || fail "job $job2 was not kept"
cmp -s "$second" "$(kept_file "$job2")" || fail "kept copy of job $job2 differs"
cmp -s "$first" "$(kept_file "$job1")" || fail "job $job1's copy changed with the next job"

# ---- a client that sends its document compressed
compressed=$(document compressed)
cat >"$work/gzip.test" <<EOF
{
  OPERATION Print-Job
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR language attributes-natural-language en
  ATTR uri printer-uri \$uri
  ATTR name requesting-user-name test
  ATTR mimeMediaType document-format application/pdf
  COMPRESSION gzip
  FILE $compressed
  STATUS successful-ok
  DISPLAY job-id
}
EOF
host=${socket//\//%2F}
answer=$(ipptool -c "ipp://$host/printers/GPS-PDF" "$work/gzip.test") || fail "gzip job refused: $answer"
job3=$(tail -n 1 <<<"$answer")
[[ $job3 =~ ^[0-9]+$ ]] || fail "no job number from ipptool: $answer"
eventually job_state "$job3" completed || fail "gzip job never completed"
eventually kept "$job3" || fail "gzip job was not kept"
cmp -s "$compressed" "$(kept_file "$job3")" || fail "kept copy of the gzip job is not the plain document"

# ---- a cancelled job is not a printed one
held=$(LC_ALL=C lp -H hold "$(document held)")
[[ $held =~ GPS-PDF-([0-9]+) ]] || fail "lp answered: $held"
job4=${BASH_REMATCH[1]}
cancel "GPS-PDF-$job4"
job5=$(print_and_wait "$(document after-cancel)")
eventually kept "$job5" || fail "job $job5 was not kept"
kept "$job4" && fail "the cancelled job $job4 was kept"

# ---- a job sent just before stop is still printed and kept
last=$(document last)
request=$(LC_ALL=C lp "$last")
[[ $request =~ GPS-PDF-([0-9]+) ]] || fail "lp answered: $request"
job6=${BASH_REMATCH[1]}
[[ $(spooler stop) == "print-spooler: stopped" ]] || fail "stop did not report stopping"
kept "$job6" || fail "the job sent before stop was lost"
cmp -s "$last" "$(kept_file "$job6")" || fail "kept copy of the last job differs"

# ---- nothing of it is left
[[ ! -e /proc/$pid ]] || fail "the scheduler still runs"
[[ ! -e /proc/$watcher ]] || fail "the watcher still runs"
[[ ! -e $socket && ! -e $(dirname "$socket") ]] || fail "socket folder left behind"
spooler status >/dev/null && fail "status says running after stop"
[[ $(spooler stop) == "print-spooler: not running" ]] || fail "second stop did something"

# ---- a scheduler that died is replaced by the next start; printed files stay
spooler start >/dev/null
crashed=$(<"$folder/run/cupsd.pid")
kill -KILL "$crashed"
eventually test ! -e "/proc/$crashed" || fail "could not end the scheduler"
spooler status >/dev/null && fail "status says running with a dead scheduler"
spooler start >/dev/null
[[ $(<"$folder/run/cupsd.pid") != "$crashed" ]] || fail "start kept the dead scheduler"
spooler status >/dev/null || fail "no scheduler after restarting"
kept "$job1" || fail "a restart lost the printed files"
eval "$(spooler env)"
again=$(document again)
print_and_wait "$again" >/dev/null
cmp -s "$again" "$printed/GPS-PDF.pdf" || fail "the restarted queue does not print"
spooler stop >/dev/null

echo "PASS"
