#!/usr/bin/env python3
"""Draws Glimpso's icon (a small amber camera) and writes src/resources/Glimpso.ico.

The icon holds 16x16, 32x32 and 48x48 images, 32 bits per pixel with alpha.
"""
import os
import struct


def camera(size):
    """Rows of (b, g, r, a) from the top, for an icon of size x size pixels."""
    s = size / 32.0
    body = (4 * s, 10 * s, 28 * s, 26 * s)
    bump = (10 * s, 6 * s, 18 * s, 10 * s)
    cx, cy, r_outer, r_inner = 16 * s, 18 * s, 6.5 * s, 3.5 * s
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            pixel = (0, 0, 0, 0)
            inside = lambda r: r[0] <= px < r[2] and r[1] <= py < r[3]
            if inside(body) or inside(bump):
                edge = min(px - body[0], body[2] - px, py - body[1], body[3] - py) if inside(body) else 9
                pixel = (40, 40, 40, 255) if edge < 1.2 * s else (0, 192, 255, 255)  # amber, dark rim
            d = ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5
            if d < r_outer:
                pixel = (30, 30, 30, 255)
            if d < r_inner:
                pixel = (200, 140, 60, 255)  # blue-grey lens
            row.append(pixel)
        rows.append(row)
    return rows


def dib(size):
    rows = camera(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(bytes(c for p in row for c in p) for row in reversed(rows))
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)  # alpha decides; the AND mask is all opaque
    return header + pixels + mask


def main():
    sizes = [16, 32, 48]
    images = [dib(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    target = os.path.join(os.path.dirname(__file__), '..', '..', 'src', 'resources', 'Glimpso.ico')
    with open(target, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
