#!/usr/bin/env python3
"""Draws the program icon (a stack of pages with a bookmark ribbon) as PNGs of
16, 32, 48, 64, 128 and 256 pixels and as a scalable SVG, all from the one drawing
below. Run it in this folder again after changing the drawing; the build only copies
the files it writes."""
import struct
import zlib

SS = 4  # supersampling per axis, for smooth edges
SIZES = (16, 32, 48, 64, 128, 256)

# The drawing, on the unit square with y downwards.
OUTLINE = (44, 62, 90)
PAPER = (255, 255, 255)
TEXT = (120, 144, 176)
RIBBON = (214, 48, 49)
BEHIND = ((0.10, (200, 208, 240)), (0.05, (228, 236, 240)))  # offset, paper; the first on top
OUTER_RADIUS, INNER_RADIUS = 0.04, 0.03
LINE_TOPS, LINE_HEIGHT = (0.30, 0.42, 0.54, 0.66, 0.78), 0.05
LINE_LEFT, LINE_RIGHT, FIRST_LINE_RIGHT = 0.36, 0.76, 0.56
RIBBON_LEFT, RIBBON_RIGHT, RIBBON_TOP, RIBBON_TIP = 0.60, 0.76, 0.10, 0.62
RIBBON_MIDDLE, RIBBON_SLOPE = 0.68, 1.25  # the notch at its foot


def page_rects(dx):
    """The page moved dx to the left and dx/2 down: its outline and its paper."""
    return ((0.28 - dx, 0.14 + dx * 0.5, 0.84 - dx, 0.90 + dx * 0.5),
            (0.30 - dx, 0.16 + dx * 0.5, 0.82 - dx, 0.88 + dx * 0.5))


def line_right(top):
    return FIRST_LINE_RIGHT if top == LINE_TOPS[0] else LINE_RIGHT


def shape_color(x, y):
    """Colour (r, g, b, a) at a point of the unit square, y downwards."""
    def rounded(x0, y0, x1, y1, r):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    # ribbon over the top page, with a notch at its foot
    if RIBBON_LEFT <= x <= RIBBON_RIGHT and RIBBON_TOP <= y <= RIBBON_TIP:
        notch = y - RIBBON_TIP > -abs(x - RIBBON_MIDDLE) * RIBBON_SLOPE
        if not notch:
            return RIBBON + (255,)
    # top page with text lines
    outer, inner = page_rects(0)
    if rounded(*outer, OUTER_RADIUS):
        if rounded(*inner, INNER_RADIUS):
            for top in LINE_TOPS:
                if top <= y <= top + LINE_HEIGHT and LINE_LEFT <= x <= line_right(top):
                    return TEXT + (255,)
            return PAPER + (255,)
        return OUTLINE + (255,)
    # pages behind
    for dx, paper in BEHIND:
        outer, inner = page_rects(dx)
        if rounded(*outer, OUTER_RADIUS):
            return (paper if rounded(*inner, INNER_RADIUS) else OUTLINE) + (255,)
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


def svg(size=256):
    """The same drawing as SVG, painted back to front, on a size×size canvas."""
    def n(value):
        return f"{value * size:.2f}".rstrip("0").rstrip(".")

    def colour(rgb):
        return "#%02x%02x%02x" % rgb

    def rect(x0, y0, x1, y1, radius, fill):
        corner = f' rx="{n(radius)}"' if radius else ""
        return (f'  <rect x="{n(x0)}" y="{n(y0)}" width="{n(x1 - x0)}" height="{n(y1 - y0)}"'
                f'{corner} fill="{colour(fill)}"/>')

    def page(dx, paper):
        outer, inner = page_rects(dx)
        return [rect(*outer, OUTER_RADIUS, OUTLINE), rect(*inner, INNER_RADIUS, paper)]

    shapes = []
    for dx, paper in reversed(BEHIND):
        shapes += page(dx, paper)
    shapes += page(0, PAPER)
    for top in LINE_TOPS:
        shapes.append(rect(LINE_LEFT, top, line_right(top), top + LINE_HEIGHT, 0, TEXT))
    side = RIBBON_TIP - (RIBBON_MIDDLE - RIBBON_LEFT) * RIBBON_SLOPE
    ribbon = [(RIBBON_LEFT, RIBBON_TOP), (RIBBON_RIGHT, RIBBON_TOP), (RIBBON_RIGHT, side),
              (RIBBON_MIDDLE, RIBBON_TIP), (RIBBON_LEFT, side)]
    points = " ".join(f"{n(x)},{n(y)}" for x, y in ribbon)
    shapes.append(f'  <polygon points="{points}" fill="{colour(RIBBON)}"/>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}"'
            f' viewBox="0 0 {size} {size}">\n'
            "  <title>Quiresmith</title>\n" + "\n".join(shapes) + "\n</svg>\n")


if __name__ == "__main__":
    for size in SIZES:
        with open(f"icons/quiresmith-{size}.png", "wb") as f:
            f.write(render(size))
    with open("icons/quiresmith.svg", "w", encoding="utf-8") as f:
        f.write(svg())
