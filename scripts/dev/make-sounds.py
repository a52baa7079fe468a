#!/usr/bin/env python3
"""Writes the program's short sounds (16-bit mono PCM WAV) into resources/files."""
import math, os, struct, wave

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "files")
RATE = 22050

# name: list of (frequency Hz, milliseconds); 0 Hz is silence.
SOUNDS = {
    "Bip.wav": [(1320, 70)],
    "Bop.wav": [(440, 90)],
    "Tic.wav": [(2600, 12)],
    "Msg.wav": [(880, 80), (0, 30), (1175, 110)],
    "Whit.wav": [(1800, 40), (2400, 40)],
    "Zoum.wav": [(300, 60), (600, 60), (900, 60)],
}

def tone(freq, ms):
    n = RATE * ms // 1000
    fade = max(1, min(n // 4, RATE // 200))
    for i in range(n):
        env = min(1.0, i / fade, (n - i) / fade)
        yield 0 if freq == 0 else int(12000 * env * math.sin(2 * math.pi * freq * i / RATE))

for name, parts in SOUNDS.items():
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for f, ms in parts for s in tone(f, ms)))
