#!/usr/bin/env python3
"""Makes the program's alert clips: 16-bit mono PCM at 22050 Hz.

Run from any folder; the clips are written beside this script. The output is
deterministic, so running it again reproduces the committed files byte for byte.

  SOUND_RESULT      a short tick (30 ms) while readings are recorded
  SOUND_RING        a trill (0.6 s) for a lost connection or a map limit
  SOUND_RING_2S     the same trill in pulses for two seconds (map border at Pause)
  SOUND_GPSWARNING  two falling tones (0.5 s) when a fix fails the GPS mask

The quality checks' clips, one per cause, each unlike the others and the
mask warning, so the operator knows the cause without looking:

  SOUND_QC_FAST     three quick rising beeps (0.36 s): walking too fast
  SOUND_QC_HOLE     two low knocks (0.4 s): a hole in the coverage
  SOUND_QC_GPS      a tone sliding down and wavering (0.5 s): GPS below the mask
  SOUND_QC_BATT     three slow falling notes (0.6 s): battery low

Every clip starts and ends with a short fade so the speaker does not click,
and is followed by 300 ms of silence: some sound outputs stop a clip as soon as
its last bytes are handed over, dropping what is still buffered, and the
silent tail is what they drop. The player counts a clip as playing only up to
its last audible sample.
"""

import math
import os
import struct
import wave

RATE = 22050
PEAK = 0.55  # of full scale: loud enough outdoors, with headroom for the mixer
TAIL_SILENCE = 0.300  # seconds


def envelope(i, n, fade):
    """Linear fade in and out over `fade` samples."""
    if fade <= 0:
        return 1.0
    return min(1.0, i / fade, (n - 1 - i) / fade)


def tick():
    n = int(0.030 * RATE)
    fade = int(0.003 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        decay = math.exp(-t / 0.010)
        s = math.sin(2 * math.pi * 2000 * t) * 0.8 + math.sin(2 * math.pi * 4000 * t) * 0.2
        out.append(s * decay * envelope(i, n, fade))
    return out


def trill(seconds, pulse_on=None, pulse_off=None):
    """Two tones alternating every 25 ms, like a bell striker; optional pulses."""
    n = int(seconds * RATE)
    fade = int(0.010 * RATE)
    swap = 0.025
    low, high = 1200.0, 1500.0
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        # Crossfade between the tones (raised cosine) instead of jumping, and keep
        # the phase continuous, so the alternation itself makes no clicks.
        mix = 0.5 - 0.5 * math.cos(2 * math.pi * t / (2 * swap))
        freq = low + (high - low) * mix
        phase += 2 * math.pi * freq / RATE
        gain = envelope(i, n, fade)
        if pulse_on is not None:
            period = pulse_on + pulse_off
            pos = t % period
            if pos >= pulse_on:
                gain = 0.0
            else:
                k = int(pos * RATE)
                gain *= envelope(k, int(pulse_on * RATE), fade)
        out.append(math.sin(phase) * gain)
    return out


def warning():
    n_part = int(0.25 * RATE)
    fade = int(0.008 * RATE)
    out = []
    for freq in (880.0, 660.0):
        for i in range(n_part):
            t = i / RATE
            s = math.sin(2 * math.pi * freq * t) * 0.85 + math.sin(2 * math.pi * 3 * freq * t) * 0.15
            out.append(s * envelope(i, n_part, fade))
    return out


def tone(freq, seconds, fade=0.006, overtone=0.15):
    """A plain tone with a little third harmonic, faded at both ends."""
    n = int(seconds * RATE)
    f = int(fade * RATE)
    return [
        (math.sin(2 * math.pi * freq * i / RATE) * (1 - overtone)
         + math.sin(2 * math.pi * 3 * freq * i / RATE) * overtone) * envelope(i, n, f)
        for i in range(n)
    ]


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def qc_fast():
    out = []
    for k, freq in enumerate((1100.0, 1400.0, 1750.0)):
        out += tone(freq, 0.080)
        if k < 2:
            out += silence(0.060)
    return out


def qc_hole():
    # A knock: a low tone that dies away quickly.
    def knock():
        n = int(0.150 * RATE)
        fade = int(0.004 * RATE)
        return [
            math.sin(2 * math.pi * 330.0 * i / RATE) * math.exp(-i / RATE / 0.060) * envelope(i, n, fade)
            for i in range(n)
        ]
    return knock() + silence(0.100) + knock()


def qc_gps():
    n = int(0.5 * RATE)
    fade = int(0.010 * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        # From 1300 Hz down to 700 Hz, wavering by 8 % at 12 Hz.
        freq = (1300.0 - 1200.0 * t) * (1.0 + 0.08 * math.sin(2 * math.pi * 12.0 * t))
        phase += 2 * math.pi * freq / RATE
        out.append(math.sin(phase) * envelope(i, n, fade))
    return out


def qc_batt():
    out = []
    for k, freq in enumerate((784.0, 659.0, 523.0)):
        out += tone(freq, 0.160, fade=0.012)
        if k < 2:
            out += silence(0.060)
    return out


def write(path, samples):
    samples = samples + [0.0] * int(TAIL_SILENCE * RATE)
    frames = b"".join(
        struct.pack("<h", max(-32767, min(32767, int(round(s * PEAK * 32767))))) for s in samples
    )
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    clips = {
        "SOUND_RESULT": tick(),
        "SOUND_RING": trill(0.6),
        "SOUND_RING_2S": trill(2.0, pulse_on=0.44, pulse_off=0.08),  # four pulses
        "SOUND_GPSWARNING": warning(),
        "SOUND_QC_FAST": qc_fast(),
        "SOUND_QC_HOLE": qc_hole(),
        "SOUND_QC_GPS": qc_gps(),
        "SOUND_QC_BATT": qc_batt(),
    }
    for name, samples in clips.items():
        write(os.path.join(here, name + ".wav"), samples)
        print(f"{name}.wav: {len(samples) / RATE * 1000:.0f} ms audible")


if __name__ == "__main__":
    main()
