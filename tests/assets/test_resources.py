#!/usr/bin/env python3
"""Checks the generated resource tree against assets/manifest.txt and the rules the game relies on.

usage: test_resources.py CASE   (files, pictures, sheets, particles, sounds, fonts, strings, layout, scramble)
Environment: NAILSPA_RESOURCES (the tree), NAILSPA_SCRAMBLE_KEY, NAILSPA_ASSETS (the assets/ folder).
"""
import base64
import gzip
import io
import math
import os
import plistlib
import re
import struct
import subprocess
import sys
import unittest
import wave
import xml.etree.ElementTree as ET

import cairo
import numpy as np

ASSETS = os.environ.get("NAILSPA_ASSETS", os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
sys.path.insert(0, ASSETS)
from nailspa import manifest as M  # noqa: E402

ROOT = os.environ.get("NAILSPA_RESOURCES", "build/resources")
KEY = int(os.environ.get("NAILSPA_SCRAMBLE_KEY", "0x5A"), 0)
TRAILER = b"dataencrypto"
MAN = M.load(os.path.join(ASSETS, "manifest.txt"))

# Places on the hand picture (fractions, y up) where the game puts things.
PLAIN_NAILS = [(0.0684, 0.7325), (0.312, 0.9037), (0.5127, 0.9489), (0.7206, 0.8765), (0.9341, 0.5506)]
PLAIN_ROT = [0, -1.76, 0.47, -1.2, 0]
SHAPE_NAILS = [(0.0641, 0.7409), (0.312, 0.9144), (0.51, 0.9612), (0.7223, 0.8878)]
SHAPE_SCALE = [0.1418, 0.1786, 0.18, 0.1734]
SHAPE_ROT = [-20.68, -3.67, 0, 5.81]
RING_PLACES = [(0.2061, 0.4962), (0.1677, 0.5583), (0.3518, 0.5596), (0.3406, 0.6325), (0.4991, 0.5886),
               (0.4984, 0.6597), (0.6579, 0.5569), (0.6755, 0.6312), (0.8129, 0.3766), (0.85, 0.4455)]
HAND_POINTS = [(0.5, 0.32), (0.5, 0.3292), (0.5, 0.35), (0.52, 0.18), (0.5, 0.4)]
SHAPES = ["yuan", "fangyuan", "fang", "tuoyuan", "jian"]


def read(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


def plain(data):
    """The game's unscrambling: trailer present -> drop it and XOR with the key's low byte."""
    if len(data) >= 12 and data[-12:] == TRAILER:
        return (np.frombuffer(data[:-12], np.uint8) ^ np.uint8(KEY & 0xFF)).tobytes()
    return data


def png(path):
    return cairo.ImageSurface.create_from_png(io.BytesIO(plain(read(path))))


def alpha(surface):
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    buf = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)[:, : w * 4]
    return buf.reshape(h, w, 4)[:, :, 3].copy()


def jpeg_size(data):
    """(w, h) from the JPEG's start-of-frame marker; raises on a file that is not a JPEG."""
    if data[:2] != b"\xff\xd8":
        raise ValueError("not a JPEG")
    i = 2
    while i < len(data):
        if data[i] != 0xFF:
            raise ValueError("bad marker")
        marker, length = data[i + 1], int.from_bytes(data[i + 2:i + 4], "big")
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            h, w = int.from_bytes(data[i + 5:i + 7], "big"), int.from_bytes(data[i + 7:i + 9], "big")
            return w, h
        i += 2 + length
    raise ValueError("no frame header")


def nums(text):
    return [int(v) for v in re.findall(r"-?\d+", text)]


def sheet_doc(sheet):
    return plistlib.loads(read(sheet.path))


def frame_surface(sheet, name):
    """A frame cut from its sheet texture back into its full (untrimmed) canvas."""
    doc = sheet_doc(sheet)
    fr = doc["frames"][name]
    x, y, w, h = nums(fr["frame"])
    sw, sh = nums(fr["sourceSize"])
    cx, cy, _, _ = nums(fr["sourceColorRect"])
    tex = png(posixpath_join(os.path.dirname(sheet.path), doc["metadata"]["textureFileName"]))
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, sw, sh)
    c = cairo.Context(out)
    c.rectangle(cx, cy, w, h)
    c.clip()
    c.set_source_surface(tex, cx - x, cy - y)
    c.paint()
    return out


def posixpath_join(a, b):
    return (a + "/" + b) if a else b


def find_frame(name, prefer=None):
    for s in MAN.sheets:
        if (prefer is None or prefer in s.path) and any(f.name == name for f in s.frames):
            return s
    raise KeyError(name)


def placed(canvas_w, canvas_h, surf, cx, cy, rot_deg=0.0, scale=1.0):
    """Alpha of surf drawn centred at (cx, cy) (pixels, y down), turned clockwise and scaled."""
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, canvas_w, canvas_h)
    c = cairo.Context(out)
    c.translate(cx, cy)
    c.rotate(math.radians(rot_deg))
    c.scale(scale, scale)
    c.translate(-surf.get_width() / 2, -surf.get_height() / 2)
    c.set_source_surface(surf, 0, 0)
    c.paint()
    return alpha(out)


class FilesTest(unittest.TestCase):
    def test_every_listed_file_exists_and_nothing_unlisted(self):
        missing = [p for p in MAN.all_paths() if not os.path.isfile(os.path.join(ROOT, p))]
        self.assertEqual(missing, [], "missing from the tree")
        on_disk = set()
        for dirpath, _, names in os.walk(ROOT):
            for n in names:
                on_disk.add(os.path.relpath(os.path.join(dirpath, n), ROOT).replace(os.sep, "/"))
        self.assertEqual(sorted(on_disk - set(MAN.all_paths())), [], "in the tree but not in the manifest")
        for d in MAN.dirs:
            self.assertTrue(os.path.isdir(os.path.join(ROOT, d)), d)

    def test_twin_folders_hold_the_same_names(self):
        def names(prefix):
            return sorted(p[len(prefix):] for p in MAN.all_paths() if p.startswith(prefix))
        self.assertEqual(names("img/high_rc/"), names("img/low_rc/"))
        for lang in M.LANGS:
            self.assertEqual(names(lang + "/high_platform/"), names(lang + "/low_platform/"), lang)
            self.assertTrue(names(lang + "/high_platform/"))
        self.assertEqual(names("chinese/"), names("english/"))

    def test_language_pictures_never_shadowed_by_root(self):
        # the root is searched first, so a root copy would hide the language folders' versions
        for p in MAN.all_paths():
            for lang in M.LANGS:
                for plat in ("/high_platform/", "/low_platform/"):
                    if p.startswith(lang + plat):
                        self.assertNotIn(p[len(lang + plat):], MAN.all_paths(), p)


class PicturesTest(unittest.TestCase):
    def test_every_picture_decodes_at_its_listed_size(self):
        bad = []
        for path, size in MAN.files.items():
            if not size:
                continue
            data = plain(read(path))
            if path.endswith(".png"):
                s = cairo.ImageSurface.create_from_png(io.BytesIO(data))
                got = (s.get_width(), s.get_height())
            else:
                got = jpeg_size(data)
                if subprocess.run(["djpeg"], input=data, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE).returncode:
                    bad.append(path + " does not decode")
            if got != size:
                bad.append("%s is %dx%d, listed %dx%d" % (path, got[0], got[1], size[0], size[1]))
        self.assertEqual(bad, [])

    def test_no_picture_is_blank(self):
        blank = []
        for path, size in MAN.files.items():
            if path.endswith(".png") and "meijia_bhw_2_0" not in path:
                if not alpha(png(path)).any():
                    blank.append(path)
        self.assertEqual(blank, [])

    def test_lowercase_picture_extensions(self):
        # the game matches "png" and "jpg" by case when it unscrambles
        for p in MAN.all_paths():
            ext = p.rsplit(".", 1)[-1]
            self.assertEqual(ext, ext.lower(), p)


class SheetsTest(unittest.TestCase):
    def test_sheets_hold_exactly_their_frames(self):
        for sheet in MAN.sheets:
            doc = sheet_doc(sheet)
            meta = doc["metadata"]
            self.assertIn(meta["format"], (2, 3), sheet.path)
            self.assertEqual(meta["textureFileName"], os.path.basename(sheet.texture), sheet.path)
            self.assertEqual(sorted(doc["frames"]), sorted(f.name for f in sheet.frames), sheet.path)
            for f in sheet.frames:
                self.assertEqual(tuple(nums(doc["frames"][f.name]["sourceSize"])), f.size, f.name)

    def test_frames_lie_in_the_texture_without_overlap(self):
        for sheet in MAN.sheets:
            doc = sheet_doc(sheet)
            tex = png(sheet.texture)
            tw, th = tex.get_width(), tex.get_height()
            self.assertEqual(nums(doc["metadata"]["size"]), [tw, th], sheet.path)
            taken = np.zeros((th, tw), bool)
            for name, fr in doc["frames"].items():
                x, y, w, h = nums(fr["frame"])
                self.assertFalse(fr["rotated"])
                self.assertTrue(0 <= x and 0 <= y and x + w <= tw and y + h <= th, name)
                self.assertFalse(taken[y:y + h, x:x + w].any(), "%s overlaps another frame" % name)
                taken[y:y + h, x:x + w] = True
                # offset = trimmed box centre minus canvas centre, y up
                cx, cy, cw, ch = nums(fr["sourceColorRect"])
                sw, sh = nums(fr["sourceSize"])
                self.assertEqual((cw, ch), (w, h), name)
                ox, oy = nums(fr["offset"])
                self.assertEqual(2 * ox, 2 * cx + cw - sw, name)
                self.assertEqual(2 * oy, sh - 2 * cy - ch, name)

    def test_no_frame_name_in_two_sheets_loaded_together(self):
        # Sheets are removed frame by frame by name, so a name shared by two sheets in the cache at
        # once would vanish when either goes. Groups: what can be loaded at the same moment
        # (a scene change builds the new scene before the old one goes).
        def sheets(*parts):
            return [s for s in MAN.sheets if any(s.path.endswith(p) for p in parts)
                    and "low_platform" not in s.path and not s.path.startswith("chinese/")]
        shell = ("platform.plist", "img/gameScene.plist", "img/levelScene.plist", "img/unlockLayer.plist")
        groups = [sheets(*shell, "img/homeScene.plist")]
        for level in (("levelLayer1_1.plist",), ("levelLayer2_1.plist",), ("levelLayer4_1.plist",),
                      tuple("levelLayer3_%d.plist" % k for k in range(1, 9))):
            groups.append(sheets(*shell, "img/finishLayer.plist", *level))
        for g in groups:
            seen = {}
            for s in g:
                for f in s.frames:
                    self.assertNotIn(f.name, seen, "%s in %s and %s" % (f.name, seen.get(f.name), s.path))
                    seen[f.name] = s.path

    def test_animation_frames_match(self):
        s = find_frame("shou_dh_2.png")
        sizes = {f.name: f.size for f in s.frames}
        self.assertEqual(sizes["shou_dh_1.png"], sizes["shou_dh_2.png"])


class ParticlesTest(unittest.TestCase):
    NEEDED = ("duration", "maxParticles", "particleLifespan", "emitterType", "startParticleSize",
              "finishParticleSize", "blendFuncSource", "blendFuncDestination", "textureFileName",
              "startColorAlpha", "finishColorAlpha", "speed", "angle", "gravityx", "gravityy")

    def test_emitters_end_by_themselves_and_carry_their_texture(self):
        plists = [p for p in MAN.files if p.startswith("particle/") and p.endswith(".plist")]
        self.assertEqual(len(plists), 3)
        for p in plists:
            d = plistlib.loads(read(p))
            for k in self.NEEDED:
                self.assertIn(k, d, p)
            self.assertGreater(d["duration"], 0, p)  # -1 would emit for ever
            self.assertLess(d["duration"] + d["particleLifespan"] + d.get("particleLifespanVariance", 0), 3, p)
            self.assertGreater(d["maxParticles"], 0)
            embedded = gzip.decompress(base64.b64decode(d["textureImageData"]))
            self.assertEqual(embedded[:8], b"\x89PNG\r\n\x1a\n", p)
            beside = plain(read(posixpath_join("particle", d["textureFileName"])))
            self.assertEqual(beside, embedded, p)


class SoundsTest(unittest.TestCase):
    # WAV format codes SDL2_mixer's music decoder reads: PCM, IEEE float, A-law, mu-law.
    MUSIC_CODES = {1, 3, 6, 7}

    def _format(self, path):
        data = read(path)
        self.assertEqual((data[:4], data[8:16]), (b"RIFF", b"WAVEfmt "), path)
        code, channels, rate = struct.unpack("<HHI", data[20:28])
        bits = struct.unpack("<H", data[34:36])[0]
        return code, channels, rate, bits

    def _load(self, path):
        """First channel as floats in -1..1 and the length in seconds; any WAV sox reads (mu-law too)."""
        pcm16 = subprocess.run(["sox", "-t", "wav", "-", "-t", "wav", "-e", "signed-integer", "-b", "16", "-"],
                               input=read(path), stdout=subprocess.PIPE, check=True).stdout
        with wave.open(io.BytesIO(pcm16)) as w:
            n = w.getnframes()
            pcm = np.frombuffer(w.readframes(n), np.int16).reshape(-1, w.getnchannels())[:, 0]
            return pcm.astype(float) / 32768, n / w.getframerate()

    # Tools and objects of the four levels and the interface cues, as the levels name them.
    TOOL_SOUNDS = ("tool_soap", "tool_shower", "tool_towel", "tool_lotion", "tool_mask", "tool_cleaner",
                   "tool_remover", "tool_polish", "tool_pattern", "tool_sticker", "tool_ornament", "tool_lamp",
                   "tool_ring", "tool_bracelet", "tool_tattoo", "tool_backdrop", "ui_snap", "ui_dialog",
                   "level_done")

    def test_effects_are_sixteen_bit_pcm_and_the_music_compressed(self):
        for name in ("sub_button", "get_heart", "nailclip", "paizhao") + self.TOOL_SOUNDS:
            code, _, _, bits = self._format("audio/%s.wav" % name)
            self.assertEqual((code, bits), (1, 16), name)
        code, channels, rate, bits = self._format("audio/game.wav")
        self.assertIn(code, self.MUSIC_CODES)
        self.assertLessEqual(bits * channels, 8, "the tune takes one byte a sample at most")
        pcm, seconds = self._load("audio/game.wav")
        self.assertLess(len(read("audio/game.wav")), 1.01 * seconds * rate + 1024)

    def test_effects_are_short_and_audible(self):
        for name in ("sub_button", "get_heart", "nailclip", "paizhao") + self.TOOL_SOUNDS:
            pcm, seconds = self._load("audio/%s.wav" % name)
            self.assertLess(seconds, 1.5, name)
            self.assertGreater(np.abs(pcm).max(), 0.3, name)
            self.assertLess(abs(pcm[-1]), 0.02, name + " ends with a click")

    def test_tool_sounds_are_soft_and_differ(self):
        seen = {}
        for name in self.TOOL_SOUNDS:
            pcm, _ = self._load("audio/%s.wav" % name)
            # quieter than the buttons' 0.7: heard again and again over the music
            self.assertLessEqual(np.abs(pcm).max(), 0.65, name)
            key = (len(pcm), round(float(np.abs(pcm).sum()), 1))
            self.assertNotIn(key, seen, "%s sounds like %s" % (name, seen.get(key)))
            seen[key] = name

    def test_music_loops_without_a_seam(self):
        pcm, seconds = self._load("audio/game.wav")
        self.assertGreater(seconds, 8)
        self.assertLess(seconds, 60)
        # the jump from the last sample to the first is no bigger than ordinary sample-to-sample steps
        steps = np.abs(np.diff(pcm))
        self.assertLessEqual(abs(pcm[0] - pcm[-1]), np.percentile(steps, 99.9) + 1e-3)


class FontsTest(unittest.TestCase):
    def test_label_font_is_one_truetype_face_with_chinese_and_latin(self):
        data = read("fonts/jianti.ttf")
        self.assertIn(data[:4], (b"\x00\x01\x00\x00", b"true"), "not a single TrueType face")
        out = subprocess.run(["fc-scan", "--format", "%{fontformat}|%{charset}\n", os.path.join(ROOT, "fonts/jianti.ttf")],
                             stdout=subprocess.PIPE, check=True, text=True).stdout.strip().splitlines()
        self.assertEqual(len(out), 1, "one face")
        fmt, charset = out[0].split("|")
        self.assertEqual(fmt, "TrueType")
        ranges = []
        for part in charset.split():
            a, _, b = part.partition("-")
            ranges.append((int(a, 16), int(b or a, 16)))
        for ch in "照片保存Aa0:%":
            self.assertTrue(any(a <= ord(ch) <= b for a, b in ranges), ch)

    def test_label_font_is_cut_to_the_game_texts(self):
        texts = "".join(chr(c) for c in range(0x20, 0x7F))
        for p in MAN.files:
            if p.endswith("config/strMap.xml"):
                texts += "".join(i.get("value") for i in ET.fromstring(read(p)))
        out = subprocess.run(["fc-scan", "--format", "%{charset}", os.path.join(ROOT, "fonts/jianti.ttf")],
                             stdout=subprocess.PIPE, check=True, text=True).stdout
        have = set()
        for part in out.split():
            a, _, b = part.partition("-")
            have.update(range(int(a, 16), int(b or a, 16) + 1))
        missing = sorted({ch for ch in texts if ord(ch) not in have})
        self.assertEqual(missing, [], "characters of the game's texts the font lacks")
        # Cut: a few of the whole face's thousands of Chinese characters are left.
        cjk = [c for c in have if 0x4E00 <= c <= 0x9FFF]
        needed = {ord(ch) for ch in texts if 0x4E00 <= ord(ch) <= 0x9FFF}
        self.assertLess(len(cjk), 2 * len(needed) + 16)


class StringsTest(unittest.TestCase):
    KEYS = {"saveTip", "saveFaild", "gateTitle", "gateQuestion", "gateNumbers", "gateTeens", "gateTens",
            "gateTensJoin", "gateWait", "gateOn", "gateOff", "cornerTitle", "cornerGate", "cornerLevels",
            "cornerPromotion", "cornerMusic", "cornerSound", "progressNotSaved"}

    def test_every_string_table_has_every_key(self):
        tables = [p for p in MAN.files if p.endswith("config/strMap.xml")]
        self.assertEqual(len(tables), 4)
        values = {}
        for p in tables:
            root = ET.fromstring(read(p))
            self.assertEqual(root.tag, "string", p)
            items = {i.get("key"): i.get("value") for i in root}
            self.assertEqual(root[0].tag, "item")
            self.assertEqual(set(items), self.KEYS, p)
            self.assertTrue(all(items.values()), p)
            # The parental gate writes two numbers in words into its question, each up to ninety-nine:
            # ones, teens, the tens from twenty, and how a ten and a one join.
            self.assertEqual(items["gateQuestion"].count("%s"), 2, p)
            self.assertEqual(len(items["gateNumbers"].split(",")), 10, p)
            self.assertEqual(len(items["gateTeens"].split(",")), 10, p)
            self.assertEqual(len(items["gateTens"].split(",")), 8, p)
            self.assertEqual(items["gateTensJoin"].count("%s"), 2, p)
            values[p] = items
        self.assertNotEqual(values["chinese/high_platform/config/strMap.xml"],
                            values["english/high_platform/config/strMap.xml"])
        self.assertEqual(values["chinese/high_platform/config/strMap.xml"], values["chinese/low_platform/config/strMap.xml"])


class LayoutTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.hand = png("img/hand/shou_1.png")
        cls.hw, cls.hh = cls.hand.get_width(), cls.hand.get_height()
        cls.hand_alpha = alpha(cls.hand)

    def px(self, fx, fy):
        return fx * self.hw, (1 - fy) * self.hh

    def test_overlays_and_hands_share_one_size_and_silhouette(self):
        for p in ("img/bg/xiangzao_1.png", "img/bg/xiangzao_2.png", "img/bg/shou_wenli.png", "img/bg/shoumo_3.png",
                  "img/hand/shou_2.png", "img/hand/shou_3.png"):
            self.assertEqual(MAN.files[p], (self.hw, self.hh), p)
        for p in ("img/hand/shou_2.png", "img/hand/shou_3.png"):
            self.assertTrue(np.array_equal(alpha(png(p)) > 0, self.hand_alpha > 0), p)
        # the overlays stay inside the hand
        inside = self.hand_alpha > 0
        for p in ("img/bg/xiangzao_1.png", "img/bg/shoumo_3.png", "img/bg/shou_wenli.png"):
            self.assertFalse((alpha(png(p))[~inside] > 8).any(), p)

    def test_game_points_lie_on_the_hand(self):
        for fx, fy in PLAIN_NAILS + SHAPE_NAILS + RING_PLACES + HAND_POINTS:
            x, y = self.px(fx, fy)
            self.assertGreater(self.hand_alpha[int(y), int(x)], 200, (fx, fy))

    def test_families_share_sizes(self):
        def sizes(rx):
            got = {v for k, v in MAN.files.items() if re.search(rx, k)}
            got |= {f.size for s in MAN.sheets for f in s.frames if re.search(rx, f.name)}
            return got
        for rx in (r"beijing_sp_\d\.jpg", r"shoulian_sp_\d", r"^meijia_(%s)_\d" % "|".join(SHAPES),
                   r"^muzhi_", r"_zn_\d", r"kaishi_2_\d", r"fangzixuanze_"):
            self.assertEqual(len(sizes(rx)), 1, rx)
        nail = sizes(r"^meijia_yuan_1")
        self.assertTrue(all(s[0] >= list(nail)[0][0] and s[1] >= list(nail)[0][1] for s in sizes(r"meijia_bhw_2_\d")))
        self.assertTrue(all(s[0] <= list(nail)[0][0] and s[1] <= list(nail)[0][1] for s in sizes(r"meijia_qhw_2_\d")))

    def test_bars_strips_and_panels_fit(self):
        size = {f.name: f.size for s in MAN.sheets if "low_platform" not in s.path for f in s.frames}
        self.assertEqual(size["youxijiemian_2.png"][0], 384)
        self.assertEqual(size["youxijiemian_3.png"][0], 384)
        self.assertLessEqual(size["xin_jdt_1.png"][0], 0.7764 * size["xin_jdt_2.png"][0])
        self.assertLessEqual(size["xin_jdt_1.png"][1], size["xin_jdt_2.png"][1])
        self.assertLessEqual(2 * size["xuanze_6_1.png"][0], 0.8 * 591 + 1)
        self.assertLessEqual(size["tankuang_2.png"][0], 0.42 * size["tankuang_1.png"][0])
        self.assertLessEqual(size["tankuang_5_2.png"][0], 0.44 * size["tankuang_1.png"][0])
        self.assertLessEqual(size["tankuang_6_2.png"][0], 0.15 * size["tankuang_1.png"][0])
        for n in ("meijia_bhw_1_0.png", "jiezhi_zn_1.png", "meijia_xuankuang_2_6.png"):
            self.assertLessEqual(size[n][0], size["meijia_xuankuang_3.png"][0] / 5, n)
        w, h = MAN.files["img/shuzi_zise.png"]
        self.assertEqual(w % 10, 0)
        w, h = MAN.files["img/shuzi_baise.png"]
        self.assertEqual(w % 11, 0)
        # nine-slice frame: nothing but its border within 16 % of the width from every edge
        frame = alpha(frame_surface(find_frame("tankuang_2.png"), "tankuang_2.png"))
        b = int(math.ceil(0.16 * frame.shape[1]))
        self.assertFalse(frame[b:-b, b:-b].any())

    def test_digit_cells_each_hold_one_glyph(self):
        for path, cells in (("img/shuzi_zise.png", 10), ("img/shuzi_baise.png", 11)):
            a = alpha(png(path))
            cw = a.shape[1] // cells
            for k in range(cells):
                cell = a[:, k * cw:(k + 1) * cw]
                self.assertTrue(cell.any(), "%s cell %d empty" % (path, k))
                self.assertFalse(cell[:, [0, -1]].any(), "%s glyph %d touches its cell edge" % (path, k))

    def test_tinted_pictures_are_white(self):
        # the game tints these with the polish colours (and stamps with them), so any hue would shift colours
        for name in ("mouth.png", "baidian.png", "meijia_xuankuang_2_4.png"):
            s = frame_surface(find_frame(name), name)
            s.flush()
            w, h, stride = s.get_width(), s.get_height(), s.get_stride()
            px = np.frombuffer(s.get_data(), np.uint8).reshape(h, stride)[:, : w * 4].reshape(h, w, 4).astype(float)
            solid = px[:, :, 3] > 128
            rgb = px[solid][:, :3] * 255 / px[solid][:, 3:4]  # undo premultiplication
            self.assertGreater(rgb.mean(), 225, name)
            self.assertLess((rgb.max(axis=1) - rgb.min(axis=1)).max(), 24, name)

    def test_mirrored_halves_assemble_into_one_closed_picture(self):
        # The game draws these twice, edge to edge, one copy mirrored. The bars keep the picture on the
        # left (its right edge is the seam); the talk bubble keeps it on the right (its left edge is the seam).
        for name, picture_side in (("youxijiemian_2.png", "left"), ("youxijiemian_3.png", "left"),
                                   ("xuanze_6_1.png", "right")):
            a = alpha(frame_surface(find_frame(name), name))
            whole = np.hstack([a, a[:, ::-1]] if picture_side == "left" else [a[:, ::-1], a])
            w = a.shape[1]
            body = whole[:, w // 2] > 200
            for col in (w - 1, w):  # both sides of the seam are filled wherever the body is
                self.assertGreater((whole[:, col] > 200)[body].mean(), 0.9, name)
        # the bubble is closed: rounded, empty corners at both outer ends, its outline on the outer columns
        bubble = alpha(frame_surface(find_frame("xuanze_6_1.png"), "xuanze_6_1.png"))
        whole = np.hstack([bubble[:, ::-1], bubble])
        for y, x in ((0, 0), (0, -1), (-1, 0), (-1, -1)):
            self.assertEqual(whole[y, x], 0, (y, x))
        for x in (2, whole.shape[1] - 3):
            self.assertGreater((whole[:, x] > 200).mean(), 0.5, x)

    def test_masks_are_hard_edged_and_pattern_zero_is_empty(self):
        for w in SHAPES:
            for name in ("meijia_%s_2.png" % w, "muzhi_%s_3.png" % w):
                a = alpha(frame_surface(find_frame(name, "levelLayer3_"), name))
                self.assertTrue(a.any(), name)
                self.assertTrue(np.isin(a, (0, 255)).all(), name + " has soft alpha")
        self.assertFalse(alpha(png("img/huawen/meijia_bhw_2_0.png")).any())

    def test_shape_nails_cover_the_plain_nails_on_the_hand(self):
        gs = find_frame("youxijiemian_5_1.png")
        for w in SHAPES:
            sheet = find_frame("meijia_%s_2.png" % w, "levelLayer3_")
            mask = frame_surface(sheet, "meijia_%s_2.png" % w)
            for i in range(4):
                plain_nail = frame_surface(gs, "youxijiemian_5_%d.png" % (i + 1))
                a = placed(self.hw, self.hh, plain_nail, *self.px(*PLAIN_NAILS[i]), PLAIN_ROT[i]) > 128
                b = placed(self.hw, self.hh, mask, *self.px(*SHAPE_NAILS[i]), SHAPE_ROT[i], SHAPE_SCALE[i]) > 0
                covered = (a & b).sum() / max(1, a.sum())
                self.assertGreater(covered, 0.97, "%s on finger %d covers %.2f" % (w, i + 1, covered))

    def test_thumb_outline_lies_inside_the_copied_nail(self):
        for w in SHAPES:
            sheet = find_frame("muzhi_%s_3.png" % w, "levelLayer3_")
            thumb = frame_surface(sheet, "muzhi_%s_3.png" % w)
            tw, th = thumb.get_width(), thumb.get_height()
            nail = frame_surface(sheet, "meijia_%s_2.png" % w)
            a = alpha(thumb) > 0
            b = placed(tw, th, nail, 0.508 * tw, (1 - 0.5183) * th, 23.4, 0.18) > 0
            self.assertGreater((a & b).sum() / a.sum(), 0.97, w)


class ScrambleTest(unittest.TestCase):
    def test_only_pictures_are_scrambled_and_some_are(self):
        scrambled = [p for p in MAN.all_paths() if read(p)[-12:] == TRAILER]
        self.assertTrue(scrambled, "the default build scrambles a subset so the game's unscrambling runs")
        self.assertEqual([p for p in scrambled if not p.endswith((".png", ".jpg"))], [])


    def test_scrambler_uses_the_low_byte_and_round_trips(self):
        from nailspa import images
        data = bytes(range(256)) + TRAILER[:5]
        for key, same in ((0x15A, 0x5A), (-166, 0x5A), (0x100, 0x00)):
            self.assertEqual(images.scramble(data, key), images.scramble(data, same), key)
        packed = images.scramble(data, 0x5A)
        self.assertEqual(packed[-12:], TRAILER)
        self.assertNotEqual(packed[:-12], data)
        self.assertEqual(images.unscramble(packed, 0x15A), data)
        self.assertEqual(images.unscramble(data, 0x5A), data)  # no trailer: plain, unchanged


CASES = {"files": FilesTest, "pictures": PicturesTest, "sheets": SheetsTest, "particles": ParticlesTest,
         "sounds": SoundsTest, "fonts": FontsTest, "strings": StringsTest, "layout": LayoutTest,
         "scramble": ScrambleTest}

if __name__ == "__main__":
    names = sys.argv[1:] or list(CASES)
    suite = unittest.TestSuite(unittest.defaultTestLoader.loadTestsFromTestCase(CASES[n]) for n in names)
    ok = unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful()
    sys.exit(0 if ok else 1)
