#!/usr/bin/env python3
"""Writes Versetta's two icons (107 large, 108 small) into this folder.
Run by hand; the icons are committed. A page with text lines and a pen."""
import struct
import sys


def pixel(x, y, size):
    # Coordinates on a 32-unit grid whatever the size.
    u = x * 32.0 / size
    v = y * 32.0 / size
    if 4 <= u < 24 and 2 <= v < 30:           # the page
        if 7 <= u < 21 and int(v) in (7, 11, 15, 19, 23) and v - int(v) < 32.0 / size:
            return (40, 70, 160, 255)         # text lines
        if u < 5 or u >= 23 or v < 3 or v >= 29:
            return (90, 90, 90, 255)          # the page's edge
        return (250, 250, 245, 255)
    if 17 <= u + v - 26 <= 21 and 14 <= u < 30 and 10 <= v < 28:
        return (210, 120, 30, 255)            # the pen
    return (0, 0, 0, 0)


def image(size):
    rows = []
    for y in range(size - 1, -1, -1):        # bottom-up
        for x in range(size):
            r, g, b, a = pixel(x, y, size)
            rows.append(struct.pack('<BBBB', b, g, r, a))
    xor = b''.join(rows)
    mask_row = ((size + 31) // 32) * 4
    mask = b'\0' * (mask_row * size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def write(path, size):
    data = image(size)
    entry = struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), 6 + 16)
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, 1) + entry + data)


if __name__ == '__main__':
    folder = sys.argv[1] if len(sys.argv) > 1 else '.'
    write(folder + '/versetta.ico', 32)
    write(folder + '/versetta_small.ico', 16)
