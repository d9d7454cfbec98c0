#!/usr/bin/python3
"""Checks the spoken files of the asset pack the way a listener would, and prints the figures.

Usage:
  voice_check.py --manifest assets/manifest.txt --assets BUILD/assets [--duck-curve BUILD/.../duck_curve]
                 [--work DIR] [--report-only]

For every `speak` entry of the manifest (the instructions and the words the play scene says):
- speaking rate of the instructions (words a minute over the sounding part of the file), their pitch
  spread (semitones between the 10th and 90th percentile of the voiced pitch), the voicing time of
  every word the play scene says after a drop, loudness (EBU R128 integrated, ffmpeg) and peak level;
- a speech recogniser (pocketsphinx, US English model): the open-vocabulary word error rate of the
  clean files; which of the pack's spoken texts it picks for each clean file; and the same with the
  music track mixed in at its in-game level, lowered by the game's own ducking curve (printed by the
  duck_curve tool, which runs the engine's ducking frame by frame).
Exits non-zero when a figure misses its limit (unless --report-only).
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "generator"))
import manifest  # noqa: E402

RATE = 16000
MODEL = "/usr/share/pocketsphinx/model/en-us"
MUSIC = "gameBgm.mp3"

# Limits a child's voice prompt must meet.
MAX_WORDS_PER_MINUTE = 140
MIN_PITCH_SPREAD_ST = 6.0    # median over the instructions; speech to adults from this voice spreads about 4.5
MIN_WORD_VOICING_S = 0.5
MAX_OPEN_WER = 0.25
MIN_PICKED_WITH_MUSIC = 38
LOUDNESS_LUFS = (-21.0, -17.0)
MAX_PEAK_DBFS = -1.0


def run(cmd, **kw):
    done = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd[:3])}... failed: {done.stderr.strip()[-400:]}")
    return done


def decode(mp3, wav):
    run(["sox", "-R", mp3, "-r", str(RATE), "-c", "1", "-b", "16", wav])


def read_wav(path):
    with wave.open(path, "rb") as w:
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768.0


def write_wav(path, x):
    pcm = (np.clip(x, -1.0, 32767 / 32768) * 32768).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def words_of(text):
    return re.sub(r"[^a-z' ]", " ", text.lower()).split()


# --- acoustic figures --------------------------------------------------------------------

FRAME = 400      # 25 ms
HOP = 160        # 10 ms


def frames(x):
    n = max(0, 1 + (len(x) - FRAME) // HOP)
    idx = np.arange(FRAME)[None, :] + HOP * np.arange(n)[:, None]
    return x[idx] if n else np.zeros((0, FRAME))


def pitch_track(x):
    """Per 10 ms frame: F0 in Hz, or 0 where unvoiced (normalised autocorrelation, 70-500 Hz)."""
    f = frames(x)
    f = f - f.mean(axis=1, keepdims=True)
    energy = np.sqrt((f ** 2).mean(axis=1))
    loud = energy > max(1e-4, 0.06 * np.percentile(energy, 95))
    lo, hi = RATE // 500, RATE // 70
    win = np.hanning(FRAME)
    spec = np.fft.rfft(f * win, 2 * FRAME)
    ac = np.fft.irfft(np.abs(spec) ** 2)[:, :FRAME]
    norm = ac[:, :1] + 1e-12
    r = ac[:, lo:hi] / norm
    # window correction so long lags are not penalised
    wac = np.correlate(win, win, "full")[FRAME - 1:FRAME - 1 + FRAME]
    r = r / (wac[lo:hi] / wac[0])
    peak = r.max(axis=1)
    # the shortest lag that comes close to the best one: a period's multiples correlate almost as well
    best = (r >= 0.9 * peak[:, None]).argmax(axis=1)
    f0 = np.where(loud & (peak > 0.45), RATE / (best + lo), 0.0)
    # a 5-frame median over voiced frames removes single-frame octave slips
    out = f0.copy()
    for i in np.nonzero(f0)[0]:
        near = f0[max(0, i - 2):i + 3]
        out[i] = np.median(near[near > 0])
    return out


def sounding_span(x):
    """Seconds from the first to the last 10 ms frame above -40 dB of the file's loudest frames."""
    e = np.sqrt((frames(x) ** 2).mean(axis=1))
    on = np.nonzero(e > np.percentile(e, 98) * 0.01)[0]
    return 0.0 if len(on) == 0 else (on[-1] - on[0] + 1) * HOP / RATE


def loudness(mp3):
    out = run(["ffmpeg", "-hide_banner", "-nostats", "-i", mp3, "-af", "apad=pad_dur=1,ebur128=peak=sample", "-f", "null", "-"]).stderr
    summary = out[out.rfind("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    return lufs, peak


# --- recogniser --------------------------------------------------------------------------

def recognise(wavs, work, tag, grammar=None):
    """Hypotheses (lists of words) for each wav, by one pocketsphinx_batch run."""
    ctl = os.path.join(work, f"{tag}.ctl")
    with open(ctl, "w") as f:
        for w in wavs:
            f.write(os.path.splitext(os.path.relpath(w, work))[0] + "\n")
    hyp = os.path.join(work, f"{tag}.hyp")
    cmd = ["pocketsphinx_batch", "-hmm", os.path.join(MODEL, "en-us"), "-dict", os.path.join(MODEL, "cmudict-en-us.dict"),
           "-ctl", ctl, "-cepdir", work, "-cepext", ".wav", "-adcin", "yes", "-adchdr", "44",
           "-samprate", str(RATE), "-hyp", hyp, "-logfn", os.devnull]
    cmd += ["-jsgf", grammar] if grammar else ["-lm", os.path.join(MODEL, "en-us.lm.bin")]
    run(cmd)
    got = {}
    with open(hyp) as f:
        for line in f:
            m = re.match(r"(.*)\s+\((\S+)(\s+-?\d+)?\)\s*$", line)
            if m:
                got[m.group(2)] = [w for w in m.group(1).split() if not w.startswith("<") and not w.startswith("[")]
    return [got.get(os.path.splitext(os.path.relpath(w, work))[0], []) for w in wavs]


def edit_distance(a, b):
    d = list(range(len(b) + 1))
    for i, wa in enumerate(a, 1):
        prev, d[0] = d[0], i
        for j, wb in enumerate(b, 1):
            prev, d[j] = d[j], min(d[j] + 1, d[j - 1] + 1, prev + (wa != wb))
    return d[len(b)]


def write_grammar(path, texts):
    alts = " |\n  ".join(" ".join(t) for t in texts)
    with open(path, "w") as f:
        f.write("#JSGF V1.0;\ngrammar prompts;\npublic <prompt> =\n  " + alts + ";\n")


def duck_curve(tool, voice_s, lead_s, tail_s):
    """Music gain (linear) for each 1/60 s frame around one voice, from the engine's ducking."""
    if not tool:
        return None
    out = run([tool, f"{voice_s:.4f}", f"{lead_s:.4f}", f"{tail_s:.4f}"]).stdout
    return np.array([float(v) for v in out.split()])


def mix_with_music(voice, music, offset, curve, lead_s, tail_s):
    """The voice over the music as the game plays them: the voice starts lead_s into the music."""
    lead, tail = int(lead_s * RATE), int(tail_s * RATE)
    n = lead + len(voice) + tail
    start = offset % max(1, len(music) - n)
    m = music[start:start + n].copy()
    if curve is not None:
        frame_of = np.minimum((np.arange(n) * 60) // RATE, len(curve) - 1)
        m *= curve[frame_of]
    m[lead:lead + len(voice)] += voice
    return m


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--duck-curve", default="", help="the duck_curve tool; without it the music is not lowered")
    ap.add_argument("--work", default="")
    ap.add_argument("--report-only", action="store_true")
    args = ap.parse_args()

    spoken = [e for e in manifest.read(args.manifest) if e.recipe[0] == "speak"]
    work = args.work or tempfile.mkdtemp(prefix=f"voice-check-{os.getpid()}-")
    os.makedirs(os.path.join(work, "clean"), exist_ok=True)
    os.makedirs(os.path.join(work, "music"), exist_ok=True)
    failures = []

    texts = [words_of(e.recipe[1]) for e in spoken]
    clean = []
    for e in spoken:
        wav = os.path.join(work, "clean", os.path.splitext(e.name)[0] + ".wav")
        decode(os.path.join(args.assets, e.name), wav)
        clean.append(wav)

    # acoustic figures
    print("file                      words  secs  wpm   voiced  pitch(st)  LUFS   peak")
    wpms, spreads = [], []
    for e, wav, t in zip(spoken, clean, texts):
        x = read_wav(wav)
        f0 = pitch_track(x)
        voiced = np.count_nonzero(f0) * HOP / RATE
        st = 12 * np.log2(f0[f0 > 0] / 100.0)
        spread = float(np.percentile(st, 90) - np.percentile(st, 10)) if len(st) > 10 else 0.0
        span = sounding_span(x)
        lufs, peak = loudness(os.path.join(args.assets, e.name))
        wpm = len(t) / span * 60 if span else 0.0
        instruction = e.name.startswith("instruction_")
        if instruction:
            wpms.append(wpm)
            spreads.append(spread)
            if wpm > MAX_WORDS_PER_MINUTE:
                failures.append(f"{e.name}: {wpm:.0f} words a minute (at most {MAX_WORDS_PER_MINUTE})")
        elif voiced < MIN_WORD_VOICING_S:
            failures.append(f"{e.name}: {voiced:.2f} s of voicing (at least {MIN_WORD_VOICING_S})")
        if not LOUDNESS_LUFS[0] <= lufs <= LOUDNESS_LUFS[1]:
            failures.append(f"{e.name}: loudness {lufs:.1f} LUFS (want {LOUDNESS_LUFS[0]}..{LOUDNESS_LUFS[1]})")
        if peak >= MAX_PEAK_DBFS:
            failures.append(f"{e.name}: peak {peak:.1f} dBFS (below {MAX_PEAK_DBFS})")
        print(f"{e.name:25s} {len(t):5d} {len(x) / RATE:5.2f} {wpm if instruction else 0:4.0f} {voiced:7.2f}"
              f"  {spread:8.1f}  {lufs:6.1f} {peak:6.1f}")
    print(f"instructions: median {statistics.median(wpms):.0f} words a minute ({min(wpms):.0f}-{max(wpms):.0f}), "
          f"pitch spread median {statistics.median(spreads):.1f} semitones ({min(spreads):.1f}-{max(spreads):.1f})")
    if statistics.median(spreads) < MIN_PITCH_SPREAD_ST:
        failures.append(f"pitch spread median {statistics.median(spreads):.1f} semitones (at least {MIN_PITCH_SPREAD_ST})")
    words = [(e.name, np.count_nonzero(pitch_track(read_wav(w))) * HOP / RATE)
             for e, w in zip(spoken, clean) if not e.name.startswith("instruction_")]
    shortest = min(words, key=lambda s: s[1])
    print(f"words: shortest voicing {shortest[1]:.2f} s ({shortest[0]}), "
          f"median {statistics.median(v for _, v in words):.2f} s")

    # recogniser: open vocabulary on the clean files
    hyps = recognise(clean, work, "open")
    errors = sum(edit_distance(t, h) for t, h in zip(texts, hyps))
    total = sum(len(t) for t in texts)
    wer = errors / total
    print(f"open vocabulary, clean: {100 * wer:.1f} % word error rate ({errors} of {total} words)")
    for e, t, h in zip(spoken, texts, hyps):
        if h != t:
            print(f"  {e.name}: heard \"{' '.join(h)}\"")
    if wer > MAX_OPEN_WER:
        failures.append(f"open-vocabulary word error rate {100 * wer:.1f} % (at most {100 * MAX_OPEN_WER:.0f} %)")

    # recogniser: picking the right text among all of the pack's spoken texts
    grammar = os.path.join(work, "prompts.gram")
    write_grammar(grammar, texts)
    picked = recognise(clean, work, "pick", grammar)
    right = sum(h == t for t, h in zip(texts, picked))
    print(f"picked among {len(texts)} texts, clean: {right} of {len(texts)}")
    for e, t, h in zip(spoken, texts, picked):
        if h != t:
            print(f"  {e.name}: picked \"{' '.join(h)}\"")
    if right != len(texts):
        failures.append(f"clean files picked right: {right} of {len(texts)} (want all)")

    music_wav = os.path.join(work, "music.wav")
    decode(os.path.join(args.assets, MUSIC), music_wav)
    music = read_wav(music_wav)
    lead_s, tail_s = 0.5, 0.3
    mixed = []
    for i, (e, wav) in enumerate(zip(spoken, clean)):
        voice = read_wav(wav)
        curve = duck_curve(args.duck_curve, len(voice) / RATE, lead_s, tail_s)
        out = os.path.join(work, "music", os.path.basename(wav))
        write_wav(out, mix_with_music(voice, music, int(i * 1.37 * RATE), curve, lead_s, tail_s))
        mixed.append(out)
    picked = recognise(mixed, work, "music", grammar)
    right = sum(h == t for t, h in zip(texts, picked))
    how = "lowered by the game's ducking" if args.duck_curve else "not lowered"
    print(f"picked among {len(texts)} texts, with the music at its in-game level ({how}): {right} of {len(texts)}")
    for e, t, h in zip(spoken, texts, picked):
        if h != t:
            print(f"  {e.name}: picked \"{' '.join(h)}\"")
    if right < MIN_PICKED_WITH_MUSIC:
        failures.append(f"files picked right with the music: {right} of {len(texts)} (want {MIN_PICKED_WITH_MUSIC})")

    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    return 0 if args.report_only or not failures else 1


if __name__ == "__main__":
    sys.exit(main())
