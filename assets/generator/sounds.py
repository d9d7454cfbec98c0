"""Voices, effects and music, all written as MP3.

Usage (through generate.py): recipes `speak "TEXT"`, `sfx click|pick|complete|try_again` and `music bgm`.
Voices come from festival's HTS voice cmu_us_slt_arctic_hts (the clearest English voice Debian
ships; espeak-ng and flite were compared), with silence trimmed and loudness brought to one
level (RMS -18 dBFS, peaks at most -1 dBFS) with sox. The click and pick are sox syntheses; the
fanfare and the background tune are small additive syntheses done here (standard library), the
tune rendered as a circle so its last bar runs seamlessly into its first.
"""

import array
import math
import operator
import os
import re
import subprocess
import tempfile
import wave

VOICE = "(voice_cmu_us_slt_arctic_hts)"
TARGET_RMS_DB = -18.0
PEAK_CEILING_DB = -1.0


def run(cmd, **kw):
    done = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if done.returncode != 0:
        raise RuntimeError(f"{cmd[0]} failed: {done.stderr.strip()[-300:]}")
    return done


def stats(wav):
    """(rms dB, peak dB) of a sound file, read from sox's stats effect."""
    out = run(["sox", "-R", wav, "-n", "stats"]).stderr
    rms = float(re.search(r"RMS lev dB\s+(-?[\d.]+|-inf)", out).group(1))
    pk = float(re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", out).group(1))
    return rms, pk


def normalise(src, dst, target=TARGET_RMS_DB):
    rms, pk = stats(src)
    gain = min(target - rms, PEAK_CEILING_DB - pk)
    run(["sox", "-R", src, dst, "gain", f"{gain:.2f}"])


def encode(wav, target, bitrate="96"):
    tmp = target + ".tmp.mp3"
    run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", bitrate, wav, tmp])
    os.replace(tmp, target)


def speak(text, target, work):
    txt = os.path.join(work, "say.txt")
    with open(txt, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    raw = os.path.join(work, "raw.wav")
    run(["text2wave", "-eval", VOICE, "-o", raw, txt])
    cut = os.path.join(work, "cut.wav")
    # drop leading and trailing silence, keep a short breath of quiet around the words
    run(["sox", "-R", raw, "-r", "44100", "-c", "1", "-b", "16", cut,
         "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse"])
    trimmed = os.path.join(work, "trim.wav")
    run(["sox", "-R", cut, trimmed, "fade", "t", "0.01", "-0", "0.03", "pad", "0.05", "0.12"])
    final = os.path.join(work, "final.wav")
    normalise(trimmed, final)
    encode(final, target)


def sox_effect(name, target, work):
    wav = os.path.join(work, "fx.wav")
    if name == "click":
        run(["sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", wav, "synth", "0.09", "pluck", "E6",
             "synth", "0.09", "sine", "amod", "1400-700", "fade", "q", "0.001", "0.09", "0.07"])
    elif name == "pick":
        run(["sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", wav, "synth", "0.18", "sine", "420-1250",
             "synth", "0.18", "sine", "fmod", "30", "fade", "h", "0.005", "0.18", "0.12"])
    else:
        raise ValueError(name)
    final = os.path.join(work, "final.wav")
    normalise(wav, final, target=-16.0)
    encode(final, target)


# --- small additive synthesis ------------------------------------------------------------

RATE = 22050
NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def freq(name):
    """'C4' -> Hz (A4 = 440)."""
    m = re.fullmatch(r"([A-G]#?)(\d)", name)
    semis = NOTE[m.group(1)] + 12 * (int(m.group(2)) + 1) - 69
    return 440.0 * 2 ** (semis / 12)


_tone_cache = {}


def tone(instrument, name, length):
    """One note as an array of floats: a music box, a soft marimba bass or a warm pad."""
    key = (instrument, name, length)
    if key in _tone_cache:
        return _tone_cache[key]
    f = freq(name)
    n = int(length * RATE)
    w = 2 * math.pi * f / RATE
    if instrument == "box":
        decay = math.exp(-4.2 / RATE)
        parts = [(1.0, 1), (0.35, 2), (0.12, 3), (0.05, 5.4)]
    elif instrument == "bass":
        decay = math.exp(-3.0 / RATE)
        parts = [(1.0, 1), (0.25, 2), (0.08, 4)]
    else:  # pad
        decay = math.exp(-0.9 / RATE)
        parts = [(1.0, 1), (0.2, 2), (0.1, 3)]
    attack = int((0.004 if instrument != "pad" else 0.25) * RATE)
    release = int(0.08 * RATE)
    out = array.array("f", bytes(4 * n))
    for amp, mult in parts:
        env = amp
        wm = w * mult
        part_decay = decay ** (1 + 0.6 * (mult - 1))
        for k in range(n):
            out[k] += env * math.sin(wm * k)
            env *= part_decay
    for k in range(min(attack, n)):
        out[k] *= k / attack
    for k in range(min(release, n)):
        out[n - 1 - k] *= k / release
    _tone_cache[key] = out
    return out


def mix_into(buf, note, start, gain, wrap):
    """Add note*gain into buf at sample start; with wrap, what runs past the end lands at the start."""
    scaled = array.array("f", map(operator.mul, note, [gain] * len(note)))
    n = len(buf)
    pos = start % n if wrap else start
    first = min(len(scaled), n - pos)
    buf[pos:pos + first] = array.array("f", map(operator.add, buf[pos:pos + first], scaled[:first]))
    if wrap and first < len(scaled):
        rest = scaled[first:]
        buf[0:len(rest)] = array.array("f", map(operator.add, buf[0:len(rest)], rest))


def write_wav(buf, path, peak=0.8):
    top = max(1e-9, max(abs(v) for v in buf))
    pcm = array.array("h", (int(v / top * peak * 32767) for v in buf))
    with wave.open(path, "wb") as wf:
        wf.setnchannels(1)
        wf.setsampwidth(2)
        wf.setframerate(RATE)
        wf.writeframes(pcm.tobytes())


CHORDS = {"C": ["C4", "E4", "G4"], "Am": ["A3", "C4", "E4"], "F": ["F3", "A3", "C4"], "G": ["G3", "B3", "D4"],
          "Dm": ["D4", "F4", "A4"], "Em": ["E4", "G4", "B4"]}
BASS = {"C": "C3", "Am": "A2", "F": "F2", "G": "G2", "Dm": "D3", "Em": "E3"}

# Sixteen bars of 4/4 at 84 beats a minute: a gentle lullaby in C major.
PROGRESSION = ["C", "Am", "F", "G", "C", "Am", "Dm", "G", "F", "G", "Em", "Am", "F", "G", "C", "C"]
MELODY = [
    # (beat in bar, note, beats) per bar; "-" bars are rests for the melody
    [(0, "E5", 1), (1, "G5", 1), (2, "C6", 2)],
    [(0, "A5", 1.5), (1.5, "G5", 0.5), (2, "E5", 2)],
    [(0, "F5", 1), (1, "A5", 1), (2, "C6", 1), (3, "A5", 1)],
    [(0, "G5", 3), (3, "D5", 1)],
    [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1.5), (3.5, "D6", 0.5)],
    [(0, "E6", 1), (1, "C6", 1), (2, "A5", 2)],
    [(0, "F5", 1), (1, "A5", 1), (2, "D6", 1), (3, "C6", 1)],
    [(0, "B5", 2), (2, "G5", 2)],
    [(0, "A5", 1), (1, "C6", 1), (2, "F5", 2)],
    [(0, "B5", 1), (1, "D6", 1), (2, "G5", 2)],
    [(0, "G5", 1), (1, "B5", 1), (2, "E6", 1), (3, "D6", 1)],
    [(0, "C6", 2), (2, "A5", 2)],
    [(0, "A5", 1), (1, "G5", 1), (2, "F5", 1), (3, "A5", 1)],
    [(0, "G5", 1), (1, "F5", 1), (2, "E5", 1), (3, "D5", 1)],
    [(0, "E5", 1), (1, "G5", 1), (2, "D5", 1), (3, "E5", 1)],
    [(0, "C5", 4)],
]
BPM = 84


def bgm(target, work):
    beat = 60.0 / BPM
    total = int(len(PROGRESSION) * 4 * beat * RATE)
    buf = array.array("f", bytes(4 * total))
    for bar, chord in enumerate(PROGRESSION):
        t0 = bar * 4 * beat
        for b in (0, 2):
            mix_into(buf, tone("bass", BASS[chord], 1.6), int((t0 + b * beat) * RATE), 0.5, True)
        for i, name in enumerate(CHORDS[chord]):
            mix_into(buf, tone("pad", name, 4 * beat + 0.3), int(t0 * RATE), 0.12, True)
        # a soft broken chord on the off-beats
        for i, b in enumerate((0.5, 1.5, 2.5, 3.5)):
            name = CHORDS[chord][i % 3]
            up = name[:-1] + str(int(name[-1]) + 1)
            mix_into(buf, tone("box", up, 0.9), int((t0 + b * beat) * RATE), 0.16, True)
        for b, name, length in MELODY[bar]:
            mix_into(buf, tone("box", name, max(1.2, length * beat + 0.4)), int((t0 + b * beat) * RATE), 0.42, True)
    raw = os.path.join(work, "bgm.wav")
    write_wav(buf, raw)
    final = os.path.join(work, "final.wav")
    normalise(raw, final, target=-20.0)
    encode(final, target, bitrate="96")


def fanfare(target, work):
    beat = 0.13
    total = int(2.4 * RATE)
    buf = array.array("f", bytes(4 * total))
    for i, name in enumerate(["C5", "E5", "G5", "C6"]):
        mix_into(buf, tone("box", name, 1.0), int(i * beat * RATE), 0.5, False)
    for name in ["C5", "E5", "G5", "C6", "E6"]:
        mix_into(buf, tone("box", name, 1.7), int(4 * beat * RATE), 0.35, False)
    mix_into(buf, tone("bass", "C3", 1.7), int(4 * beat * RATE), 0.6, False)
    raw = os.path.join(work, "fanfare.wav")
    write_wav(buf, raw)
    final = os.path.join(work, "final.wav")
    normalise(raw, final, target=-16.0)
    encode(final, target)


def try_again(target, work):
    """A soft, short "try again" after a wrong drop: two gentle falling sine notes (G4 then E4), quieter than
    the pick, with no edge that could sound like a scolding buzzer."""
    notes = []
    for i, (note, length) in enumerate([("G4", 0.16), ("E4", 0.26)]):
        wav = os.path.join(work, f"note{i}.wav")
        run(["sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", wav, "synth", f"{length}", "sine", note,
             "fade", "h", "0.02", f"{length}", f"{length * 0.7:.3f}"])
        notes.append(wav)
    joined = os.path.join(work, "try_again.wav")
    run(["sox", "-R", *notes, joined, "pad", "0", "0.04"])
    final = os.path.join(work, "final.wav")
    normalise(joined, final, target=-24.0)
    encode(final, target)


def build(entry, target, out_dir):
    kind, args = entry.recipe[0], entry.recipe[1:]
    with tempfile.TemporaryDirectory(prefix="snd") as work:
        if kind == "speak":
            speak(args[0], target, work)
        elif kind == "sfx" and args[0] == "complete":
            fanfare(target, work)
        elif kind == "sfx" and args[0] == "try_again":
            try_again(target, work)
        elif kind == "sfx":
            sox_effect(args[0], target, work)
        elif kind == "music":
            bgm(target, work)
        else:
            raise ValueError(entry.recipe)
