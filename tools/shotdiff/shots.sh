#!/usr/bin/env bash
# The screenshot set for shotdiff: several scenes, sizes and both qualities, autoplay runs, a
# free-world map and the demo scenes. Usage: tools/shotdiff/shots.sh VENOM OUT_DIR
# (each picture gets a fresh save folder, so the same binary takes the same pictures).
set -u
venom=$1
out=$2
content="$(cd "$(dirname "$0")/../../content" && pwd)"
mkdir -p "$out"
failed=0
shot() {
  local name=$1 save
  shift
  save=$(mktemp -d)
  if ! xvfb-run -a "$venom" --screenshot "$out/$name.png" --save-dir "$save" --content-dir "$content" "$@" >"$out/$name.log" 2>&1; then
    echo "shots: $name failed (see $out/$name.log)" >&2
    failed=1
  fi
  rm -rf "$save"
}
for q in low high; do
  shot S0_540_$q --scene S0 --frames 60 --size 540x960 --quality $q
  shot S0_1080_$q --scene S0 --frames 30 --size 1080x2400 --quality $q
  shot RenderTest_$q --scene RenderTest --frames 30 --size 540x960 --quality $q
  shot UiSample_$q --scene UiSample --frames 5 --size 960x540 --quality $q
  shot CourseSample_$q --scene CourseSample --frames 30 --size 540x960 --quality $q
  shot Play1_$q --scene Play1 --frames 60 --size 540x960 --quality $q
  shot Play4_$q --scene Play4 --frames 60 --size 720x1280 --quality $q
  shot auto_$q --scene S0 --autoplay --levels 1 --frames 400 --size 540x960 --quality $q
  shot autopay_$q --scene S0 --autoplay --levels 1 --to-payout --size 540x960 --quality $q
  shot skin_$q --scene S0 --open-panel SkinPanel --frames 30 --size 540x960 --quality $q
  shot Boss_$q --scene Boss --frames 60 --size 540x960 --quality $q
done
exit $failed
