#!/usr/bin/env python3
"""Makes the shipped textures in data/bmbrush: tileable 24-bit BMP pictures for effect shapes and lettering.

Run from the repository root: python3 tools/make_textures.py
Every texture is 128 x 128 pixels and wraps seamlessly at its edges (all noise is periodic over the tile),
so it repeats without seams on screen and when printed enlarged at 300 dpi. The output is deterministic.
"""
import math
import os
import random
import struct

N = 128
OUT = os.path.join(os.path.dirname(__file__), "..", "data", "bmbrush")


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def write_bmp(name, pixels):
    """pixels[y][x] = (r, g, b), y from the top."""
    row = N * 3
    data = bytearray()
    for y in range(N - 1, -1, -1):
        for x in range(N):
            r, g, b = pixels[y][x]
            data += bytes((clamp(b), clamp(g), clamp(r)))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, N, N, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(header + info + data)


class Noise:
    """Periodic value noise: a lattice of `cells` x `cells` random values, wrapped, smoothly interpolated."""

    def __init__(self, seed, cells):
        rnd = random.Random(seed)
        self.cells = cells
        self.grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(self, x, y):
        c = self.cells
        fx, fy = x / N * c, y / N * c
        x0, y0 = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - x0, fy - y0
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        g = self.grid
        a = g[y0 % c][x0 % c] + (g[y0 % c][(x0 + 1) % c] - g[y0 % c][x0 % c]) * tx
        b = g[(y0 + 1) % c][x0 % c] + (g[(y0 + 1) % c][(x0 + 1) % c] - g[(y0 + 1) % c][x0 % c]) * tx
        return a + (b - a) * ty


def fractal(seed, octaves=4, base=4):
    layers = [Noise(seed + i, base << i) for i in range(octaves)]

    def f(x, y):
        total, weight, w = 0.0, 0.0, 1.0
        for layer in layers:
            total += layer.at(x, y) * w
            weight += w
            w *= 0.5
        return total / weight

    return f


def texture(fn):
    return [[fn(x, y) for x in range(N)] for y in range(N)]


def tau(v):
    return v * 2 * math.pi / N


# ---- designs (each a function of the pixel, periodic over the tile) -----------------------------------

def paper():
    n = fractal(11, 5, 8)
    return texture(lambda x, y: mix((236, 232, 222), (252, 250, 244), n(x, y)))


def linen():
    n = fractal(21, 3, 16)
    def f(x, y):
        weave = 0.5 + 0.25 * math.sin(tau(x) * 32) * math.sin(tau(y) * 2) + 0.25 * math.sin(tau(y) * 32)
        return mix((214, 204, 184), (240, 233, 218), 0.6 * weave + 0.4 * n(x, y))
    return texture(f)


def marble():
    n = fractal(31, 5, 4)
    def f(x, y):
        v = math.sin(tau(x) * 2 + tau(y) * 1 + 7.0 * n(x, y))
        vein = abs(v) ** 0.35
        return mix((120, 118, 128), (244, 242, 238), vein)
    return texture(f)


def wood_grain():
    n = fractal(41, 4, 4)
    def f(x, y):
        rings = math.sin(tau(x) * 6 + 5.0 * n(x, y) + 0.6 * math.sin(tau(y) * 1))
        t = 0.5 + 0.5 * rings
        return mix((120, 74, 38), (196, 142, 88), t ** 1.6)
    return texture(f)


def brushed_metal():
    streak = fractal(51, 4, 8)
    lines = Noise(52, 64)
    def f(x, y):
        s = streak(x, y) * 0.3 + lines.at(0, y) * 0.7
        return mix((150, 154, 160), (222, 226, 232), 0.35 + 0.65 * s)
    return texture(f)


def water():
    n = fractal(61, 4, 4)
    def f(x, y):
        ripple = math.sin(tau(x) * 3 + tau(y) * 2 + 6.0 * n(x, y)) * math.sin(tau(y) * 3 - 4.0 * n(y, x))
        return mix((24, 84, 150), (120, 190, 232), 0.5 + 0.5 * ripple)
    return texture(f)


def granite():
    n = fractal(71, 5, 16)
    rnd = random.Random(72)
    speck = [[rnd.random() for _ in range(N)] for _ in range(N)]
    def f(x, y):
        base = mix((92, 90, 96), (176, 172, 168), n(x, y))
        s = speck[y][x]
        if s > 0.93:
            return mix(base, (250, 248, 244), 0.7)
        if s < 0.06:
            return mix(base, (24, 22, 26), 0.7)
        return base
    return texture(f)


def canvas():
    n = fractal(81, 3, 16)
    def f(x, y):
        threads = 0.5 + 0.25 * math.cos(tau(x) * 42) + 0.25 * math.cos(tau(y) * 42)
        return mix((206, 196, 170), (236, 228, 206), 0.7 * threads + 0.3 * n(x, y))
    return texture(f)


def parchment():
    n = fractal(91, 5, 4)
    def f(x, y):
        return mix((214, 184, 128), (246, 230, 190), n(x, y) ** 0.8)
    return texture(f)


def sand():
    n = fractal(101, 3, 8)
    rnd = random.Random(102)
    grain = [[rnd.random() for _ in range(N)] for _ in range(N)]
    def f(x, y):
        dunes = 0.5 + 0.5 * math.sin(tau(x) * 2 + tau(y) * 4 + 3.0 * n(x, y))
        return mix((200, 168, 116), (238, 214, 166), 0.6 * dunes + 0.4 * grain[y][x])
    return texture(f)


def leather():
    n = fractal(111, 4, 16)
    def f(x, y):
        v = n(x, y)
        crease = 1.0 - min(1.0, abs(v - 0.5) * 8)
        return mix(mix((104, 56, 30), (150, 88, 50), v), (70, 36, 20), crease * 0.6)
    return texture(f)


def cork():
    n = fractal(121, 4, 16)
    rnd = random.Random(122)
    pits = [[rnd.random() for _ in range(N)] for _ in range(N)]
    def f(x, y):
        base = mix((160, 112, 64), (212, 166, 110), n(x, y))
        return mix(base, (96, 60, 30), 0.7) if pits[y][x] > 0.9 else base
    return texture(f)


DESIGNS = [
    ("Paper.bmp", paper), ("Linen.bmp", linen), ("Marble.bmp", marble), ("Wood Grain.bmp", wood_grain),
    ("Brushed Metal.bmp", brushed_metal), ("Water.bmp", water), ("Granite.bmp", granite),
    ("Canvas.bmp", canvas), ("Parchment.bmp", parchment), ("Sand.bmp", sand), ("Leather.bmp", leather),
    ("Cork.bmp", cork),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, design in DESIGNS:
        write_bmp(name, design())


if __name__ == "__main__":
    main()
