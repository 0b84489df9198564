#!/usr/bin/env bash
# The content checker over a copy of the shipped content with one fault of each kind it must
# name: a damaged clip and controller, sound and font, an empty locale file, a map name that
# leaves the content folder, a map name that names no map, a scene the game loads missing, a
# material's texture missing, numbers beyond a double's range in a clip and a material, and
# links to a folder and a file outside the content folder.
#   damaged.sh <contentcheck> <content dir> <work dir>
set -uo pipefail
check="$1"; content="$2"; work="$3"
rm -rf "$work" && mkdir -p "$work" && cp -r "$content" "$work/content"
c="$work/content"
echo '{"curves": [' >"$c/anim/death.json"
echo '{"states": 5}' >"$c/anim/enemy.controller.json"
head -c 20 "$c/audio/Click.wav" >"$c/audio/Click.wav.part" && mv "$c/audio/Click.wav.part" "$c/audio/Click.wav"
echo "not a font" >"$c/fonts/DejaVuSans.ttf"
: >"$c/locale/de.tsv"
config="$c/resources/Config/ResourcesConfig.config.json"
sed -i '170s|"Map2"|"NoSuchMap"|' "$config"
sed -i 's|"prefab": "Run/Hats"|"prefab": "../../outside/Hats"|' "$c/resources/Run/Venom.json"
rm "$c/scenes/LoadScene.json"
rm "$c/resources/Textures/Track.png"
mkdir -p "$work/outside" && cp "$c/anim/punch.json" "$work/outside/punch.json"
ln -s "$work/outside" "$c/resources/Linked"
rm "$c/anim/punch.json" && ln -s "$work/outside/punch.json" "$c/anim/punch.json"
sed -i 's|"length": 2.0|"length": 1e999|' "$c/anim/idle.json"
sed -i 's|"color": "#7BB04A"|"color": [-1e400, 0, 0]|' "$c/resources/People/Materials/Farmer.mat.json"
"$check" "$c" >"$work/out.txt" 2>&1
status=$?
failures=0
[ "$status" -eq 1 ] || { echo "FAIL: status $status, expected 1"; failures=1; }
for expect in "anim/death.json: clip:" "anim/enemy.controller.json: controller:" "audio/Click.wav: sound cannot be decoded" \
              "fonts/DejaVuSans.ttf: font cannot be loaded" "locale/de.tsv: no terms" \
              "Run/Venom.json: /children/" "'../../outside/Hats' leaves the content folder" \
              "/LVMapNameList/1: unknown LVMapNameList entry 'NoSuchMap'" "missing scene 'LoadScene'" \
              "Map/TrackA.mat.json: mainTexture: no readable image \"Textures/Track\"" \
              "anim/idle.json: line 2, column 13: not valid JSON (number overflow parsing '1e999')" \
              "People/Materials/Farmer.mat.json: line " "number overflow parsing '-1e400'" \
              "resources/Linked: a symbolic link leads outside the content folder" \
              "anim/punch.json: a symbolic link leads outside the content folder"; do
  grep -qF -- "$expect" "$work/out.txt" || { echo "FAIL: '$expect' not reported"; failures=1; }
done
[ "$failures" -eq 0 ] || sed 's/^/    /' "$work/out.txt" | tail -20
exit "$failures"
