#!/usr/bin/env bash
# The bash completion of rk570, called as bash calls it: the function the
# completion registers gets the words of a command line and answers in
# COMPREPLY. usage: completion_test.sh COMPLETION-SCRIPT RK570-PROGRAM
set -u
completion=$1
program=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/files" "$work/bin"
cd "$work/files" || exit 1
touch SITE4.DAT old.dat Mixed.Dat chan.csv CHAN2.CSV notes.txt IMAGE.TXT
mkdir sites
PATH=$(dirname "$program"):$PATH

# A stand-in for rk570 with two USB devices: it answers `ports --names` and
# notes any other `ports` but its help, which would open the devices.
cat >"$work/bin/rk570" <<EOF
#!/bin/sh
if [ "\$1" = ports ]; then
  if [ "\$2" = --names ]; then printf '/dev/ttyUSB7\n/dev/ttyACM2\n'; exit 0; fi
  [ "\$2" = --help ] || echo "\$*" >>"$work/opened"
fi
exec "$program" "\$@"
EOF
chmod +x "$work/bin/rk570"
standin=$work/bin/rk570

# shellcheck source=/dev/null
source "$completion" || exit 1
function=$(complete -p rk570 2>/dev/null | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || { echo "the completion registers no function for rk570"; exit 1; }

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# What the completion offers for the last of the words, sorted, on one line.
offers() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ' -
}

# expect OFFERED WORD...: the completion of WORD... offers exactly OFFERED.
expect() {
  local expected=$1 got
  shift
  got=$(offers "$@")
  [ "$got" = "$expected" ] || fail "rk570 ${*:2}: offered [$got], not [$expected]"
}

# expect_among WORDS WORD...: the completion offers each of WORDS, and maybe more.
expect_among() {
  local wanted=$1 got word
  shift
  got=" $(offers "$@") "
  for word in $wanted; do
    [[ $got == *" $word "* ]] || fail "rk570 ${*:2}: [$got] lacks $word"
  done
}

# The commands: each word offered is one that the program knows.
commands=$(offers rk570 "")
expect_among "image decode report ports read program verify diff export import help" rk570 ""
for command in $commands; do
  rk570 "$command" --help >/dev/null 2>&1 || fail "offered $command, which rk570 does not know"
done
expect export rk570 ex
expect export rk570 help ex
# An option's value is not taken for the command.
expect export rk570 --colors 256 ex
expect export rk570 --colors = 256 ex
expect export rk570 --printer image ex

# Each command's options, and only its own.
expect_among "--output --model --band --timeout" rk570 import A.CSV --
[[ " $(offers rk570 import A.CSV --) " == *" --port "* ]] && fail "import was offered --port"
expect_among "--port --model --output --trace --no-backup" rk570 read --
expect --model rk570 read --port /dev/ttyUSB7 --mo
expect "--com1 --com2" rk570 --com
expect --names rk570 ports --na

# The values of the options that take one of a few, in any letter case.
expect "P1P2 P3" rk570 read --model ""
expect "P1P2 P3" rk570 verify A.DAT --model = p
expect "UHF VHF" rk570 import A.CSV --band ""
expect VHF rk570 import A.CSV --band v
expect "16 256 8 truecolor" rk570 --colors ""
expect truecolor rk570 --colors T
timeouts=$(offers rk570 import A.CSV --timeout "")
[ "$(wc -w <<<"$timeouts")" -eq 18 ] || fail "time-outs offered: $timeouts (OFF and 0.5 to 8.5)"
# Every value offered is one the program takes: a usage error exits with 2,
# the missing CSV with 1.
rk570 import missing.csv -o out.dat --timeout 9.0 2>/dev/null
[ $? -eq 2 ] || fail "a time-out past 8.5 is not a usage error, so the checks below check nothing"
for timeout in $timeouts; do
  rk570 import missing.csv -o out.dat --timeout "$timeout" 2>/dev/null
  [ $? -ne 2 ] || fail "offered --timeout $timeout, which rk570 refuses"
done
for model in $(offers rk570 read --model ""); do
  rk570 import missing.csv -o out.dat --model "$model" 2>/dev/null
  [ $? -ne 2 ] || fail "offered --model $model, which rk570 refuses"
done
for band in $(offers rk570 import A.CSV --band ""); do
  rk570 import missing.csv -o out.dat --band "$band" 2>/dev/null
  [ $? -ne 2 ] || fail "offered --band $band, which rk570 refuses"
done
for colours in $(offers rk570 --colors ""); do
  rk570 --colors "$colours" --version >/dev/null || fail "offered --colors $colours, which rk570 refuses"
done

# Files: data files, channel CSV, or any, in any letter case, and folders.
expect "Mixed.Dat SITE4.DAT old.dat sites" rk570 image ""
expect "Mixed.Dat SITE4.DAT old.dat sites" rk570 program ""
expect SITE4.DAT rk570 diff old.dat S
expect "CHAN2.CSV chan.csv sites" rk570 import ""
expect "CHAN2.CSV chan.csv sites" rk570 export SITE4.DAT -o ""
expect "Mixed.Dat SITE4.DAT old.dat sites" rk570 import chan.csv -o ""
expect "Mixed.Dat SITE4.DAT old.dat sites" rk570 read --port /dev/ttyUSB7 --output ""
expect "IMAGE.TXT" rk570 decode I
expect "notes.txt" rk570 --trace n
if [[ " $commands " == *" check "* ]]; then
  expect "CHAN2.CSV Mixed.Dat SITE4.DAT chan.csv old.dat sites" rk570 check ""
fi

# Devices: those `rk570 ports --names` lists, without opening them.
expect "/dev/ttyACM2 /dev/ttyUSB7" "$standin" read --port ""
expect /dev/ttyUSB7 "$standin" program A.DAT --port /dev/ttyU
expect "/dev/ttyACM2 /dev/ttyUSB7" "$standin" --com1 ""
expect "/dev/ttyACM2 /dev/ttyUSB7" "$standin" ports ""
[ ! -e "$work/opened" ] || fail "the completion ran rk570 $(cat "$work/opened")"
# The real listing.
real=$(rk570 ports --names 2>/dev/null | LC_ALL=C sort | paste -sd ' ' -)
expect "$real" rk570 read --port ""

if [ "$failures" -ne 0 ]; then
  echo "$failures completions were wrong"
  exit 1
fi
echo "completion: every case as expected"
