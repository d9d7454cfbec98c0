"""Voices, effects and music, all written as MP3.

Usage (through generate.py): recipes `speak "TEXT"`, `sfx click|pick|complete|try_again` and `music bgm`.
Voices come from festival's HTS voice cmu_us_slt_arctic_hts (the clearest English voice Debian
ships; espeak-ng and flite were compared), spoken for a small child: phrase by phrase, slowly,
with a widened pitch contour (rubberband) and short pauses, at -19 LUFS with peaks below -2 dBFS
(ffmpeg); see "voices" below. The click and pick are sox syntheses; the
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
    kw.setdefault("text", True)
    done = subprocess.run(cmd, capture_output=True, **kw)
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


# --- voices -------------------------------------------------------------------------------
#
# A voice for a small child: slower than speech to adults, higher and more melodic, with short
# pauses between phrases. Each phrase (split at punctuation) is synthesised on its own at a slow
# speaking rate, its pitch contour is widened around its own median and raised a little (Rubber
# Band's formant-preserving pitch map, so the timbre stays), and the phrases are joined with short
# pauses. A single word is slowed until it has at least MIN_WORD_VOICING_S of voicing, so it is
# never clipped. Loudness is set by EBU R128 (ffmpeg) with a peak ceiling.

PHRASE_RATE = 0.7          # HTS speaking rate of an instruction's phrases (1 = the voice's own)
WORD_RATE = 0.75           # HTS speaking rate of a single word or short label
MAX_VOWEL_STRETCH = 2.5    # how far a word's voiced sounds may be drawn out
MIN_WORD_VOICING_S = 0.6   # a little above what a child needs (0.5 s), so encoding never takes it below
PHRASE_PAUSE_S = 0.35
PITCH_WIDEN = 1.8          # pitch excursions from the phrase's median, scaled
PITCH_RAISE_ST = 0.0        # whole phrase raised by this many semitones (a higher voice costs clarity)
GREETING_RAISE_ST = 1.0    # the greeting at the start of an instruction, raised a little
TARGET_LUFS = -19.0
VOICE_PEAK_DB = -2.0


def synthesise(text, rate, wav, work):
    txt = os.path.join(work, "say.txt")
    with open(txt, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    raw = os.path.join(work, "raw.wav")
    run(["text2wave", "-eval", VOICE, "-eval",
         f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {rate}))))', "-o", raw, txt])
    full = os.path.join(work, "full.wav")
    run(["sox", "-R", raw, "-r", "44100", "-c", "1", "-b", "32", "-e", "floating-point", full])
    # Drop the leading and trailing silence, but keep a little before the first sound and after the
    # last: a word's first burst ("p", "b", "d") or final "s" is quiet and must not be cut.
    import numpy as np
    x = read_samples(full)
    hop = 220
    env = np.sqrt(np.convolve(x ** 2, np.ones(hop) / hop, "same"))
    loud = np.nonzero(env > env.max() * 10 ** (-45 / 20))[0]
    first = max(0, loud[0] - int(0.06 * 44100))
    last = min(len(x), loud[-1] + int(0.08 * 44100))
    run(["sox", "-R", full, wav, "trim", f"{first}s", f"{last - first}s"])


def read_samples(wav):
    import numpy as np
    out = run(["sox", "-R", wav, "-t", "f32", "-r", "44100", "-c", "1", "-"], text=False).stdout
    return np.frombuffer(out, dtype="<f4").astype(np.float64)


def voice_pitch(x, rate=44100):
    """Per 10 ms hop: (sample position, F0 Hz or 0 when unvoiced), by normalised autocorrelation."""
    import numpy as np
    hop, size = rate // 100, int(rate * 0.03)
    lo, hi = rate // 450, rate // 80
    n = max(0, 1 + (len(x) - size) // hop)
    if n == 0:
        return np.zeros(0), np.zeros(0)
    idx = np.arange(size)[None, :] + hop * np.arange(n)[:, None]
    f = x[idx] - x[idx].mean(axis=1, keepdims=True)
    energy = np.sqrt((f ** 2).mean(axis=1))
    spec = np.fft.rfft(f * np.hanning(size), 2 * size)
    ac = np.fft.irfft(np.abs(spec) ** 2)[:, lo:hi] / (np.fft.irfft(np.abs(spec) ** 2)[:, :1] + 1e-12)
    peak = ac.max(axis=1)
    lag = (ac >= 0.9 * peak[:, None]).argmax(axis=1) + lo   # the shortest lag near the best: no octave drops
    voiced = (peak > 0.5) & (energy > 0.05 * np.percentile(energy, 95))
    f0 = np.where(voiced, rate / lag, 0.0)
    smooth = f0.copy()
    for i in np.nonzero(f0)[0]:
        near = f0[max(0, i - 2):i + 3]
        smooth[i] = np.median(near[near > 0])
    return hop * np.arange(n) + size // 2, smooth


def voicing_seconds(wav):
    import numpy as np
    return float(np.count_nonzero(voice_pitch(read_samples(wav))[1])) / 100.0


def lengthen_voicing(src, dst, factor, work):
    """Stretches the voiced stretches of src by factor (unvoiced ones stay), formant- and pitch-true."""
    import numpy as np
    x = read_samples(src)
    pos, f0 = voice_pitch(x)
    hop = 441
    # key frames at every change between voiced and unvoiced; each hop lasts factor times as long if voiced
    keys, out = [(0, 0.0)], 0.0
    for k in range(len(f0)):
        out += hop * (factor if f0[k] > 0 else 1.0)
        if k + 1 == len(f0) or (f0[k] > 0) != (f0[k + 1] > 0):
            keys.append(((k + 1) * hop, out))
    tail = len(x) - keys[-1][0]
    total = out + max(0, tail)
    time_map = os.path.join(work, "time.map")
    with open(time_map, "w") as f:
        for i, o in keys[1:]:
            if i < len(x):
                f.write(f"{int(i)} {int(round(o))}\n")
    run(["rubberband", "-q", "-3", "-F", "-t", f"{total / len(x):.5f}", "--timemap", time_map, src, dst])


def melodic(src, dst, raise_st, work):
    """Widen the pitch contour around its median and raise it, keeping the formants."""
    import numpy as np
    pos, f0 = voice_pitch(read_samples(src))
    voiced = f0 > 0
    if np.count_nonzero(voiced) < 5:
        run(["rubberband", "-q", "-3", "-F", "-p", f"{raise_st:.2f}", src, dst])
        return
    st = 12 * np.log2(np.where(voiced, f0, 1.0))
    centre = np.median(st[voiced])
    # unvoiced hops take the nearest voiced value, so the map has no jumps at consonants
    filled = np.interp(pos, pos[voiced], st[voiced])
    kernel = np.ones(5) / 5
    shift = (PITCH_WIDEN - 1) * (np.convolve(np.pad(filled, 2, mode="edge"), kernel, "valid") - centre)
    pitch_map = os.path.join(work, "pitch.map")
    with open(pitch_map, "w") as f:
        for p, s in zip(pos, shift):
            f.write(f"{int(p)} {s:.3f}\n")
    run(["rubberband", "-q", "-3", "-F", "-p", f"{raise_st:.2f}", "--pitchmap", pitch_map, src, dst])


def loudness(wav):
    """(integrated loudness LUFS, sample peak dBFS), from ffmpeg's EBU R128 meter."""
    out = run(["ffmpeg", "-hide_banner", "-nostats", "-i", wav, "-af", "apad=pad_dur=1,ebur128=peak=sample",
               "-f", "null", "-"]).stderr
    summary = out[out.rfind("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    return lufs, peak


def phrases(text):
    return [p.strip() for p in re.findall(r"[^,.!?;]+[,.!?;]*", text) if p.strip()]


def speak(text, target, work):
    parts = phrases(text)
    single = len(parts) == 1 and len(text.split()) <= 3
    pieces = []
    for i, part in enumerate(parts):
        plain = os.path.join(work, f"plain{i}.wav")
        if single:
            # a short word at a slow rate; when it still has too little voicing, its voiced sounds (the
            # vowels, as a parent draws out "fruuuit") are lengthened and its consonants kept as they are
            synthesise(part, WORD_RATE, plain, work)
            voiced = voicing_seconds(plain)
            if voiced < MIN_WORD_VOICING_S:
                drawn = os.path.join(work, f"drawn{i}.wav")
                lengthen_voicing(plain, drawn, min(MAX_VOWEL_STRETCH, MIN_WORD_VOICING_S / max(voiced, 0.05)), work)
                plain = drawn
        else:
            synthesise(part, PHRASE_RATE, plain, work)
        sung = os.path.join(work, f"sung{i}.wav")
        greeting = not single and i == 0 and len(parts) > 1
        melodic(plain, sung, PITCH_RAISE_ST + (GREETING_RAISE_ST if greeting else 0.0), work)
        piece = os.path.join(work, f"piece{i}.wav")
        # a soft onset and release on each phrase, a pause after every phrase but the last
        run(["sox", "-R", sung, piece, "fade", "t", "0.005", "-0", "0.04",
             "pad", "0", f"{PHRASE_PAUSE_S if i < len(parts) - 1 else 0}"])
        pieces.append(piece)
    joined = os.path.join(work, "joined.wav")
    run(["sox", "-R", *pieces, joined, "pad", "0.05", "0.15"])
    lufs, _ = loudness(joined)
    final = os.path.join(work, "final.wav")
    # to the target loudness; the rare peak above the ceiling is caught by a fast look-ahead limiter
    ceiling = 10 ** (VOICE_PEAK_DB / 20)
    run(["ffmpeg", "-hide_banner", "-nostats", "-y", "-i", joined, "-af",
         f"volume={TARGET_LUFS - lufs:.2f}dB,alimiter=limit={ceiling:.4f}:attack=2:release=40:level=0",
         "-ar", "44100", "-c:a", "pcm_s16le", final])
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
