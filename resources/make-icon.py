#!/usr/bin/env python3
"""Draws the program icon (a stack of pages with a bookmark ribbon) as PNGs of
16, 32, 48 and 256 pixels. Run it again after changing the drawing."""
import struct
import zlib

SS = 4  # supersampling per axis, for smooth edges


def shape_color(x, y):
    """Colour (r, g, b, a) at a point of the unit square, y downwards."""
    def rounded(x0, y0, x1, y1, r):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    # ribbon over the top page, with a notch at its foot
    if 0.60 <= x <= 0.76 and 0.10 <= y <= 0.62:
        notch = y - 0.52 > 0.10 - abs(x - 0.68) * 1.25
        if not notch:
            return (214, 48, 49, 255)
    # top page with text lines
    if rounded(0.28, 0.14, 0.84, 0.90, 0.04):
        if rounded(0.30, 0.16, 0.82, 0.88, 0.03):
            for top in (0.30, 0.42, 0.54, 0.66, 0.78):
                if top <= y <= top + 0.05 and 0.36 <= x <= (0.56 if top == 0.30 else 0.76):
                    return (120, 144, 176, 255)
            return (255, 255, 255, 255)
        return (44, 62, 90, 255)
    # pages behind
    for dx in (0.10, 0.05):
        if rounded(0.28 - dx, 0.14 + dx * 0.5, 0.84 - dx, 0.90 + dx * 0.5, 0.04):
            shade = 200 if dx == 0.10 else 228
            inner = rounded(0.30 - dx, 0.16 + dx * 0.5, 0.82 - dx, 0.88 + dx * 0.5, 0.03)
            return (shade, shade + 8, 240, 255) if inner else (44, 62, 90, 255)
    return (0, 0, 0, 0)


def render(size):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = shape_color((px + (sx + 0.5) / SS) / size,
                                             (py + (sy + 0.5) / SS) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3]
            if alpha:
                row += bytes([acc[0] // alpha, acc[1] // alpha, acc[2] // alpha,
                              alpha // (SS * SS)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    for size in (16, 32, 48, 256):
        with open(f"icons/quiresmith-{size}.png", "wb") as f:
            f.write(render(size))
