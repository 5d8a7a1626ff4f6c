#!/usr/bin/env python3
"""Makes the shipped background art in data/BG: BMP pictures and Windows metafiles for a 3.5 x 2 inch card.

Run from the repository root: python3 tools/make_background_art.py
Pictures are 525 x 300 pixels (150 per inch), 24-bit; metafiles are placeable with 1440 units per inch.
"""
import math
import os
import struct

W, H = 525, 300
OUT = os.path.join(os.path.dirname(__file__), "..", "data", "BG")


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def write_bmp(name, pixel):
    """pixel(x, y) -> (r, g, b), y from the top."""
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for x in range(W):
            r, g, b = pixel(x, y)
            line += bytes((clamp(b), clamp(g), clamp(r)))
        line += b"\0" * (row - W * 3)
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 5906, 5906, 0, 0)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(header + info + data)


# ---- raster designs ---------------------------------------------------------------------------------

def soft_sky(x, y):
    t = y / H
    base = mix((214, 230, 248), (250, 252, 255), t)
    glow = math.exp(-(((x - W * 0.8) / 160) ** 2 + ((y - H * 0.2) / 110) ** 2))
    return mix(base, (255, 246, 222), glow * 0.6)


def corner_wave(x, y):
    base = (252, 251, 248)
    edge = H * 0.78 + 18 * math.sin(x / W * math.pi * 2.2)
    if y > edge:
        depth = min(1.0, (y - edge) / 40)
        return mix((90, 140, 200), (40, 80, 150), depth)
    if y > edge - 10:
        return mix(base, (170, 200, 235), (y - edge + 10) / 10)
    return base


def linen(x, y):
    n = (math.sin(x * 1.7) * math.sin(y * 2.3) + math.sin(x * 0.31 + y * 0.47)) * 3
    return (244 + n, 238 + n, 226 + n)


def left_band(x, y):
    if x < 70:
        t = y / H
        return mix((28, 70, 90), (40, 110, 120), t)
    if x < 74:
        return (212, 175, 90)
    return (253, 253, 250)


def sunrise(x, y):
    cx, cy = W * 0.5, H * 1.15
    d = math.hypot(x - cx, y - cy) / math.hypot(W * 0.6, H * 1.15)
    return mix((255, 214, 150), (255, 250, 240), min(1.0, d * 1.1))


def dots(x, y):
    base = (250, 250, 252)
    gx, gy = x % 24 - 12, y % 24 - 12
    fade = x / W
    if gx * gx + gy * gy < 9 * (1 - fade) ** 2 + 0.5:
        return mix((150, 180, 210), base, fade)
    return base


def green_leaf(x, y):
    t = (x + y) / (W + H)
    base = mix((236, 246, 232), (252, 254, 250), t)
    ang = math.atan2(y - H, x - 0)
    r = math.hypot(x, y - H)
    if r < 140 and -1.3 < ang < -0.2 and abs(math.sin((ang + 0.75) * 3)) * 140 > r * 0.4:
        return mix((110, 170, 100), base, r / 170)
    return base


def stripes(x, y):
    band = int((x + y * 0.6) / 26) % 2
    return (248, 246, 242) if band else (241, 238, 233)


def slate(x, y):
    t = y / H
    base = mix((60, 66, 78), (36, 40, 48), t)
    n = math.sin(x * 0.9 + y * 0.2) * 2
    return tuple(c + n for c in base)


RASTER = [
    ("Soft Sky.bmp", soft_sky),
    ("Ocean Wave.bmp", corner_wave),
    ("Linen.bmp", linen),
    ("Teal Band.bmp", left_band),
    ("Sunrise.bmp", sunrise),
    ("Fading Dots.bmp", dots),
    ("Leaves.bmp", green_leaf),
    ("Pinstripe.bmp", stripes),
    ("Slate.bmp", slate),
]


# ---- metafiles --------------------------------------------------------------------------------------

class Wmf:
    """A placeable Windows metafile built record by record (1440 units per inch)."""

    def __init__(self):
        self.records = []
        self.objects = 0
        self.most_objects = 0
        self.max_record = 0

    def rec(self, func, *words):
        size = 3 + len(words)
        self.max_record = max(self.max_record, size)
        self.records.append(struct.pack("<IH", size, func) + b"".join(struct.pack("<H", w & 0xFFFF) for w in words))

    def brush(self, rgb):
        r, g, b = rgb
        colour = r | (g << 8) | (b << 16)
        self.rec(0x02FC, 0, colour & 0xFFFF, colour >> 16, 0)    # CreateBrushIndirect (solid)
        self.rec(0x012D, self.objects)                           # SelectObject
        self.objects += 1
        self.most_objects = max(self.most_objects, self.objects)

    def null_pen(self):
        self.rec(0x02FA, 5, 0, 0, 0, 0)                          # CreatePenIndirect (PS_NULL)
        self.rec(0x012D, self.objects)
        self.objects += 1
        self.most_objects = max(self.most_objects, self.objects)

    def delete_all(self):
        for i in range(self.objects):
            self.rec(0x01F0, i)                                  # DeleteObject
        self.objects = 0

    def polygon(self, pts):
        words = [len(pts)]
        for x, y in pts:
            words += [int(x), int(y)]
        self.rec(0x0324, *words)

    def ellipse(self, l, t, r, b):
        self.rec(0x0418, int(b), int(r), int(t), int(l))

    def rect(self, l, t, r, b):
        self.rec(0x041B, int(b), int(r), int(t), int(l))

    def save(self, name, width, height):
        self.rec(0x0000)
        body = b"".join(self.records)
        self.max_record = max(self.max_record, 3)
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, self.most_objects,
                             self.max_record, 0)
        first = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, width, height, 1440, 0)
        checksum = 0
        for word in struct.unpack("<10H", first):
            checksum ^= word
        placeable = first + struct.pack("<H", checksum)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(placeable + header + body)


def wmf_prologue(w, width, height):
    w.rec(0x0103, 8)                                              # SetMapMode MM_ANISOTROPIC
    w.rec(0x020B, 0, 0)                                           # SetWindowOrg
    w.rec(0x020C, height, width)                                  # SetWindowExt
    w.rec(0x0106, 1)                                              # SetPolyFillMode ALTERNATE
    w.rec(0x0416, height, width, 0, 0)                            # IntersectClipRect: the card


def wmf_corners(name):
    width, height = 5040, 2880
    w = Wmf()
    wmf_prologue(w, width, height)
    w.null_pen()
    w.brush((255, 255, 255))
    w.rect(0, 0, width, height)
    w.brush((32, 96, 160))
    w.polygon([(0, 0), (1500, 0), (0, 900)])
    w.brush((232, 160, 48))
    w.polygon([(0, 0), (900, 0), (0, 560)])
    w.brush((32, 96, 160))
    w.polygon([(width, height), (width - 1500, height), (width, height - 900)])
    w.delete_all()
    w.save(name, width, height)


def wmf_circles(name):
    width, height = 5040, 2880
    w = Wmf()
    wmf_prologue(w, width, height)
    w.null_pen()
    w.brush((250, 250, 246))
    w.rect(0, 0, width, height)
    shades = [(214, 232, 220), (184, 214, 196), (150, 196, 170)]
    for i, shade in enumerate(shades):
        w.brush(shade)
        r = 1500 - i * 420
        w.ellipse(width - r, height - r, width + r, height + r)
    w.delete_all()
    w.save(name, width, height)


def wmf_ribbon(name):
    width, height = 5040, 2880
    w = Wmf()
    wmf_prologue(w, width, height)
    w.null_pen()
    w.brush((255, 255, 255))
    w.rect(0, 0, width, height)
    top = [(x, 2300 - 220 * math.sin(x / width * math.pi)) for x in range(0, width + 1, 252)]
    bottom = [(x, y + 180) for x, y in reversed(top)]
    w.brush((150, 30, 50))
    w.polygon(top + bottom)
    w.brush((210, 170, 90))
    w.polygon([(x, y + 200) for x, y in top] + [(x, y + 240) for x, y in bottom])
    w.delete_all()
    w.save(name, width, height)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in RASTER:
        write_bmp(name, fn)
    wmf_corners("Blue Corners.wmf")
    wmf_circles("Green Circles.wmf")
    wmf_ribbon("Ribbon.wmf")


if __name__ == "__main__":
    main()
