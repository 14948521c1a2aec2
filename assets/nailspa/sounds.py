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


def _sox(signal, *effects):
    """signal through sox effects (no dither, so the output is the same on every run); same length."""
    out = subprocess.run(["sox", "-D", "-t", "wav", "-", "-t", "wav", "-"] + [str(e) for e in effects],
                         input=_wav(signal, 0.5), stdout=subprocess.PIPE, check=True).stdout
    return _pcm(out)[: len(signal)]


def _reverb(signal, reverberance=40):
    """signal through sox's reverb; the tail runs on past the end."""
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




# ---- Tools, objects and the interface -----------------------------------------------------------------
# Soft and short, a little quieter than the buttons: a child hears them again and again.
SOFT = 0.55


def _swell(n, rise, fall):
    """An envelope that rises over the first `rise` part and falls over the last `fall` part (0..1)."""
    x = np.linspace(0, 1, n)
    up = np.clip(x / rise, 0, 1) if rise > 0 else 1.0
    down = np.clip((1 - x) / fall, 0, 1) if fall > 0 else 1.0
    return np.sin(0.5 * np.pi * up) * np.sin(0.5 * np.pi * down)


def _glide(f0, f1, seconds, decay=10.0, attack=0.01):
    t = _t(seconds)
    f = f0 * (f1 / f0) ** (t / t[-1])
    return np.sin(2 * np.pi * np.cumsum(f) / RATE) * _env(len(t), attack, decay)


def _hiss(seconds, seed, low, high):
    """Noise kept between two frequencies, evenly loud."""
    n = np.random.default_rng(seed).standard_normal(int(RATE * seconds))
    return _sox(n * 0.3, "sinc", "%d-%d" % (low, high))


def _done(sig, peak=SOFT, reverb=0):
    if reverb:
        sig = _reverb(sig, reverb)[: len(sig)]
    return _wav(_fade_out(sig, 0.03), peak)


def soap():
    """Three soft bubble pops, rising."""
    parts = [(0.02 + 0.09 * k, _glide(520 * 1.25 ** k, 1300 * 1.25 ** k, 0.07, 45)) for k in range(3)]
    return _done(_mix(parts, 0.35), reverb=25)


def shower():
    """A soft patter of water that swells and fades."""
    n = int(RATE * 0.6)
    rain = _hiss(0.6, 21, 1500, 6000) * _swell(n, 0.25, 0.45)
    drops = _mix([(0.05 + 0.11 * k, 0.3 * _glide(1800 + 300 * (k % 3), 2600, 0.03, 90)) for k in range(5)], 0.6)
    return _done(rain + drops)


def towel():
    """A soft cloth swish."""
    n = int(RATE * 0.4)
    return _done(_hiss(0.4, 22, 400, 2500) * _swell(n, 0.45, 0.5))


def lotion():
    """A round, squishy blob of cream."""
    return _done(_glide(240, 520, 0.22, 12) + 0.2 * _glide(480, 1040, 0.22, 20), reverb=20)


def mask():
    """A soft low squelch of paste, sliding down."""
    n = int(RATE * 0.3)
    wet = _hiss(0.3, 23, 200, 900) * _swell(n, 0.2, 0.6)
    return _done(_glide(420, 200, 0.3, 8) * 0.8 + 0.5 * wet)


def cleaner():
    """Two light brush strokes."""
    stroke = _hiss(0.14, 24, 2500, 7000) * _swell(int(RATE * 0.14), 0.3, 0.6)
    return _done(_mix([(0.0, stroke), (0.17, stroke)], 0.34))


def remover():
    """A gentle fizz that rises a little."""
    n = int(RATE * 0.45)
    fizz = _hiss(0.45, 25, 3000, 8000) * _swell(n, 0.3, 0.5)
    tone = 0.25 * _glide(900, 1300, 0.45, 3, 0.05)
    return _done(fizz + tone)


def polish():
    """A smooth brush stroke with a little shine at its end."""
    n = int(RATE * 0.45)
    brush = _hiss(0.45, 26, 800, 4000) * _swell(n, 0.35, 0.5)
    return _done(_mix([(0.0, brush), (0.28, 0.5 * _bell(note("E6"), 0.17, 14))], 0.45))


def pattern():
    """Two tiny twinkles."""
    return _done(_mix([(0.0, _bell(note("A6"), 0.25, 12)), (0.08, _bell(note("E7"), 0.3, 12))], 0.4),
                 reverb=30)


def sticker():
    """A soft pat as a sticker is pressed on."""
    pat = _glide(330, 160, 0.12, 30, 0.002) + 0.3 * _hiss(0.12, 27, 300, 1500) * _env(int(RATE * 0.12), 0.001, 40)
    return _done(_mix([(0.0, pat), (0.04, 0.4 * _bell(note("C6"), 0.2, 16))], 0.3))


def ornament():
    """A little glassy ping for a gem set on the nail."""
    return _done(_mix([(0.0, _bell(note("G6"), 0.4, 9, 0.6)), (0.05, 0.5 * _bell(note("D7"), 0.35, 11))], 0.45),
                 reverb=30)


def lamp():
    """The lamp's warm hum with a soft shimmer rising through it."""
    t = _t(0.8)
    n = len(t)
    hum = (np.sin(2 * np.pi * 220 * t) + 0.4 * np.sin(2 * np.pi * 330 * t)) * _swell(n, 0.2, 0.4)
    shimmer = 0.35 * _glide(880, 1760, 0.8, 1.5, 0.1) * _swell(n, 0.3, 0.3)
    return _done(hum * 0.6 + shimmer, reverb=20)


def ring():
    """A bright little ring of metal."""
    return _done(_bell(note("E6"), 0.6, 6, 0.5), reverb=25)


def bracelet():
    """Beads that jingle twice."""
    parts = [(0.0, _bell(note("C7"), 0.3, 14)), (0.06, 0.7 * _bell(note("G6"), 0.3, 14)),
             (0.14, 0.6 * _bell(note("E7"), 0.3, 14))]
    return _done(_mix(parts, 0.5), reverb=20)


def tattoo():
    """A soft stamp and a tiny sparkle."""
    stamp = _glide(200, 110, 0.15, 25, 0.002)
    return _done(_mix([(0.0, stamp), (0.1, 0.35 * _bell(note("A6"), 0.25, 12))], 0.4))


def backdrop():
    """A soft whoosh and a chime as the scene behind the hand changes."""
    n = int(RATE * 0.5)
    whoosh = _hiss(0.5, 28, 500, 3000) * _swell(n, 0.5, 0.5)
    return _done(_mix([(0.0, whoosh), (0.3, 0.6 * _bell(note("C6"), 0.4, 8))], 0.75), reverb=25)


def snap():
    """The soft wooden tick of a card settling."""
    tick = _marimba(note("G5"), 0.12, 40) + 0.2 * _noise(0.12, 29, 150, 4)
    return _done(tick, 0.45)


def dialog():
    """Two soft rising notes: something to look at."""
    return _done(_mix([(0.0, _bell(note("G5"), 0.4, 9, 0.2)), (0.1, _bell(note("C6"), 0.5, 7, 0.2))], 0.6),
                 0.5, reverb=30)


def level_done():
    """A happy run up four notes with a bell on top."""
    notes = ["C5", "E5", "G5", "C6"]
    parts = [(0.1 * k, _marimba(note(nn), 0.5, 6)) for k, nn in enumerate(notes)]
    parts.append((0.4, _bell(note("E6"), 0.8, 4, 0.3)))
    return _done(_mix(parts, 1.2), 0.6, reverb=40)


TOOL_SOUNDS = {
    "tool_soap": soap, "tool_shower": shower, "tool_towel": towel, "tool_lotion": lotion,
    "tool_mask": mask, "tool_cleaner": cleaner, "tool_remover": remover,
    "tool_polish": polish, "tool_pattern": pattern, "tool_sticker": sticker, "tool_ornament": ornament,
    "tool_lamp": lamp,
    "tool_ring": ring, "tool_bracelet": bracelet, "tool_tattoo": tattoo, "tool_backdrop": backdrop,
    "ui_snap": snap, "ui_dialog": dialog, "level_done": level_done,
}


SOUNDS = {"game": music, "sub_button": button, "get_heart": heart, "nailclip": clip, "paizhao": shutter,
          **TOOL_SOUNDS}


def build(name):
    return SOUNDS[name]()
