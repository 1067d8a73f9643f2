#!/usr/bin/env python3
"""Writes the bead sprite (bead.gif) and the window icon (korvelin.ico, korvelin.png) next to this script."""

import math
import os
import struct
import zlib

SIZE = 32

# ---------------------------------------------------------------------------
# Bead sprite: a 32x32 interlaced GIF, one frame, 8-bit palette with a
# transparent colour.

# Opaque span (first column, last column) of each row of the bead, rows 0..31
# from the top; None is a wholly transparent row. The bottom half is one row
# fuller than the top (row 20 is full width, row 11 is not), which brings the
# disc to 738 pixels while keeping every row symmetric and the outline convex.
BEAD_SPANS = (
    None,
    (10, 21), (8, 23), (7, 24), (6, 25), (5, 26), (4, 27),   # rows 1..6
    (3, 28), (3, 28), (2, 29), (2, 29), (2, 29),             # rows 7..11
    (1, 30), (1, 30), (1, 30), (1, 30),                      # rows 12..15
    (1, 30), (1, 30), (1, 30), (1, 30),                      # rows 16..19
    (1, 30), (2, 29), (2, 29), (3, 28), (3, 28),             # rows 20..24
    (4, 27), (5, 26), (6, 25), (7, 24), (8, 23), (10, 21),   # rows 25..30
    None,
)

RAMP_LAST = 206                      # palette entries 0..206 form the glass ramp
RAMP_DARK = (11, 4, 122)             # entry 0: dark navy
RAMP_PALE = (194, 190, 245)          # entry 206: pale lilac
TRANSPARENT_INDEX = 207
TRANSPARENT_RGB = (192, 192, 192)    # light grey, never shown
BACKGROUND_INDEX = 255


def bead_palette():
    """The 256-entry colour table: the ramp, the transparent grey, then unused black."""
    palette = []
    for i in range(RAMP_LAST + 1):
        palette.append(tuple((a * (RAMP_LAST - i) + b * i + RAMP_LAST // 2) // RAMP_LAST
                             for a, b in zip(RAMP_DARK, RAMP_PALE)))
    palette.append(TRANSPARENT_RGB)
    palette.extend([(0, 0, 0)] * (256 - len(palette)))
    return palette


def smoothstep(edge0, edge1, x):
    t = min(max((x - edge0) / (edge1 - edge0), 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def bead_brightness(col, row):
    """Brightness 0..1 of the glass at a pixel inside the disc."""
    # Disc coordinates: centre (0, 0), radius about 1, v grows downward.
    u = (col + 0.5 - 16.0) / 15.0
    v = (row + 0.5 - 16.0) / 15.0
    r = math.hypot(u, v)

    # Body: deep at the top, lighter toward the bottom.
    t = 0.06 + 0.30 * smoothstep(-1.0, 1.0, v)
    # Light gathered inside the glass glows over the lower half.
    glow = math.exp(-((u / 0.62) ** 2 + ((v - 0.42) / 0.42) ** 2))
    t += 0.56 * glow
    # The rim darkens, most of all along the top edge.
    rim = smoothstep(0.72, 1.0, r)
    t *= 1.0 - rim * (0.85 - 0.55 * smoothstep(-0.6, 0.8, v))

    # Highlight: a short streak along the curve, up and to the right.
    cu, cv = 0.40, -0.54
    angle = math.atan2(cv, cu) + math.pi / 2.0     # tangent to the rim there
    du, dv = u - cu, v - cv
    along = du * math.cos(angle) + dv * math.sin(angle)
    across = -du * math.sin(angle) + dv * math.cos(angle)
    streak = math.exp(-((along / 0.24) ** 2 + (across / 0.075) ** 2))
    t = max(t, 1.2 * streak)
    return min(max(t, 0.0), 1.0)


def bead_indices():
    """The bead as 32 rows of 32 palette indices."""
    rows = []
    for row, span in enumerate(BEAD_SPANS):
        line = [TRANSPARENT_INDEX] * SIZE
        if span is not None:
            for col in range(span[0], span[1] + 1):
                line[col] = round(bead_brightness(col, row) * RAMP_LAST)
        rows.append(line)
    return rows


def interlaced(rows):
    """The rows in GIF interlace order: every 8th from 0, every 8th from 4, every 4th from 2, odd rows."""
    order = []
    for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)):
        order.extend(range(start, len(rows), step))
    return [rows[i] for i in order]


def lzw_encode(data, min_code_size):
    """GIF-flavoured variable-width LZW of a sequence of indices, starting with a clear code."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0

    def put(code, width):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def fresh_table():
        return {(i,): i for i in range(clear)}

    table = fresh_table()
    next_code = end + 1
    width = min_code_size + 1
    put(clear, width)
    prefix = ()
    for value in data:
        extended = prefix + (value,)
        if extended in table:
            prefix = extended
            continue
        put(table[prefix], width)
        if next_code < 4096:
            table[extended] = next_code
            next_code += 1
            # The decoder learns each code one step later, so it widens once the
            # code just added no longer fits.
            if next_code - 1 == (1 << width) and width < 12:
                width += 1
        if next_code == 4096:
            put(clear, width)
            table = fresh_table()
            next_code = end + 1
            width = min_code_size + 1
        prefix = (value,)
    if prefix:
        put(table[prefix], width)
    put(end, width)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    """Data split into GIF sub-blocks of at most 255 bytes, with the terminating empty block."""
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif_bytes():
    min_code_size = 8
    out = bytearray(b"GIF89a")
    # Logical screen: global table present, 8-bit colour resolution, unsorted, 256 entries.
    out += struct.pack("<HHBBB", SIZE, SIZE, 0x80 | (7 << 4) | 7, BACKGROUND_INDEX, 0)
    for rgb in bead_palette():
        out += bytes(rgb)
    # Graphic control: disposal 0, no user input, transparent colour on, no delay.
    out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x01, 0, TRANSPARENT_INDEX, 0)
    # Image at (0, 0), full size, interlaced, no local table.
    out += struct.pack("<BHHHHB", 0x2C, 0, 0, SIZE, SIZE, 0x40)
    out.append(min_code_size)
    pixels = [index for line in interlaced(bead_indices()) for index in line]
    out += sub_blocks(lzw_encode(pixels, min_code_size))
    out.append(0x3B)
    return bytes(out)


# ---------------------------------------------------------------------------
# Window icon: one 32x32 image of 16 colours with an AND mask.

# Opaque span of each icon row, rows 0..31; the top and bottom halves mirror.
_ICON_TOP_SPANS = (
    (12, 19), (9, 22), (7, 24), (6, 25), (5, 26), (4, 27), (3, 28),   # rows 0..6
    (2, 29), (2, 29), (1, 30), (1, 30), (1, 30),                      # rows 7..11
    (0, 31), (0, 31), (0, 31), (0, 31),                               # rows 12..15
)
ICON_SPANS = _ICON_TOP_SPANS + tuple(reversed(_ICON_TOP_SPANS))

# The standard 16-colour VGA palette.
VGA = (
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
)
BLACK = (0, 0, 0, 255)
BLUE = (0, 0, 255, 255)
CYAN = (0, 255, 255, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)

# White is kept inside this box (columns, rows inclusive).
HIGHLIGHT_COLS = (18, 29)
HIGHLIGHT_ROWS = (4, 16)


class Lcg:
    """A small fixed linear congruential generator, so the speckles never change."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def uniform(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) / float(1 << 23)


def icon_inside(col, row):
    if not 0 <= row < SIZE:
        return False
    first, last = ICON_SPANS[row]
    return first <= col <= last


def icon_pixels():
    """The icon as 32 rows of 32 RGBA tuples, top row first."""
    rng = Lcg(0x4B56)
    rows = []
    for row in range(SIZE):
        line = []
        for col in range(SIZE):
            # One draw per pixel, inside or not, keeps the pattern stable.
            roll = rng.uniform()
            pick = rng.uniform()
            if not icon_inside(col, row):
                line.append(CLEAR)
                continue
            if not all(icon_inside(col + dc, row + dr)
                       for dc, dr in ((-1, 0), (1, 0), (0, -1), (0, 1))):
                line.append(BLACK)
                continue
            u = (col + 0.5 - 16.0) / 16.0
            v = (row + 0.5 - 16.0) / 16.0
            r = math.hypot(u, v)

            # Highlight: a tilted oval toward the upper right, lying along the curve.
            du, dv = u - 0.42, v + 0.44
            along = (du + dv) * math.sqrt(0.5)
            across = (dv - du) * math.sqrt(0.5)
            if (HIGHLIGHT_COLS[0] <= col <= HIGHLIGHT_COLS[1]
                    and HIGHLIGHT_ROWS[0] <= row <= HIGHLIGHT_ROWS[1]
                    and (along / 0.24) ** 2 + (across / 0.10) ** 2 < 1.0):
                line.append(WHITE)
                continue

            # Top band: black among the blue just under the upper rim.
            if v < -0.62 and r > 0.70:
                line.append(BLACK if roll < 0.45 else BLUE)
                continue

            # Left and lower part: cyan and black, thickest at the lower rim.
            side = (-0.55 * u + 0.85 * v) / r if r > 0 else 0.0
            density = smoothstep(-0.1, 0.9, side) * smoothstep(0.25, 0.95, r)
            if roll < 0.75 * density:
                line.append(CYAN if pick < 0.55 else BLACK)
            else:
                line.append(BLUE)
        rows.append(line)
    return rows


def ico_bytes(pixels):
    """An ICO of a single 32x32, 4-bit image from RGBA pixels in the VGA colours."""
    colour_plane = bytearray()
    mask = bytearray()
    for line in reversed(pixels):                    # bitmaps store the bottom row first
        nibbles = []
        mask_bits = 0
        for col, (r, g, b, a) in enumerate(line):
            if a == 0:
                nibbles.append(0)
                mask_bits |= 1 << (31 - col)
            else:
                nibbles.append(VGA.index((r, g, b)))
        colour_plane += bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2))
        mask += struct.pack(">I", mask_bits)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0,
                         len(colour_plane) + len(mask), 0, 0, 0, 0)
    image = header + palette + bytes(colour_plane) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


# ---------------------------------------------------------------------------
# The window icon again as a 32x32 truecolour PNG with alpha, for desktops that
# show installed programs by a themed icon file.

def png_chunk(kind, data):
    """One PNG chunk: length, type, data, and the CRC over type and data."""
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bytes(pixels):
    """A PNG of RGBA pixels: 8 bits a channel, no interlace, filter 0 on every row.

    Only IHDR, IDAT and IEND are written (no time or text chunks), and zlib runs at a
    fixed level, so the same pixels always give the same bytes."""
    height = len(pixels)
    width = len(pixels[0])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    raw = bytearray()
    for line in pixels:
        raw.append(0)                                # filter type None
        for rgba in line:
            raw += bytes(rgba)
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "bead.gif"), "wb") as f:
        f.write(gif_bytes())
    with open(os.path.join(here, "korvelin.ico"), "wb") as f:
        f.write(ico_bytes(icon_pixels()))
    with open(os.path.join(here, "korvelin.png"), "wb") as f:
        f.write(png_bytes(icon_pixels()))


if __name__ == "__main__":
    main()
