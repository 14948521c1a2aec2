#!/usr/bin/env bash
# End-to-end checks of the nailspa executable: script errors, headless shots and dumps.
set -euo pipefail
exe="$1"
work="$(mktemp -d)"
# Outside $work: some checks look at every file the game leaves there.
game_log="$(mktemp)"
fail() { echo "FAIL: $*" >&2; exit 1; }
# Runs the game with its log set aside; when it fails, the log's tail says why.
quiet() {
    local status=0
    "$@" 2> "$game_log" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: exit status $status of: $*" >&2
        tail -n 40 "$game_log" >&2
        exit 1
    fi
}
server_pid=""
stop_server() { [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true; }
trap 'stop_server; rm -rf "$work" "$game_log"' EXIT
# Starts the local promotion server with a scenario; sets $url.
start_server() {
    python3 "$(dirname "$0")/../../scripts/promotion_server/server.py" --port 0 --scenario "$1" > "$work/server-$1.out" &
    server_pid=$!
    for _ in $(seq 400); do
        [ -s "$work/server-$1.out" ] && break
        sleep 0.05
    done
    url="$(sed -n 's/^listening //p' "$work/server-$1.out")"
    [ -n "$url" ] || fail "the promotion server did not start"
}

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
headless-memory)
    # Headless frames wait for the rasteriser like a window's: memory after 24 s of an idle level
    # is what it was after 6 s, not a queue of unfinished frames.
    peak() {
        python3 - "$@" <<'PY'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
    }
    short="$(peak "$exe" --headless --start-level 2 --writable "$work/a" --quit-after 6 --promotion-url http://127.0.0.1:9)"
    long="$(peak "$exe" --headless --start-level 2 --writable "$work/b" --quit-after 24 --promotion-url http://127.0.0.1:9)"
    [ "$long" -le $((short * 13 / 10)) ] || fail "peak memory grew from $short KB (6 s) to $long KB (24 s)"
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
    (cd "$work" && quiet "$exe" --headless --script s1.txt --shots out --writable w)
    (cd "$work" && quiet "$exe" --headless --script s2.txt --shots out --writable w)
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
touch-cancel)
    # A press on the start button that the system cancels starts nothing and leaves the button as it was.
    printf '0.5 dump before.json\n1.0 down 384 1050\n1.2 dump pressed.json\n1.3 cancel 384 1050\n1.5 dump after.json\n2.5 dump later.json\n3 quit\n' > "$work/s.txt"
    (cd "$work" && quiet "$exe" --headless --script s.txt --shots out --writable w)
    python3 - "$work/out" <<'PY'
import json, sys
def state(name):
    return json.load(open(f"{sys.argv[1]}/{name}.json"))
def start_box(tree):
    found = []
    def walk(node):
        if node.get("frame") == "kaishi_5.png":
            found.append(node["world"])
        for child in node["children"]:
            walk(child)
    walk(tree)
    assert len(found) == 1, found
    return found[0]
before, pressed, after, later = (state(n) for n in ("before", "pressed", "after", "later"))
assert start_box(pressed["tree"]) != start_box(before["tree"]), "the press did not show"
assert start_box(after["tree"]) == start_box(before["tree"]), (start_box(after["tree"]), start_box(before["tree"]))
assert later["scene"] == "HomeScene", later["scene"]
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
window-lifecycle)
    # The window runner plays background, foreground and a lost context too, and draws on afterwards.
    # Real time: generous gaps, so a slow frame on a busy machine skips nothing.
    printf '0.3 context-loss\n0.4 background\n0.5 context-loss\n0.6 foreground\n3.0 shot b.png\n3.0 dump b.json\n4.0 quit\n' > "$work/s.txt"
    (cd "$work" && SDL_VIDEODRIVER=offscreen "$exe" --quit-after 20 --script s.txt --shots out --writable w 2> err.txt)
    ! grep -q "no GL context" "$work/err.txt" || fail "$(cat "$work/err.txt")"
    python3 - "$work/out/b.png" "$work/out/b.json" <<'PY'
import json, struct, sys, zlib
png = open(sys.argv[1], "rb").read()
w, h, depth, kind = struct.unpack(">IIBB", png[16:26])
assert (w, h, depth, kind) == (450, 750, 8, 6), (w, h, depth, kind)
data, pos = b"", 8
while pos < len(png):
    length, tag = struct.unpack(">I4s", png[pos:pos + 8])
    if tag == b"IDAT":
        data += png[pos + 8:pos + 8 + length]
    pos += 12 + length
raw = zlib.decompress(data)
stride = w * 4
rows, prev = [], bytearray(stride)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0
        b, c = prev[i], prev[i - 4] if i >= 4 else 0
        pred = [0, a, b, (a + b) // 2, min((a, b, c), key=lambda v: abs(a + b - c - v))][f]
        line[i] = (line[i] + pred) & 255
    rows.append(bytes(line))
    prev = line
colours = {row[x:x + 4] for row in rows[::25] for x in range(0, stride, 100)}
assert len(colours) > 10, "the window draws nothing after the lost context: %d colours" % len(colours)
assert json.load(open(sys.argv[2]))["scene"] == "HomeScene"
PY
    ;;
demo-road)
    # The bundled demo plays the road of level one, whose hearts unlock level two, then level two;
    # every game scene it enters shows its level layer.
    demo="$(dirname "$0")/../../app/demo/demo.script"
    (cd "$work" && "$exe" --headless --seed 7 --script "$demo" --shots out --writable w \
        > "$work/progress.txt" 2> "$work/log.txt")
    # One progress line per stage, numbered in order; the engine's running commentary stays quiet.
    python3 - "$work/progress.txt" "$work/log.txt" "$demo" <<'PY'
import re, sys
lines = open(sys.argv[1]).read().splitlines()
stages = [l for l in open(sys.argv[3]) if re.match(r"^[0-9.]+ stage ", l)]
assert len(lines) == len(stages) > 5, (len(lines), len(stages))
for i, line in enumerate(lines, 1):
    assert re.fullmatch(r"demo %d/%d: \S.*" % (i, len(stages)), line), line
assert lines[0] == "demo 1/%d: home" % len(stages), lines[0]
chatter = [l for l in open(sys.argv[2]) if re.search(r"TextureStore|description:|propTag|callBack", l)]
assert not chatter, chatter[:3]
PY
    python3 - "$work/out" <<'PY'
import glob, json, os, sys
def state(name):
    return json.load(open(f"{sys.argv[1]}/{name}.json"))
def names(node):
    yield node.get("name", "")
    for child in node.get("children", []):
        yield from names(child)
def bar(name):
    def find(node):
        if node.get("type") == "FillSprite":
            return node
        for child in node.get("children", []):
            found = find(child)
            if found:
                return found
    return find(state(name)["tree"]).get("percentage")
expected = {"01_home": "HomeScene", "02_levels": "LevelScene", "03_level_one_06_done": "GameScene",
            "04_finish": "GameScene", "05_levels_again": "LevelScene", "07_level_two_01_start": "GameScene",
            "07_level_two_08_done": "GameScene", "08_finish_two": "GameScene", "09_levels_after_two": "LevelScene"}
for name, scene in expected.items():
    assert state(name)["scene"] == scene, (name, state(name)["scene"])
for path in sorted(glob.glob(f"{sys.argv[1]}/*.json")):
    dump = json.load(open(path))
    if dump["scene"] == "GameScene":
        assert "levelLayer" in set(names(dump["tree"])), f"{os.path.basename(path)}: a game scene with no level"
start = state("01_home")["settings"].get("_totalHeratNum", 10)
finish = state("04_finish")["settings"]
assert finish["_totalHeratNum"] == start + 3, finish
unlocked = state("07_level_two_01_start")["settings"]
assert unlocked.get("lockLevle_2") is True and unlocked["_totalHeratNum"] == start + 3 - 10, unlocked
assert bar("07_level_two_01_start") == 0.0 and bar("07_level_two_08_done") == 100.0
end = state("09_levels_after_two")["settings"]
assert end["_totalHeratNum"] == start + 3 - 10 + 3, end
PY
    ;;
help-version)
    # Both exit 0; help gives each option a line, version the project's; a bad option is still an error.
    "$exe" --help > "$work/help.txt" || fail "--help exited $?"
    for option in --headless --frame-size --resources --writable --lang --parental-gate --all-levels \
        --promotion --music --sound --seed --script --shots --quit-after --start-level --promotion-url \
        --debug-log --version --help; do
        grep -q -- "^ *\(-h, \)\?$option " "$work/help.txt" || fail "--help has no line for $option"
    done
    "$exe" --version > "$work/version.txt" || fail "--version exited $?"
    grep -qx "nailspa ${3:?project version}" "$work/version.txt" || fail "version: $(cat "$work/version.txt")"
    set +e
    "$exe" --lang fr 2> "$work/err.txt"
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "a bad option exited $status"
    grep -q "bad language 'fr'" "$work/err.txt" || fail "unclear error: $(cat "$work/err.txt")"
    ;;
install)
    # cmake --install puts the program, its resources, the menu entry, the icons and the metainfo under
    # the prefix, and the desktop's own validators accept the entry and the metainfo.
    build="${3:?build folder}"
    cmake --install "$build" --prefix "$work/p" > /dev/null
    [ -x "$work/p/bin/nailspa" ] || fail "no program installed"
    # Stripped: no debug sections, and no symbol table beyond what the loader needs.
    sections="$(readelf -S -W "$work/p/bin/nailspa")"
    ! grep -q ' \.debug_\| \.symtab' <<< "$sections" || fail "the installed program keeps its debug sections"
    [ -d "$work/p/share/nailspa/resources/img" ] || fail "no resources installed"
    desktop=("$work"/p/share/applications/*.desktop)
    [ -f "${desktop[0]}" ] || fail "no .desktop entry installed"
    desktop-file-validate "${desktop[0]}" || fail "desktop-file-validate refused ${desktop[0]}"
    # A dock matches the window to the entry by the window's class, which the game names after the entry.
    wm_class="$(sed -n 's/^StartupWMClass=//p' "${desktop[0]}")"
    [ "$wm_class.desktop" = "$(basename "${desktop[0]}")" ] || fail "StartupWMClass '$wm_class' is not the entry's name"
    printf '0.3 quit\n' > "$work/w.txt"
    (cd "$work" && SDL_VIDEODRIVER=offscreen "$work/p/bin/nailspa" --debug-log --quit-after 2 --script w.txt \
        --writable w 2> "$work/window.txt")
    grep -qx "window: class $wm_class" "$work/window.txt" || fail "the window's class is not $wm_class"
    icon="$(sed -n 's/^Icon=//p' "${desktop[0]}")"
    for size in 16 32 48 64 128 256 512; do
        png="$work/p/share/icons/hicolor/${size}x${size}/apps/$icon.png"
        [ -f "$png" ] || fail "no ${size}px icon $icon"
        python3 - "$png" "$size" <<'PY'
import struct, sys
png = open(sys.argv[1], "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
size = int(sys.argv[2])
assert struct.unpack(">II", png[16:24]) == (size, size), struct.unpack(">II", png[16:24])
PY
    done
    metainfo=("$work"/p/share/metainfo/*.metainfo.xml)
    [ -f "${metainfo[0]}" ] || fail "no metainfo installed"
    appstreamcli validate --no-net --pedantic "${metainfo[0]}" || fail "appstreamcli refused ${metainfo[0]}"
    grep -q "<launchable type=\"desktop-id\">$(basename "${desktop[0]}")</launchable>" "${metainfo[0]}" \
        || fail "the metainfo does not launch $(basename "${desktop[0]}")"
    # The promotion client shows and reports other games: the rating says so.
    python3 - "${metainfo[0]}" <<'PY' || fail "the content rating does not tell what the game does"
import sys
import xml.etree.ElementTree as ET
rating = ET.parse(sys.argv[1]).getroot().find("content_rating")
values = {a.get("id"): a.text for a in rating.findall("content_attribute")}
assert rating.get("type", "").startswith("oars-"), rating.attrib
assert values.get("money-advertising") not in (None, "none"), values
assert values.get("social-info") not in (None, "none"), values
PY
    # The installed program finds its installed resources.
    printf '0.5 dump state.json\n1 quit\n' > "$work/s.txt"
    (cd "$work" && quiet "$work/p/bin/nailspa" --headless --script s.txt --shots out --writable w)
    grep -q '"HomeScene"' "$work/out/state.json" || fail "the installed game did not start"
    ;;
parental-gate)
    # --parental-gate on is stored; then the home screen's rating button opens the grown-up question, and
    # nothing leaves the game (no rate request, no event) until the right answer is typed on the pad. A
    # wrong answer makes the gate wait: the next try within 15 s shows the time left and no question.
    printf '0.5 dump home.json\n1 quit\n' > "$work/s1.txt"
    (cd "$work" && quiet "$exe" --headless --parental-gate on --script s1.txt --shots out --writable w)
    rate="$(python3 - "$work/out/home.json" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
assert state["settings"].get("parentalGate") is True, state["settings"]
def find(node):
    if node["type"] == "CRateButton":
        return node
    for child in node["children"]:
        hit = find(child)
        if hit:
            return hit
def boxes(node):
    yield node["world"]
    for child in node["children"]:
        yield from boxes(child)
x, y, w, h = next(b for b in boxes(find(state["tree"])) if b[2] > 0)
print("%.1f %.1f" % (x + w / 2, 1280 - (y + h / 2)))
PY
)"
    # Reads the open question in a dump and prints the script lines that type its answer (or, with
    # "wrong", another number) on the pad from time T on; "waiting" checks it shows the wait instead.
    cat > "$work/pad.py" <<'PY'
import json, sys
path, what, t = sys.argv[1], sys.argv[2], float(sys.argv[3])
def walk(node):
    yield node
    for child in node["children"]:
        yield from walk(child)
nodes = list(walk(json.load(open(path))["tree"]))
gates = [n for n in nodes if n["type"] == "CParentalGateDialog"]
assert len(gates) == 1, "%d gate dialogs" % len(gates)
assert "CRateDialog" not in [n["type"] for n in nodes], "the rate dialog opened past the gate"
inside = list(walk(gates[0]))
if what == "waiting":
    assert not [n for n in inside if n.get("name") in ("gateQuestion", "gateKey")], "a question while waiting"
    left = next(n["text"] for n in inside if n.get("name") == "gateSecondsLeft")
    assert 0 < int(left) <= 15, left
    sys.exit(0)
ones = "zero one two three four five six seven eight nine".split()
teens = "ten eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen nineteen".split()
tens = "twenty thirty forty fifty sixty seventy eighty ninety".split()
words = {w: i for i, w in enumerate(ones)}
words.update({w: 10 + i for i, w in enumerate(teens)})
for i, ten in enumerate(tens):
    words[ten] = 20 + 10 * i
    words.update({"%s-%s" % (ten, one): 20 + 10 * i + k for k, one in enumerate(ones) if k})
question = next(n["text"] for n in inside if n.get("name") == "gateQuestion")
a, b = [words[w] for w in question.replace("?", " ").split() if w in words]
number = a + b if what == "right" else a + b + 1
keys = {}
for n in inside:
    if n.get("name") == "gateKey":
        x, y, w, h = n["world"]
        keys[next(c["text"] for c in walk(n) if c.get("text"))] = (x + w / 2, 1280 - (y + h / 2))
for k, digit in enumerate("%02d" % number):
    x, y = keys[digit]
    print("%.2f down %.1f %.1f\n%.2f up %.1f %.1f" % (t + 0.3 * k, x, y, t + 0.3 * k + 0.1, x, y))
PY
    # The same seed asks the same questions each run: look first, then answer.
    printf '0.5 down %s\n0.6 up %s\n1.2 dump asked.json\n1.3 quit\n' "$rate" "$rate" > "$work/s2.txt"
    (cd "$work" && quiet "$exe" --headless --seed 3 --script s2.txt --shots out --writable w)
    # A wrong answer, then a try within the wait; the wait runs out with the dialog open, and it asks.
    { printf '0.5 down %s\n0.6 up %s\n' "$rate" "$rate"
      python3 "$work/pad.py" "$work/out/asked.json" wrong 1.3
      printf '3 down %s\n3.1 up %s\n3.6 dump waiting.json\n18.5 dump asked_again.json\n' "$rate" "$rate"; } > "$work/s3.txt"
    cp "$work/s3.txt" "$work/s4.txt"
    printf '18.6 quit\n' >> "$work/s3.txt"
    (cd "$work" && "$exe" --headless --seed 3 --debug-log --script s3.txt --shots out --writable w 2> "$work/err3.txt")
    python3 "$work/pad.py" "$work/out/waiting.json" waiting 0 || fail "the gate did not wait after a wrong answer"
    ! grep -q "desktop: rate\|event: rating-last" "$work/err3.txt" || fail "a wrong answer let the player out"
    # The right answer typed on the pad goes on to the rating.
    { python3 "$work/pad.py" "$work/out/asked_again.json" right 19; printf '21 quit\n'; } >> "$work/s4.txt"
    (cd "$work" && "$exe" --headless --seed 3 --debug-log --script s4.txt --shots out --writable w 2> "$work/err4.txt")
    grep -q "desktop: rate" "$work/err4.txt" || fail "the right answer did not rate: $(cat "$work/err4.txt")"
    grep -q "event: rating-last" "$work/err4.txt" || fail "no rating event after the answer"
    ;;
all-levels)
    # --all-levels on: a fresh player walks from the home screen to the level selection and taps level
    # four's house; the level starts at once, with no unlock dialog and no hearts spent.
    printf '0.5 down 384 1050\n0.6 up 384 1050\n1.5 dump levels.json\n1.6 quit\n' > "$work/s1.txt"
    (cd "$work" && quiet "$exe" --headless --all-levels on --script s1.txt --shots out --writable w)
    house="$(python3 - "$work/out/levels.json" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
assert state["scene"] == "LevelScene", state["scene"]
assert state["settings"].get("allLevelsOpen") is True, state["settings"]
def walk(node):
    yield node
    for child in node["children"]:
        yield from walk(child)
x, y, w, h = next(n["world"] for n in walk(state["tree"]) if n["type"] == "MySprite" and n.get("tag") == 4)
print("%.1f %.1f" % (x + w / 2, 1280 - (y + h / 2)))
PY
)"
    printf '0.5 down 384 1050\n0.6 up 384 1050\n1.5 down %s\n1.6 up %s\n2.5 dump level.json\n2.6 quit\n' "$house" "$house" > "$work/s2.txt"
    (cd "$work" && quiet "$exe" --headless --script s2.txt --shots out --writable w)
    python3 - "$work/out/level.json" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
assert state["scene"] == "GameScene", state["scene"]
settings = state["settings"]
assert settings.get("_totalHeratNum", 10) == 10, settings
assert "lockLevle_4" not in settings, settings
def walk(node):
    yield node
    for child in node["children"]:
        yield from walk(child)
types = [n["type"] for n in walk(state["tree"])]
assert "LevelFourLayer" in types, "not level four: %s" % sorted(set(types))
assert "UnLockLayer" not in types, "the unlock dialog showed"
PY
    ;;
promotion-off)
    # --promotion off is stored and the game sends nothing: the local server sees no request at launch,
    # and the home screen has no promotion button or pop-up. The same run with it on is asked at once.
    start_server games
    printf '2 dump home.json\n3 quit\n' > "$work/s.txt"
    seen() { python3 -c 'import json, sys, urllib.request; print(len(json.load(urllib.request.urlopen(sys.argv[1] + "/_control/log"))))' "$url"; }
    (cd "$work" && quiet "$exe" --headless --promotion off --promotion-url "$url" --script s.txt --shots off --writable w)
    [ "$(seen)" -eq 0 ] || fail "promotion off, yet the server was asked"
    python3 - "$work/off/home.json" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
assert state["settings"].get("enablePromotion") is False, state["settings"]
def walk(node):
    yield node
    for child in node["children"]:
        yield from walk(child)
types = {n["type"] for n in walk(state["tree"])}
assert state["scene"] == "HomeScene", state["scene"]
assert not types & {"CAdMenuButton", "CAdPopView"}, types & {"CAdMenuButton", "CAdPopView"}
PY
    (cd "$work" && quiet "$exe" --headless --promotion on --promotion-url "$url" --script s.txt --shots on --writable w)
    [ "$(seen)" -gt 0 ] || fail "promotion on, and still no request: the check cannot see one"
    ;;
quiet-default)
    # A default headless run says nothing but real failures, and keeps to the folders it was given: with
    # no promotion server it prints no request and no HTTP error, and its album copy of the saved photo
    # stays inside the writable folder; the user's home is left as it was.
    repo="$(cd "$(dirname "$0")/../.." && pwd)"
    mkdir -p "$work/home"
    (cd "$work" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_PICTURES_DIR HOME="$work/home" \
        "$exe" --headless --seed 7 --start-level 4 --script "$repo/app/demo/level_four_start.script" \
        --shots out --writable w > "$work/out.txt" 2> "$work/err.txt")
    ! grep -q "send:\|HttpError\|MyAdRequestEvent\|message box" "$work/err.txt" \
        || fail "a default run is noisy: $(cat "$work/err.txt")"
    [ -z "$(find "$work/home" -mindepth 1 -print -quit)" ] || fail "left under HOME: $(find "$work/home" -mindepth 1)"
    ls "$work"/w/pictures/NailSpa/*.png > /dev/null 2>&1 || fail "no album copy in the writable folder"
    # The same lines are all there with --debug-log.
    (cd "$work" && HOME="$work/home" "$exe" --headless --debug-log --quit-after 1 --writable w2 2> "$work/debug.txt")
    grep -q "^send:.*MyAdRequestEvent" "$work/debug.txt" || fail "--debug-log lost the request line"
    ;;
finish-blocks)
    # Level one with the lotion dropped on the hand (the tool steps of scripts/level_one_script.py), then
    # next: on the finish screen the player rubs where the lotion and the wrinkles are, and drags from
    # where the tray was. The level beneath (everything but the finish screen) is the same before and after.
    PYTHONPATH="$(dirname "$0")/../../scripts" python3 - "$work/s.txt" <<'PY'
import sys
from level_one_script import HAND_X, HAND_Y, LOTION, LOTION_NOZZLE, Script, hand
s = Script()
lx, ly = hand(*LOTION)
s.stroke(14, [(lx, ly - LOTION_NOZZLE)], step=1000.0, hold=0.6)
s.wait(1.0)
s.emit("down 630 61")
s.wait(0.1)
s.emit("up 630 61")
s.wait(2.0)
s.emit("dump before.json")
s.wait(0.1)
s.emit("drag %.1f %.1f %.1f %.1f 1.5" % (HAND_X, 1280 - HAND_Y, HAND_X + 6, 1280 - HAND_Y + 40))
s.wait(1.7)
s.emit("drag 153 1186 384 600 0.8")
s.wait(1.0)
s.emit("drag 200 500 600 760 0.8")
s.wait(1.2)
s.emit("dump after.json")
s.wait(0.1)
s.emit("quit")
open(sys.argv[1], "w").write("\n".join(s.lines) + "\n")
PY
    (cd "$work" && quiet "$exe" --headless --start-level 1 --seed 7 --script s.txt --shots out --writable w)
    python3 - "$work/out" <<'PY'
import difflib, json, sys
def level(name):
    tree = json.load(open("%s/%s.json" % (sys.argv[1], name)))["tree"]
    def find(node):
        if node.get("name") == "levelLayer":
            return node
        for child in node["children"]:
            hit = find(child)
            if hit:
                return hit
    found = find(tree)
    assert found, "no level in " + name
    return found
# The guide hand slides back and forth by itself (hidden); nothing else moves without a touch.
def without_finish(node):
    node = dict(node)
    node["children"] = [without_finish(c) for c in node["children"]
                        if c.get("name") not in ("finishLayer", "guideSp")]
    return node
before, after = level("before"), level("after")
assert any(c.get("name") == "finishLayer" for c in before["children"]), "the finish screen is not open"
a = json.dumps(without_finish(before), indent=1, sort_keys=True).splitlines()
b = json.dumps(without_finish(after), indent=1, sort_keys=True).splitlines()
if a != b:
    diff = difflib.unified_diff(a, b, lineterm="")
    sys.exit("the level changed under the finish screen:\n" + "\n".join(list(diff)[:60]))
PY
    ;;
promotion-popup)
    # Against the local server the home screen opens the promotion pop-up; install hands the store link
    # to the facade (the desktop refuses to open a market: link and says so); close is not needed then.
    start_server games
    # In a window, on the real clock: headless game time would race ahead of the downloads.
    printf '8 dump popup.json\n8.1 down 384 894\n8.2 up 384 894\n9 dump after.json\n9.1 quit\n' > "$work/s.txt"
    (cd "$work" && SDL_VIDEODRIVER=offscreen "$exe" --frame-size 768x1280 --quit-after 60 --script s.txt --shots out \
        --writable w --promotion-url "$url" --debug-log 2> err.txt)
    grep -q "event: RecommentInstall" "$work/err.txt" || fail "no install event: $(tail -5 "$work/err.txt")"
    grep -q "openUrl: refused a link that is not http or https" "$work/err.txt" || fail "store link not handed on"
    python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
def find(node, tag):
    if node.get("tag") == tag:
        return node
    for child in node["children"]:
        hit = find(child, tag)
        if hit:
            return hit
def texts(node):
    return [node.get("text")] + [t for child in node["children"] for t in texts(child)]
popup = find(json.load(open(f"{work}/out/popup.json"))["tree"], 1000)
assert popup, "no pop-up on the home screen"
assert "Nail Salon" in texts(popup), texts(popup)
assert find(json.load(open(f"{work}/out/after.json"))["tree"], 1000) is None, "install did not close it"
assert sorted(os.listdir(f"{work}/w")) == ["cakeshop.png", "nailsalon.png", "settings.json"], os.listdir(f"{work}/w")
PY
    ;;
promotion-hostile)
    # Hostile servers change nothing but icon files, and the game plays on exactly as without one.
    printf '1 dump home.json\n1.1 down 384 1050\n1.2 up 384 1050\n3 dump levels.json\n3.1 quit\n' > "$work/s.txt"
    (cd "$work" && quiet "$exe" --headless --seed 3 --script s.txt --shots plain --writable plain-w)
    for scenario in traversal stall-icon huge-icon huge-body; do
        start_server "$scenario"
        (cd "$work" && quiet "$exe" --headless --seed 3 --script s.txt --shots "out-$scenario" --writable "w-$scenario" \
            --promotion-url "$url")
        stop_server
        server_pid=""
    done
    [ ! -e /tmp/nailspa-evil.png ] || fail "a file appeared outside the writable folder"
    python3 - "$work" <<'PY'
import json, os, re, sys
work = sys.argv[1]
plain = {name: json.load(open(f"{work}/plain/{name}.json")) for name in ("home", "levels")}
for scenario in ("traversal", "stall-icon", "huge-icon", "huge-body"):
    for name in ("home", "levels"):
        state = json.load(open(f"{work}/out-{scenario}/{name}.json"))
        assert state["scene"] == plain[name]["scene"], (scenario, name, state["scene"])
        assert state["settings"] == plain[name]["settings"], (scenario, name, state["settings"])
    files = set(os.listdir(f"{work}/w-{scenario}")) - {"settings.json"}
    assert all(re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9._-]{0,99}\.(png|jpe?g)", f) for f in files), (scenario, files)
    if scenario != "traversal":
        assert not files, (scenario, files)
    assert open(f"{work}/w-{scenario}/settings.json").read() == open(f"{work}/plain-w/settings.json").read()
leftover = set(os.listdir(work)) - {"s.txt", "plain", "plain-w"} - {f"{p}-{s}" for p in ("out", "w")
    for s in ("traversal", "stall-icon", "huge-icon", "huge-body")}
assert all(name.startswith("server-") for name in leftover), leftover
PY
    ;;
demo-level-four)
    # The level-four demo from a stored progress: level four unlocked on screen with hearts, the hand
    # dressed in every category to a full bar, and a photo saved.
    repo="$(cd "$(dirname "$0")/../.." && pwd)"
    demo_dir="$repo/app/demo"
    mkdir -p "$work/w"
    cp "$demo_dir/level_four_settings.json" "$work/w/settings.json"
    (cd "$work" && quiet "$exe" --headless --seed 7 --script "$demo_dir/level_four.script" --shots out --writable w)
    python3 "$repo/scripts/check_level_four.py" "$work/out" "04_level_four_"
    python3 - "$work/out" <<'PY'
import json, sys
def state(name):
    return json.load(open(f"{sys.argv[1]}/{name}.json"))
for name, scene in {"01_home": "HomeScene", "02_levels": "LevelScene", "04_level_four_01_start": "GameScene",
                    "05_09_photo_saved": "GameScene"}.items():
    assert state(name)["scene"] == scene, (name, state(name)["scene"])
start = state("01_home")["settings"]
unlocked = state("04_level_four_01_start")["settings"]
assert unlocked.get("lockLevle_4") is True, unlocked
assert unlocked["_totalHeratNum"] == start["_totalHeratNum"] - 40, (start, unlocked)
PY
    ;;
photo-kill)
    # Level four played to its photo, then photo after photo, killed at random moments: the next
    # launch leaves no temporary file, never two last photos, and only whole pictures, in the album too.
    repo="$(cd "$(dirname "$0")/../.." && pwd)"
    script="$work/photos.script"
    grep -v ' quit$' "$repo/app/demo/level_four_start.script" > "$script"
    python3 - "$script" <<'PY'
import sys
t = 27.0
with open(sys.argv[1], "a") as out:
    for _ in range(16):  # the camera button, then the photo screen's shoot button
        out.write(f"{t:.4f} down 384.0 1186.0\n{t + 0.1:.4f} up 384.0 1186.0\n")
        out.write(f"{t + 1.0:.4f} down 597.0 1123.8\n{t + 1.1:.4f} up 597.0 1123.8\n")
        t += 2.5
    out.write(f"{t:.4f} quit\n")
PY
    python3 - "$exe" "$script" "$work" "$repo/scripts/check_photo_folder.py" "${NAILSPA_KILL_ROUNDS:-2}" <<'PY'
import os, random, re, signal, subprocess, sys, time
exe, script, work, check, rounds = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
photo = re.compile(r"[0-9]+(_[0-9]+){5}\.png")
# The kill comes the moment the folder shows a moment of the save: a photo being written, or the new
# photo renamed while the previous one is still there; or at a random time.
moments = {
    "mid-write": lambda names, kept: any(".tmp-" in n and photo.search(n) for n in names),
    "two photos": lambda names, kept: sum(1 for n in names if photo.fullmatch(n)) >= 2,
    "album mid-write": lambda names, kept: any(".tmp-" in n for n in kept),
}
def listing(folder):
    album = os.path.join(folder, "album")
    return os.listdir(folder), os.listdir(album) if os.path.isdir(album) else []
random.seed(7)
for round in range(rounds):
    for moment in list(moments) + ["random"]:
        folder = os.path.join(work, f"kill-{round}-{moment.replace(' ', '-')}")
        os.makedirs(folder)
        game = subprocess.Popen([exe, "--headless", "--start-level", "4", "--seed", "7", "--script", script,
                                 "--writable", folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        start, seen = time.monotonic(), False
        give_up = start + (random.uniform(3, 9) if moment == "random" else 120)
        while game.poll() is None and time.monotonic() < give_up:
            if moment in moments and moments[moment](*listing(folder)):
                seen = True
                break
        game.send_signal(signal.SIGKILL)
        game.wait()
        subprocess.run([exe, "--headless", "--quit-after", "0.2", "--writable", folder], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        result = subprocess.run([sys.executable, check, folder], capture_output=True, text=True)
        print(f"round {round}, killed at {moment} ({'seen' if seen else 'not seen'}): {result.stdout.strip()}")
        if result.returncode != 0:
            sys.exit(f"FAIL: a kill at {moment} left: {result.stdout}")
PY
    ;;
album-road)
    # Two photos taken in two runs of level four; then the home screen's album button shows two cards,
    # newest first; a tap opens the newer one large; back returns to the grid and then home. Without its
    # index the album still shows both.
    repo="$(cd "$(dirname "$0")/../.." && pwd)"
    for run in 1 2; do
        (cd "$work" && quiet "$exe" --headless --seed 7 --start-level 4 \
            --script "$repo/app/demo/level_four_start.script" --shots "photo$run" --writable w)
    done
    printf '%s\n' '0.5 down 384 1208' '0.6 up 384 1208' '1.5 dump 01_album.json' '1.5 shot 01_album.png' \
        '1.6 down 143 396' '1.7 up 143 396' '2.5 dump 02_photo.json' '2.5 shot 02_photo.png' \
        '2.6 down 90 90' '2.7 up 90 90' '3.2 dump 03_grid.json' '3.3 down 90 90' '3.4 up 90 90' \
        '4.0 dump 04_home.json' '4.1 quit' > "$work/album.script"
    (cd "$work" && quiet "$exe" --headless --seed 7 --script album.script --shots album --writable w)
    rm "$work/w/album/album.json"
    (cd "$work" && quiet "$exe" --headless --seed 7 --script album.script --shots rebuilt --writable w)
    python3 - "$work" <<'PY'
import json, sys
def nodes(name, node):
    found = [node] if node.get("name") == name else []
    for child in node.get("children", []):
        found += nodes(name, child)
    return found
def state(folder, name):
    return json.load(open(f"{sys.argv[1]}/{folder}/{name}.json"))
for folder in ("album", "rebuilt"):
    grid = state(folder, "01_album")
    assert grid["scene"] == "AlbumScene", grid["scene"]
    cards = nodes("albumCard", grid["tree"])
    # newest first, in reading order: rows from the top, left to right
    order = sorted(cards, key=lambda c: (-round(c["world"][1]), c["world"][0]))
    assert [c["tag"] for c in order] == [2, 1], [(c["tag"], c["world"]) for c in cards]
    assert not any(n["visible"] for n in nodes("albumEmpty", grid["tree"]))
    big = nodes("albumPhoto", state(folder, "02_photo")["tree"])
    assert [n["tag"] for n in big] == [2], big
    assert not nodes("albumPhoto", state(folder, "03_grid")["tree"])
    assert state(folder, "03_grid")["scene"] == "AlbumScene"
    assert state(folder, "04_home")["scene"] == "HomeScene"
PY
    python3 "$repo/scripts/check_photo_folder.py" "$work/w" > /dev/null || fail "the album's files"
    [ -s "$work/w/album/album.json" ] || fail "the index was not written again"
    ;;
start-any-level)
    # Whatever level is asked for, the player meets its level layer or the level selection: never an
    # empty game scene. A level this build cannot open charges nothing.
    printf '1.5 dump state.json\n1.6 quit\n' > "$work/s.txt"
    for level in 1 2 3 4; do
        (cd "$work" && quiet "$exe" --headless --start-level "$level" --script s.txt --shots "out$level" \
            --writable "w$level")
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
demo-level-three)
    # The level-three demo from a stored progress: level three unlocked on screen with hearts, five nails
    # decorated, dried, finished, and the photo screen's shot.
    repo="$(cd "$(dirname "$0")/../.." && pwd)"
    mkdir -p "$work/w"
    cp "$repo/app/demo/level_three_settings.json" "$work/w/settings.json"
    (cd "$work" && quiet "$exe" --headless --seed 7 --script "$repo/app/demo/level_three.script" --shots out --writable w)
    python3 "$repo/scripts/check_level_three.py" "$work/out" "04_level_three_" "$work/w"
    python3 - "$work/out" <<'PY'
import json, sys
def state(name):
    return json.load(open(f"{sys.argv[1]}/{name}.json"))
for name, scene in {"01_home": "HomeScene", "02_levels": "LevelScene", "04_level_three_01_start": "GameScene",
                    "04_level_three_10_photo_saved": "GameScene"}.items():
    assert state(name)["scene"] == scene, (name, state(name)["scene"])
start = state("01_home")["settings"]
unlocked = state("04_level_three_01_start")["settings"]
assert unlocked.get("lockLevle_3") is True, unlocked
assert unlocked["_totalHeratNum"] == start["_totalHeratNum"] - 20, (start, unlocked)
# A full bar earns three hearts.
assert state("04_level_three_07_finish")["settings"]["_totalHeratNum"] == unlocked["_totalHeratNum"] + 3
PY
    ;;
*)
    fail "unknown check '${2:-}'"
    ;;
esac
