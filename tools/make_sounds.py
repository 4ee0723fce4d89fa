#!/usr/bin/env python3
"""Writes the program's two camera sounds as WAVE files.

    python3 tools/make_sounds.py [output folder]      (default: src/resources)

Shutter.wav   - the shutter click that starts a capture: two blade strikes and a short ring.
Transport.wav - the film advance when the file is written: a motor whirr under ratchet clicks.

Both are PCM, mono, 22,050 Hz, 8 bits per sample, with a fixed number of sample bytes.
The noise comes from fixed seeds, so every run writes the same bytes.
"""

import math
import os
import random
import struct
import sys

RATE = 22050
SHUTTER_SAMPLES = 1732
TRANSPORT_SAMPLES = 12673


def normalised(samples, peak=0.9):
    """The samples scaled so that the loudest one reaches `peak`."""
    loudest = max(abs(s) for s in samples)
    return [s * peak / loudest for s in samples]


def wave_file(samples):
    """A RIFF WAVE file of 8-bit unsigned mono PCM from samples in -1.0 .. 1.0."""
    data = bytes(max(0, min(255, int(round(128 + 127 * s)))) for s in samples)
    pad = b"\0" if len(data) % 2 else b""  # RIFF chunks are word-aligned
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(data)) + data + pad)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def strike(t, at, rng, loudness, ring_hz, decay):
    """One blade strike: a burst of noise with a damped metallic ring, starting at time `at`."""
    if t < at:
        return 0.0
    d = t - at
    envelope = math.exp(-d / decay)
    noise = rng.uniform(-1.0, 1.0)
    ring = math.sin(2 * math.pi * ring_hz * d) * 0.6 + math.sin(2 * math.pi * ring_hz * 2.71 * d) * 0.25
    return loudness * envelope * (0.7 * noise + 0.5 * ring)


def shutter():
    rng = random.Random(1)
    out = []
    smooth = 0.0
    for n in range(SHUTTER_SAMPLES):
        t = n / RATE
        s = strike(t, 0.0005, rng, 1.0, 3100.0, 0.0045)   # blades open
        s += strike(t, 0.0400, rng, 0.8, 2600.0, 0.0060)  # blades close
        smooth = 0.55 * smooth + 0.45 * s                  # takes the hiss off the noise
        fade = min(1.0, (SHUTTER_SAMPLES - n) / 80.0)      # no step at the end
        out.append(smooth * fade)
    return normalised(out)


def transport():
    rng = random.Random(2)
    duration = TRANSPORT_SAMPLES / RATE
    out = []
    phase = 0.0
    hum = 0.0
    clicks = []
    # The ratchet speeds up as the motor comes up to speed, then runs evenly.
    at, gap = 0.015, 0.034
    while at < duration - 0.03:
        clicks.append(at)
        at += gap
        gap = max(0.021, gap * 0.93)
    for n in range(TRANSPORT_SAMPLES):
        t = n / RATE
        speed = min(1.0, t / 0.12) * min(1.0, (duration - t) / 0.08)
        phase += 2 * math.pi * (90.0 + 110.0 * speed) / RATE
        saw = (phase / math.pi) % 2.0 - 1.0
        hum = 0.8 * hum + 0.2 * (0.6 * saw + 0.4 * rng.uniform(-1.0, 1.0))
        s = 0.28 * speed * hum
        for c in clicks:
            if c <= t < c + 0.012:
                s += strike(t, c, rng, 0.55, 4200.0, 0.0022)
        fade = min(1.0, n / 60.0, (TRANSPORT_SAMPLES - n) / 120.0)
        out.append(s * fade)
    return normalised(out)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src", "resources")
    for name, samples in (("Shutter.wav", shutter()), ("Transport.wav", transport())):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(wave_file(samples))
        print(f"{os.path.normpath(path)}: {len(samples)} sample bytes")


if __name__ == "__main__":
    main()
