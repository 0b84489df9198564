#!/usr/bin/env bash
# Whole-program checks of how venom meets a hostile or careless environment: a second game
# on the same save folder (beside a run level or the free world), a signal mid-run, a report
# path at a failed start-up, a relative shipped folder, option values that cannot work, and
# broken content in a headless run.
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

# The free-world bot runs the same way: it holds the lock (a run-level game beside it would have
# its progress written over by the free run's quit save), and a signal ends it with the quit
# save, its report and 128 + the signal.
save="$work/freelocked"
"$venom" --headless --autoplay-free --minutes 5000 --seed 3 --report "$work/free-stopped.json" "${common[@]}" \
  --save-dir "$save" >"$work/free.out" 2>"$work/free.err" &
first=$!
for _ in $(seq 100); do grep -q "autoplay-free: in the free world" "$save/venom.log" 2>/dev/null && break; sleep 0.1; done
"$venom" --headless --autoplay --levels 1 "${common[@]}" --save-dir "$save" >"$work/free-second.out" 2>&1
[ $? -ne 0 ] || fail "a run-level game beside a free-world run on one save folder exited 0"
expect_in "$work/free-second.out" "is in use by another venom process" "game beside the free world"
kill -TERM "$first"
wait "$first"; status=$?
[ "$status" -eq 143 ] || fail "SIGTERM of the free world: status $status, expected 143"
expect_in "$work/free.err" "stopped by signal 15" "SIGTERM of the free world"
grep -q '"minutes"' "$work/free-stopped.json" 2>/dev/null || fail "SIGTERM of the free world: no report written"
grep -q "does nothing" "$work/free.err" && fail "the free-world mode warned of an option it uses: $(grep 'does nothing' "$work/free.err")"
# A store that cannot be written (even as root: a folder of /proc) fails the free-world run too.
"$venom" --headless --autoplay-free --minutes 0.1 "${common[@]}" --save-dir /proc/self/fdinfo >"$work/free-ro.out" 2>&1
[ $? -ne 0 ] || fail "the free-world bot on a store that cannot be written exited 0"
expect_in "$work/free-ro.out" "progress was not saved" "free world on an unwritable store"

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
"$venom" --headless --frames 1 --content-dir "" --shipped-dir "$shipped" --save-dir "$work/emptycontent" >"$work/emptycontent.out" 2>&1
[ $? -ne 0 ] || fail "--content-dir \"\" exited 0"
expect_in "$work/emptycontent.out" '--content-dir "": name a folder' "--content-dir \"\""
"$venom" --headless --frames 1 --levels 3 "${common[@]}" --save-dir "$work/warn" >"$work/warn.out" 2>&1 || fail "--levels without --autoplay failed"
expect_in "$work/warn.out" "--levels does nothing without --autoplay" "--levels without --autoplay"

# A link inside the content folder that leads outside it is not followed: the clip it stands
# for is a content problem, so the run fails.
cp -r "$content" "$work/linked"
mkdir -p "$work/elsewhere" && mv "$work/linked/anim/idle.json" "$work/elsewhere/idle.json"
ln -s "$work/elsewhere/idle.json" "$work/linked/anim/idle.json"
"$venom" --headless --autoplay --levels 1 --content-dir "$work/linked" --shipped-dir "$shipped" \
  --save-dir "$work/linkedsave" >"$work/linked.out" 2>&1
[ $? -ne 0 ] || fail "autoplay with a clip linked from outside the content folder exited 0"
expect_in "$work/linked.out" "a symbolic link leads outside the content folder" "linked clip"

# Broken content in a headless run is a failed run, even when every level "ends".
cp -r "$content" "$work/content"
for clip in "$work/content"/anim/*.json; do echo '{"broken": ' >"$clip"; done
"$venom" --headless --autoplay --levels 1 --content-dir "$work/content" --shipped-dir "$shipped" \
  --save-dir "$work/brokensave" >"$work/broken.out" 2>&1
[ $? -ne 0 ] || fail "autoplay over damaged animation clips exited 0"
expect_in "$work/broken.out" "content problem(s) were logged" "damaged clips"
"$venom" --headless --autoplay-free --minutes 0.2 --content-dir "$work/content" --shipped-dir "$shipped" \
  --save-dir "$work/brokenfree" >"$work/brokenfree.out" 2>&1
[ $? -ne 0 ] || fail "the free-world bot over damaged animation clips exited 0"
expect_in "$work/brokenfree.out" "content problem(s) were logged" "damaged clips in the free world"

[ "$failures" -eq 0 ] && echo "all hardening checks passed"
exit "$failures"
