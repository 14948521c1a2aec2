#!/usr/bin/env bash
# End-to-end checks of the nailspa executable: script errors, headless shots and dumps.
set -euo pipefail
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

case "${2:-}" in
bad-script)
    printf '0.5 down 10 10\n1 tap 3 4\n' > "$work/bad.txt"
    set +e
    "$exe" --headless --script "$work/bad.txt" --writable "$work/w" 2> "$work/err.txt"
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "exit status $status, expected 2"
    grep -q "line 2:" "$work/err.txt" || fail "no line number in: $(cat "$work/err.txt")"
    [ ! -e "$work/w" ] || fail "the run started before the script was checked"
    ;;
shot-and-dump)
    printf '0.5 shot a/shot.png\n0.6 dump state.json\n1 quit\n' > "$work/s.txt"
    (cd "$work" && "$exe" --headless --frame-size 360x640 --script s.txt --shots out --writable w)
    python3 - "$work/out/a/shot.png" "$work/out/state.json" <<'PY'
import json, struct, sys
png = open(sys.argv[1], "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", png[16:24])
assert (w, h) == (360, 640), (w, h)
state = json.load(open(sys.argv[2]))
assert set(state) == {"scene", "settings", "tree"}, state.keys()
assert isinstance(state["settings"], dict)
PY
    ;;
sound-restart)
    # Switching the sound off on the home screen survives a restart: the off picture shows again.
    printf '0.5 dump before.json\n1.0 down 81 1208\n1.1 up 81 1208\n1.5 dump after.json\n2 quit\n' > "$work/s1.txt"
    printf '0.5 dump restarted.json\n1 quit\n' > "$work/s2.txt"
    (cd "$work" && "$exe" --headless --script s1.txt --shots out --writable w 2>/dev/null)
    (cd "$work" && "$exe" --headless --script s2.txt --shots out --writable w 2>/dev/null)
    python3 - "$work/out" <<'PY'
import json, sys
def state(name):
    return json.load(open(f"{sys.argv[1]}/{name}.json"))
def shown_buttons(tree):
    found = []
    def walk(node, visible):
        visible = visible and node["visible"]
        if node["type"] == "Button" and visible:
            found.append(node["frame"])
        for child in node["children"]:
            walk(child, visible)
    walk(tree, True)
    return sorted(found)
before, after, restarted = state("before"), state("after"), state("restarted")
assert before["scene"] == "HomeScene", before["scene"]
assert shown_buttons(before["tree"]) != shown_buttons(after["tree"]), "the tap changed nothing"
assert after["settings"].get("music") is False, after["settings"]
assert shown_buttons(restarted["tree"]) == shown_buttons(after["tree"]), (restarted, after)
PY
    ;;
window)
    # The windowed runner on SDL's offscreen video driver: default frame size, real clock, quit-after.
    printf '0.3 shot win.png\n' > "$work/s.txt"
    (cd "$work" && SDL_VIDEODRIVER=offscreen "$exe" --quit-after 1 --script s.txt --shots out --writable w)
    python3 - "$work/out/win.png" <<'PY'
import struct, sys
png = open(sys.argv[1], "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
assert struct.unpack(">II", png[16:24]) == (450, 750), struct.unpack(">II", png[16:24])
PY
    ;;
demo-road)
    # The bundled demo plays the road of level one; every game scene it enters shows its level layer.
    demo="$(dirname "$0")/../../app/demo/demo.script"
    (cd "$work" && "$exe" --headless --seed 7 --script "$demo" --shots out --writable w 2>/dev/null)
    python3 - "$work/out" <<'PY'
import json, sys
def state(name):
    return json.load(open(f"{sys.argv[1]}/{name}.json"))
import glob, os
def names(node):
    yield node.get("name", "")
    for child in node.get("children", []):
        yield from names(child)
expected = {"01_home": "HomeScene", "02_levels": "LevelScene", "03_level_one_06_done": "GameScene",
            "04_finish": "GameScene", "05_levels_again": "LevelScene"}
for name, scene in expected.items():
    assert state(name)["scene"] == scene, (name, state(name)["scene"])
for path in sorted(glob.glob(f"{sys.argv[1]}/*.json")):
    dump = json.load(open(path))
    if dump["scene"] == "GameScene":
        assert "levelLayer" in set(names(dump["tree"])), f"{os.path.basename(path)}: a game scene with no level"
start = state("01_home")["settings"].get("_totalHeratNum", 10)
finish = state("04_finish")["settings"]
assert finish["_totalHeratNum"] == start + 3, finish
# Level two is not in this build: its house sells nothing and opens nothing.
end = state("06_level_two")
assert end["scene"] == "LevelScene" and "unLockLayer" not in set(names(end["tree"])), end["scene"]
assert end["settings"]["_totalHeratNum"] == start + 3 and not end["settings"].get("lockLevle_2"), end["settings"]
PY
    ;;
start-any-level)
    # Whatever level is asked for, the player meets its level layer or the level selection: never an
    # empty game scene. A level this build cannot open charges nothing.
    printf '1.5 dump state.json\n1.6 quit\n' > "$work/s.txt"
    for level in 1 2 3 4; do
        (cd "$work" && "$exe" --headless --start-level "$level" --script s.txt --shots "out$level" \
            --writable "w$level" 2>/dev/null)
        python3 - "$work/out$level/state.json" "$level" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
def names(node):
    yield node.get("name", "")
    for child in node.get("children", []):
        yield from names(child)
if state["scene"] == "GameScene":
    assert "levelLayer" in set(names(state["tree"])), f"level {sys.argv[2]}: a game scene with no level"
else:
    assert state["scene"] == "LevelScene", (sys.argv[2], state["scene"])
    assert state["settings"].get("_totalHeratNum", 10) == 10, state["settings"]
PY
    done
    ;;
*)
    fail "unknown check '${2:-}'"
    ;;
esac
