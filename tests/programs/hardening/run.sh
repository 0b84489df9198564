#!/usr/bin/env bash
# Whole-program checks of how venom meets a hostile or careless environment: a second game
# on the same save folder, a signal mid-run, a report path at a failed start-up, a relative
# shipped folder, option values that cannot work, and broken content in a headless run.
#   run.sh <venom> <content dir> <shipped dir> <work dir>
set -uo pipefail
venom="$1"; content="$2"; shipped="$3"; work="$4"
rm -rf "$work"; mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_in() {  # expect_in FILE TEXT WHAT
  grep -qF -- "$2" "$1" || { fail "$3: '$2' not in the output"; sed 's/^/    /' "$1" | tail -5; }
}
common=(--content-dir "$content" --shipped-dir "$shipped")

# One game per save folder; a signal ends the first one as a quit does, with its report.
save="$work/locked"
"$venom" --headless --autoplay --levels 5000 --seed 3 --report "$work/stopped.json" "${common[@]}" --save-dir "$save" \
  >"$work/first.out" 2>"$work/first.err" &
first=$!
for _ in $(seq 50); do grep -q "autoplay: level 2 " "$save/venom.log" 2>/dev/null && break; sleep 0.1; done
"$venom" --headless --frames 5 "${common[@]}" --save-dir "$save" >"$work/second.out" 2>&1
[ $? -ne 0 ] || fail "a second game on a locked save folder exited 0"
expect_in "$work/second.out" "is in use by another venom process" "second game"
kill -TERM "$first"
wait "$first"; status=$?
[ "$status" -eq 143 ] || fail "SIGTERM: status $status, expected 143"
expect_in "$work/first.err" "stopped by signal 15" "SIGTERM"
grep -q '"levels"' "$work/stopped.json" 2>/dev/null || fail "SIGTERM: no report written"
grep -q "PlayerInfo" "$save/save.db" 2>/dev/null || fail "SIGTERM: nothing saved"

# A start-up that stops leaves no empty report behind.
"$venom" --headless --autoplay --levels 1 --report "$work/never.json" --content-dir "$content" \
  --shipped-dir "$work/no-such-folder" --save-dir "$work/noreport" >"$work/noreport.out" 2>&1
[ $? -ne 0 ] || fail "a start-up without GameConfigurations.bin exited 0"
[ ! -e "$work/never.json" ] || fail "a failed start-up left $work/never.json behind"

# A relative shipped folder is read once, from the working folder.
mkdir -p "$work/cwd/rel" && cp "$shipped/GameConfigurations.bin" "$work/cwd/rel/"
(cd "$work/cwd" && "$venom" --headless --frames 30 --content-dir "$content" --shipped-dir rel --save-dir "$work/relsave") \
  >"$work/relative.out" 2>&1 || { fail "a relative --shipped-dir"; tail -3 "$work/relative.out"; }

# Values that cannot work are refused; options that do nothing are named.
"$venom" --headless --frames 1 "${common[@]}" --save-dir "" >"$work/emptysave.out" 2>&1
[ $? -ne 0 ] || fail "--save-dir \"\" exited 0"
expect_in "$work/emptysave.out" '--save-dir "": name a folder' "--save-dir \"\""
"$venom" --headless --frames 1 --levels 3 "${common[@]}" --save-dir "$work/warn" >"$work/warn.out" 2>&1 || fail "--levels without --autoplay failed"
expect_in "$work/warn.out" "--levels does nothing without --autoplay" "--levels without --autoplay"

# Broken content in a headless run is a failed run, even when every level "ends".
cp -r "$content" "$work/content"
for clip in "$work/content"/anim/*.json; do echo '{"broken": ' >"$clip"; done
"$venom" --headless --autoplay --levels 1 --content-dir "$work/content" --shipped-dir "$shipped" \
  --save-dir "$work/brokensave" >"$work/broken.out" 2>&1
[ $? -ne 0 ] || fail "autoplay over damaged animation clips exited 0"
expect_in "$work/broken.out" "content problem(s) were logged" "damaged clips"

[ "$failures" -eq 0 ] && echo "all hardening checks passed"
exit "$failures"
