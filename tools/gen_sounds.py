#!/usr/bin/env python3
"""Generates every sound of the game into assets/sounds/ (mono 16-bit WAV).

Standard library only and seeded, so the same run gives the same files:

    python3 tools/gen_sounds.py [output_dir]

The engine is a four-stroke motocross single: each firing is a pressure pulse rung through the
exhaust's resonances, with a burst of combustion noise and intake roar on the intake stroke.
Loops are made seamless by driving the filters with an excitation that repeats exactly once per
loop and keeping only the last of three passes, when the filters have settled into that period.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi


# ---- building blocks -----------------------------------------------------------------------

class Resonator:
    """Two-pole band-pass at `freq` Hz with bandwidth `bw` Hz, unit gain at the peak."""

    def __init__(self, freq, bw, rate=RATE):
        r = math.exp(-math.pi * bw / rate)
        self.a1 = 2 * r * math.cos(TAU * freq / rate)
        self.a2 = -r * r
        self.g = (1 - r * r) * 0.5
        self.y1 = self.y2 = 0.0
        self.x2 = 0.0
        self.x1 = 0.0

    def step(self, x):
        y = self.g * (x - self.x2) + self.a1 * self.y1 + self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


class OnePole:
    """One-pole low-pass at `freq` Hz."""

    def __init__(self, freq, rate=RATE):
        self.k = 1 - math.exp(-TAU * freq / rate)
        self.y = 0.0

    def step(self, x):
        self.y += self.k * (x - self.y)
        return self.y


def periodic_filter(excitation, make_filters, passes=3):
    """Runs the filters over the periodic excitation `passes` times and keeps the last period,
    so the output joins its own start without a seam."""
    filters = make_filters()
    n = len(excitation)
    out = [0.0] * n
    for p in range(passes):
        last = p == passes - 1
        for i, x in enumerate(excitation):
            y = 0.0
            for f, w in filters:
                y += w * f.step(x)
            if last:
                out[i] = y
    return out


def one_pass(signal, make_filters):
    filters = make_filters()
    return [sum(w * f.step(x) for f, w in filters) for x in signal]


def normalize(samples, peak=0.85):
    m = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / m for s in samples]


def soft_clip(samples, drive):
    t = math.tanh(drive)
    return [math.tanh(s * drive) / t for s in samples]


def fade(samples, fade_in, fade_out):
    n = len(samples)
    out = list(samples)
    a = int(fade_in * RATE)
    b = int(fade_out * RATE)
    for i in range(min(a, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(b, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return out


def write_wav(path, samples, rate=RATE):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767)))
                               for s in samples))


# ---- the engine ----------------------------------------------------------------------------

def exhaust_filters(brightness):
    """Header pipe and silencer resonances of a 450 single; brighter engines ring higher."""
    return lambda: [
        (Resonator(85, 45), 1.0),
        (Resonator(210, 90), 0.9),
        (Resonator(480, 160), 0.55 + 0.35 * brightness),
        (Resonator(1150, 380), 0.25 + 0.45 * brightness),
        (Resonator(2600, 900), 0.08 + 0.3 * brightness),
    ]


def intake_filters():
    return lambda: [(Resonator(900, 500), 0.7), (Resonator(1900, 900), 0.5)]


def firing_times(length, cycles, jitter, rng):
    base = length / cycles
    # Half a cycle in, so the loop point falls between two firings.
    return [(k + 0.5 + rng.uniform(-jitter, jitter)) * base for k in range(cycles)], base


def add_pulse(buf, at, width, amp):
    """A raised-cosine pressure pulse starting at sample `at`, wrapped into the loop."""
    n = len(buf)
    w = max(2, int(width))
    start = int(math.floor(at))
    for j in range(w):
        buf[(start + j) % n] += amp * (0.5 - 0.5 * math.cos(TAU * j / w))


def engine_loop(firing_hz, cycles, brightness, noise, lumpiness, intake, drive, seed):
    rng = random.Random(seed)
    length = int(round(cycles * RATE / firing_hz))
    times, period = firing_times(length, cycles, 0.025 + 0.05 * lumpiness, rng)
    pulse = [0.0] * length
    burst = [0.0] * length
    for t in times:
        amp = 1 + rng.uniform(-0.2, 0.2) * (1 + 2 * lumpiness)
        add_pulse(pulse, t, 0.0012 * RATE, amp)
        # Combustion noise right after the firing, decaying within a few milliseconds.
        decay = 0.004 * RATE
        for j in range(int(decay * 4)):
            burst[(int(t) + j) % length] += amp * math.exp(-j / decay) * rng.uniform(-1, 1)
    exhaust = periodic_filter([p + noise * b for p, b in zip(pulse, burst)], exhaust_filters(brightness))
    # Intake roar: noise through the airbox, opening on the intake stroke of each cycle.
    hiss = [rng.uniform(-1, 1) for _ in range(length)]
    roar = periodic_filter(hiss, intake_filters())
    out = []
    for i in range(length):
        phase = (i % period) / period
        gate = 0.25 + 0.75 * max(0.0, math.sin(TAU * (phase - 0.55))) ** 2
        out.append(exhaust[i] + intake * roar[i] * gate)
    out = normalize(out, 1.0)
    return normalize(soft_clip(out, drive), 0.8)


def rev_burst(seed):
    """The blip as the bike leaves a lip: the revs shoot up with the wheel unloaded, then drop."""
    rng = random.Random(seed)
    duration = 1.1
    n = int(duration * RATE)

    def firing(t):
        if t < 0.18:
            return 48 + (118 - 48) * math.sin(0.5 * math.pi * t / 0.18)
        return 62 + (118 - 62) * math.exp(-(t - 0.18) / 0.28)

    pulse = [0.0] * n
    burst = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += firing(t) / RATE
        if phase >= 1:
            phase -= 1
            amp = 1 + rng.uniform(-0.15, 0.15)
            for j in range(int(0.0012 * RATE)):
                if i + j < n:
                    pulse[i + j] += amp * (0.5 - 0.5 * math.cos(TAU * j / (0.0012 * RATE)))
            for j in range(int(0.016 * RATE)):
                if i + j < n:
                    burst[i + j] += amp * math.exp(-j / (0.004 * RATE)) * rng.uniform(-1, 1)
    exhaust = one_pass([p + 0.5 * b for p, b in zip(pulse, burst)], exhaust_filters(0.8))
    roar = one_pass([rng.uniform(-1, 1) for _ in range(n)], intake_filters())
    env = [min(1.0, i / (0.02 * RATE)) * (1.0 if i / RATE < 0.5 else math.exp(-(i / RATE - 0.5) / 0.22))
           for i in range(n)]
    out = [(e + 0.35 * r * min(1.0, firing(i / RATE) / 100)) * v for i, (e, r, v) in enumerate(zip(exhaust, roar, env))]
    return fade(normalize(soft_clip(normalize(out, 1.0), 1.8), 0.8), 0.003, 0.05)


# ---- crash, dirt and surroundings ----------------------------------------------------------

def thud(n, at, freq, amp, rng, buf, ring=0.0):
    """A body hitting dirt: a falling low tone, a crunch of noise and, for plastic, a short ring."""
    length = int(0.35 * RATE)
    lp = OnePole(1400)
    for j in range(length):
        i = at + j
        if i >= n:
            break
        t = j / RATE
        f = freq * (0.5 + 0.5 * math.exp(-t / 0.05))
        tone = math.sin(TAU * f * t) * math.exp(-t / 0.08)
        crunch = lp.step(rng.uniform(-1, 1)) * math.exp(-t / 0.03) * 2.5
        clank = ring * math.sin(TAU * 1730 * t) * math.sin(TAU * 2390 * t) * math.exp(-t / 0.06)
        buf[i] += amp * (tone + crunch + clank)


def hit_sound(seed):
    rng = random.Random(seed)
    n = int(0.6 * RATE)
    buf = [0.0] * n
    thud(n, 0, 95, 1.0, rng, buf, ring=0.35)
    thud(n, int(0.045 * RATE), 70, 0.45, rng, buf, ring=0.15)
    return fade(normalize(soft_clip(normalize(buf, 1.0), 1.5)), 0.001, 0.08)


def fall_sound(seed):
    """Rider and bike tumbling: several impacts over a scrape of dirt and plastic."""
    rng = random.Random(seed)
    n = int(1.8 * RATE)
    buf = [0.0] * n
    at = 0.0
    amp = 1.0
    while at < 1.3:
        thud(n, int(at * RATE), rng.uniform(60, 110), amp, rng, buf, ring=rng.uniform(0.1, 0.5))
        at += rng.uniform(0.12, 0.3)
        amp *= rng.uniform(0.6, 0.85)
    scrape = one_pass([rng.uniform(-1, 1) for _ in range(n)],
                      lambda: [(Resonator(1300, 1200), 1.0), (Resonator(3200, 1800), 0.5)])
    for i in range(n):
        t = i / RATE
        buf[i] += 0.5 * scrape[i] * math.exp(-t / 0.6) * (0.6 + 0.4 * math.sin(TAU * 7 * t + math.sin(TAU * 2.3 * t)))
    return fade(normalize(soft_clip(normalize(buf, 1.0), 1.4)), 0.001, 0.3)


def periodic_noise_bed(seconds, filters, mods, seed):
    """A seamless bed of filtered noise; `mods` are (cycles per loop, depth, phase) tremolos."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    noise = periodic_filter([rng.uniform(-1, 1) for _ in range(n)], filters)
    out = []
    for i, v in enumerate(noise):
        g = 1.0
        for cycles, depth, ph in mods:
            g *= 1 - depth * (0.5 + 0.5 * math.sin(TAU * cycles * i / n + ph))
        out.append(v * g)
    return out


def skid_loop(seed):
    """Knobbies scrubbing across dirt: rough band-passed noise broken into grains of roost."""
    rng = random.Random(seed)
    n = int(0.8 * RATE)
    grains = [0.0] * n
    for _ in range(90):
        at = rng.randrange(n)
        length = rng.randint(int(0.004 * RATE), int(0.02 * RATE))
        amp = rng.uniform(0.3, 1.0)
        for j in range(length):
            grains[(at + j) % n] += amp * math.sin(math.pi * j / length)
    base = [rng.uniform(-1, 1) for _ in range(n)]
    excitation = [b * (0.35 + g) for b, g in zip(base, grains)]
    out = periodic_filter(excitation, lambda: [(Resonator(700, 600), 0.8), (Resonator(1800, 1500), 1.0),
                                               (Resonator(4200, 2500), 0.45)])
    return normalize(soft_clip(normalize(out, 1.0), 1.3), 0.75)


def crowd_loop(seed):
    """The stands: many voices (vowel-like bands) swelling and falling, cheers rolling through."""
    rng = random.Random(seed)
    seconds = 3.0
    n = int(seconds * RATE)
    total = [0.0] * n
    for v in range(10):
        f1 = rng.uniform(350, 800)
        f2 = rng.uniform(1000, 2400)
        bed = periodic_noise_bed(seconds, lambda f1=f1, f2=f2: [(Resonator(f1, 160), 1.0), (Resonator(f2, 300), 0.6)],
                                 [(rng.randint(1, 4), 0.7, rng.uniform(0, TAU)),
                                  (rng.randint(5, 11), 0.35, rng.uniform(0, TAU))], rng.randrange(1 << 30))
        for i in range(n):
            total[i] += bed[i]
    murmur = periodic_noise_bed(seconds, lambda: [(Resonator(500, 700), 1.0)], [(2, 0.3, 0.0)], seed + 1)
    for i in range(n):
        total[i] += 0.6 * murmur[i]
    return normalize(total, 0.7)


def wind_loop(seed):
    seconds = 3.0
    out = periodic_noise_bed(seconds, lambda: [(Resonator(180, 220), 1.0), (Resonator(520, 420), 0.45)],
                             [(1, 0.55, 0.0), (3, 0.3, 1.3), (7, 0.15, 2.1)], seed)
    return normalize(out, 0.6)


# ---- interface and race signals ------------------------------------------------------------

def click_sound():
    n = int(0.035 * RATE)
    rng = random.Random(7)
    out = []
    for i in range(n):
        t = i / RATE
        out.append((math.sin(TAU * 2200 * t) * 0.6 + rng.uniform(-1, 1) * 0.4) * math.exp(-t / 0.006))
    return fade(normalize(out, 0.7), 0.0005, 0.005)


def beep(freq, seconds):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        # A start-light buzzer: square-ish, softened by its odd harmonics only up to the 7th.
        s = sum(math.sin(TAU * freq * k * t) / k for k in (1, 3, 5, 7))
        out.append(s)
    return fade(normalize(out, 0.7), 0.004, 0.02)


def horn(freqs, seconds, blasts):
    n = int(seconds * RATE)
    out = [0.0] * n
    lp = OnePole(2500)
    for i in range(n):
        t = i / RATE
        vib = 1 + 0.004 * math.sin(TAU * 5.5 * t)
        s = 0.0
        for f in freqs:
            # Sawtooth of an air horn, built from its first harmonics.
            s += sum(math.sin(TAU * f * vib * k * t) / k for k in range(1, 9))
        gate = 1.0
        if blasts > 1:
            slot = t * blasts / seconds
            within = slot - math.floor(slot)
            gate = 1.0 if within < 0.72 else 0.0
        out[i] = lp.step(s * gate)
    # Short fades on every blast edge, so the gates never click.
    smooth = OnePole(120)
    env = [smooth.step(1.0 if v != 0 else 0.0) for v in out]
    return fade(normalize([v * e for v, e in zip(out, env)], 0.75), 0.01, 0.06)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    sounds = {
        # Idle: a lumpy thump at about 1100 rpm (a firing every second turn).
        "engine_idle": engine_loop(18, 18, brightness=0.1, noise=0.25, lumpiness=1.0, intake=0.15, drive=1.3, seed=11),
        # Riding and flat out: the same firing rate (the game pitches both alike), the top clip
        # brighter, rougher and with more intake roar.
        "engine_ride": engine_loop(52, 52, brightness=0.45, noise=0.4, lumpiness=0.3, intake=0.35, drive=1.8, seed=12),
        "engine_max": engine_loop(52, 52, brightness=0.9, noise=0.7, lumpiness=0.2, intake=0.6, drive=2.6, seed=13),
        "engine_rev": rev_burst(14),
        "hit": hit_sound(21),
        "fall": fall_sound(22),
        "skid": skid_loop(31),
        "crowd": crowd_loop(41),
        "wind": wind_loop(42),
        "click": click_sound(),
        "beep": beep(880, 0.22),
        "beep_go": beep(1320, 0.6),
        "horn_start": horn([233, 294], 1.3, 1),
        "horn_finish": horn([262, 330, 392], 1.6, 3),
    }
    for name, samples in sounds.items():
        write_wav(os.path.join(out_dir, name + ".wav"), samples)
        print(f"{name}.wav: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
