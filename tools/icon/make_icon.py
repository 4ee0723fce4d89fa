#!/usr/bin/env python3
"""Draws Glimpso's icon (a small amber camera) and writes src/resources/Glimpso.ico.

One drawing, laid out on a 32 x 32 grid, is rendered at every size Windows asks for between
100 % and 200 % scaling (tray and title bar 16 to 32, Explorer 32 to 64, large views 256), so
that no size is scaled from another. At each size the straight edges are moved onto whole
pixels, which keeps them sharp at 20 and 40 px too; curves are anti-aliased by 4 x 4
supersampling. Images up to 64 px are 32-bit BMP with alpha and AND mask, the 256 px image is
PNG, as Windows Vista and later expect it.

    python3 tools/icon/make_icon.py [output.ico]
"""
import os
import struct
import sys
import zlib

SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
SUBSAMPLES = 4

RIM = (40, 40, 40)
AMBER = (255, 184, 0)
LENS_RING = (30, 30, 30)
GLASS = (60, 110, 170)
GLINT = (220, 235, 255)
FLASH = (255, 244, 214)


class Shapes:
    """The drawing at one size, in pixels: a list of (test(x, y), colour), later ones on top."""

    def __init__(self, size):
        self.s = size / 32.0
        self.size = size
        self.items = []

    def snap(self, v):
        return round(v * self.s)

    def rim_width(self):
        return max(1, round(1.2 * self.s))

    def box(self, x0, y0, x1, y1, colour, radius=0.0, inset=0, grow_down=0):
        """A rectangle of the grid with edges on whole pixels, optionally with rounded corners."""
        l, t = self.snap(x0) + inset, self.snap(y0) + inset
        r, b = self.snap(x1) - inset, self.snap(y1) - inset + grow_down
        rad = max(0.0, radius * self.s - inset)

        def inside(x, y):
            if not (l <= x < r and t <= y < b):
                return False
            if rad <= 0:
                return True
            cx = min(max(x, l + rad), r - rad)
            cy = min(max(y, t + rad), b - rad)
            return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad

        self.items.append((inside, colour))

    def disc(self, cx, cy, radius, colour):
        # Centres on whole or half pixels, so that a ring looks the same on both sides.
        x, y, r = round(cx * self.s * 2) / 2, round(cy * self.s * 2) / 2, radius * self.s
        self.items.append((lambda px, py: (px - x) ** 2 + (py - y) ** 2 < r * r, colour))

    def colour_at(self, x, y):
        for inside, colour in reversed(self.items):
            if inside(x, y):
                return colour
        return None


def camera(size):
    """The drawing of the camera at this size."""
    d = Shapes(size)
    rim = d.rim_width()
    corner = 3.0 if size >= 32 else 0.0
    d.box(3, 9, 29, 26, RIM, radius=corner)
    d.box(10, 5, 19, 10, RIM, radius=corner / 2)
    d.box(3, 9, 29, 26, AMBER, radius=corner, inset=rim)
    d.box(10, 5, 19, 10, AMBER, inset=rim, grow_down=rim)
    if size >= 32:
        d.box(23, 11, 27, 14, FLASH)
    d.disc(16, 17.5, 6.8, LENS_RING)
    d.disc(16, 17.5, 4.2, GLASS)
    if size >= 24:
        d.disc(14.6, 16.1, 1.3, GLINT)
    return d


def render(size):
    """Rows of (r, g, b, a) from the top."""
    shapes = camera(size)
    step = 1.0 / SUBSAMPLES
    offsets = [(i + 0.5) * step for i in range(SUBSAMPLES)]
    samples = SUBSAMPLES * SUBSAMPLES
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = covered = 0
            for oy in offsets:
                for ox in offsets:
                    c = shapes.colour_at(x + ox, y + oy)
                    if c:
                        r, g, b, covered = r + c[0], g + c[1], b + c[2], covered + 1
            if covered:
                row.append((round(r / covered), round(g / covered), round(b / covered),
                            round(255 * covered / samples)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bmp_image(rows):
    """The icon-file form of a 32-bit image: header of double height, BGRA bottom-up, AND mask."""
    size = len(rows)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:  # transparent where there is no drawing at all
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def png_image(rows):
    size = len(rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    raw = b''.join(b'\x00' + bytes(c for p in row for c in p) for row in rows)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def icon_file(sizes):
    images = [png_image(render(s)) if s >= 256 else bmp_image(render(s)) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        side = s % 256  # 0 stands for 256
        out += struct.pack('<BBBBHHII', side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(images)


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'src', 'resources',
                           'Glimpso.ico')
    target = sys.argv[1] if len(sys.argv) > 1 else default
    with open(target, 'wb') as f:
        f.write(icon_file(SIZES))


if __name__ == '__main__':
    main()
