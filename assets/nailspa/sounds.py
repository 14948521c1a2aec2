"""Sounds made by synthesis: soft bell and marimba tones, clicks and a looping tune. Mono WAV: the effects
16-bit, the tune 8-bit mu-law (half the bytes; the game names it "audio/game.wav", and SDL2_mixer picks
its music decoder by that extension, whose WAV decoder reads mu-law but no Vorbis or ADPCM).
Tones are made here with numpy; sox adds a soft room reverb to the tune and the chime."""
import io
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 22050


def _t(seconds):
    return np.arange(int(RATE * seconds)) / RATE


def _env(n, attack=0.005, decay=8.0):
    t = np.arange(n) / RATE
    a = np.clip(t / attack, 0, 1) if attack > 0 else 1.0
    return a * np.exp(-decay * t)


def _bell(freq, seconds, decay=6.0, bright=0.35):
    t = _t(seconds)
    tone = np.sin(2 * np.pi * freq * t) + bright * np.sin(2 * np.pi * freq * 2.76 * t) * np.exp(-12 * t)
    return tone * _env(len(t), 0.003, decay)


def _marimba(freq, seconds, decay=7.0):
    t = _t(seconds)
    tone = np.sin(2 * np.pi * freq * t) + 0.25 * np.sin(2 * np.pi * freq * 4.0 * t) * np.exp(-25 * t)
    return tone * _env(len(t), 0.004, decay)


def _noise(seconds, seed, decay=60.0, smooth=3):
    rnd = np.random.default_rng(seed)
    n = rnd.standard_normal(int(RATE * seconds))
    if smooth > 1:
        n = np.convolve(n, np.ones(smooth) / smooth, mode="same")
    return n * _env(len(n), 0.0005, decay)


def _mix(parts, total):
    out = np.zeros(int(RATE * total))
    for start, sig in parts:
        i = int(RATE * start)
        j = min(len(out), i + len(sig))
        out[i:j] += sig[: j - i]
    return out


def _wav(signal, peak=0.8):
    m = np.max(np.abs(signal)) or 1.0
    pcm = np.int16(np.clip(signal / m * peak, -1, 1) * 32767)
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return buf.getvalue()


def _pcm(wav_bytes):
    with wave.open(io.BytesIO(wav_bytes)) as w:
        return np.frombuffer(w.readframes(w.getnframes()), np.int16).astype(float) / 32768


def _mulaw(wav_bytes):
    """The same sound as an 8-bit mu-law WAV (sox writes the header's lengths only into a file)."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "mulaw.wav")
        subprocess.run(["sox", "-D", "-t", "wav", "-", "-e", "u-law", "-b", "8", out], input=wav_bytes, check=True)
        with open(out, "rb") as f:
            return f.read()


def _reverb(signal, reverberance=40):
    """signal through sox's reverb (no dither, so the output is the same on every run)."""
    out = subprocess.run(["sox", "-D", "-t", "wav", "-", "-t", "wav", "-", "reverb", str(reverberance), "50", "60"],
                         input=_wav(signal, 0.5), stdout=subprocess.PIPE, check=True).stdout
    return _pcm(out)


def _fade_out(sig, seconds=0.01):
    n = min(len(sig), int(RATE * seconds))
    sig[-n:] *= np.linspace(1, 0, n)
    return sig


def note(name):
    """'C5' -> Hz (equal temperament, A4 = 440)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]] + (1 if "#" in name else 0) + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semis / 12)


def button():
    """A soft, rising 'pop'."""
    t = _t(0.12)
    f = 700 + 900 * t / t[-1]
    sig = np.sin(2 * np.pi * np.cumsum(f) / RATE) * _env(len(t), 0.002, 30)
    return _wav(_fade_out(sig + 0.15 * _noise(0.12, 1, 120)), 0.7)


def heart():
    """Three rising bell notes: a happy chime."""
    parts = [(0.0, _bell(note("C6"), 0.5)), (0.08, _bell(note("E6"), 0.5)), (0.16, _bell(note("G6"), 0.6, 4.5))]
    return _wav(_fade_out(_reverb(_mix(parts, 0.9), 30)[: int(RATE * 0.9)], 0.08), 0.75)


def clip():
    """A crisp little 'tick' of the clipper."""
    tick = _noise(0.06, 2, 90, 2)
    t = _t(0.06)
    ping = 0.4 * np.sin(2 * np.pi * 3200 * t) * _env(len(t), 0.0005, 70)
    return _wav(_fade_out(tick + ping), 0.7)


def shutter():
    """Camera shutter: two soft clicks and a short whirr."""
    c1 = _noise(0.05, 3, 80, 4)
    c2 = _noise(0.07, 4, 60, 6)
    t = _t(0.12)
    whirr = 0.15 * np.sin(2 * np.pi * (900 + 300 * t) * t) * _env(len(t), 0.01, 20)
    return _wav(_fade_out(_mix([(0.0, c1), (0.03, whirr), (0.13, c2)], 0.3)), 0.75)


BPM = 112
CHORDS = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")]
# one bar per chord; melody notes as (beat, note, beats); twice round with a varied second half
MELODY = [
    [(0, "E5", 1), (1, "G5", 1), (2, "A5", 0.5), (2.5, "G5", 0.5), (3, "E5", 1)],
    [(0, "C5", 1), (1, "E5", 1), (2, "D5", 1), (3, "C5", 1)],
    [(0, "A4", 1), (1, "C5", 1), (2, "F5", 1), (3, "E5", 1)],
    [(0, "D5", 1.5), (1.5, "E5", 0.5), (2, "D5", 1), (3, "B4", 1)],
    [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1), (3, "A5", 1)],
    [(0, "G5", 1), (1, "E5", 0.5), (1.5, "D5", 0.5), (2, "C5", 1), (3, "E5", 1)],
    [(0, "F5", 1), (1, "A5", 1), (2, "G5", 1), (3, "E5", 1)],
    [(0, "D5", 1), (1, "B4", 1), (2, "C5", 2)],
]


def music():
    """An eight-bar tune that loops without a seam: note tails running past the end wrap to the start."""
    beat = 60.0 / BPM
    bars = len(MELODY)
    total = bars * 4 * beat
    n = int(RATE * total)
    out = np.zeros(n + RATE * 2)

    def put(start, sig, gain):
        i = int(RATE * start)
        out[i:i + len(sig)] += gain * sig

    for b in range(bars):
        chord = CHORDS[b % 4]
        t0 = b * 4 * beat
        put(t0, _marimba(note(chord[0]) / 2, 4 * beat, 2.0), 0.55)  # bass
        put(t0 + 2 * beat, _marimba(note(chord[0]) / 2, 2 * beat, 3.0), 0.35)
        for k in range(4):  # soft chord plucks on the off-beats
            for nn in chord:
                put(t0 + (k + 0.5) * beat, _marimba(note(nn), beat, 9.0), 0.12)
        for beat_at, nn, length in MELODY[b]:
            put(t0 + beat_at * beat, _bell(note(nn), length * beat + 0.4, 3.5, 0.2), 0.45)
        for k in range(8):  # shaker
            put(t0 + k * beat / 2, _noise(0.04, 10 + k, 120, 1) * 0.5, 0.05 if k % 2 else 0.03)
    loop = out[:n].copy()
    loop[: len(out) - n] += out[n:]
    # reverb three rounds and keep the middle one: its tail and its lead-in both come from the loop itself
    wet = _reverb(np.tile(loop, 3), 45)
    return _mulaw(_wav(wet[n:2 * n], 0.6))


SOUNDS = {"game": music, "sub_button": button, "get_heart": heart, "nailclip": clip, "paizhao": shutter}


def build(name):
    return SOUNDS[name]()
