#!/usr/bin/env python3
"""Writes the bead sprite (bead.gif), the window icon (korvelin.ico, korvelin.png), the
themed icons of the other sizes and the scalable one (icons/) and the page's app icons (web/)
next to this script, or below the folder given as its one argument."""

import math
import os
import struct
import sys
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
# Window icon: a blue glass ball with a black rim, a white highlight and
# speckles. The design is laid out on a grid of 32 cells, the window icon's
# own pixels: a ball of radius 16 cells, and in some cells a speckle, a dot of
# one colour inscribed in the cell. The window icon samples the design once at
# every cell centre, which keeps it to the 16 colours of its ICO; the themed
# icons of the other sizes average many samples a pixel, and the SVG draws the
# same shapes as vectors.

ICON_GRID = 32                       # cells across the design
ICON_CENTRE = 16.0                   # of the ball, in cells from the top left
ICON_RADIUS = 16.0                   # of the ball, in cells
RIM_WIDTH = 1.0                      # a point is rim when this step along a row or a column leaves the ball
SPECKLE_RADIUS = 0.5                 # of a speckle's dot, in cells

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

# The highlight: a tilted oval toward the upper right, lying along the curve.
HIGHLIGHT_CENTRE = (0.42, -0.44)     # in ball units: radius 1, v grows downward
HIGHLIGHT_HALF_AXES = (0.24, 0.10)   # along and across its 45-degree tilt, in ball units
# White is kept inside this box of cells: first column, first row, then the column and row past the last.
HIGHLIGHT_BOX = (18, 4, 30, 17)

# The sizes of the themed icons desktops and software centres pick from: cmake/icon_sizes.cmake's, which the
# assets test holds this against.
THEME_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


class Lcg:
    """A small fixed linear congruential generator, so the speckles never change."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def uniform(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) / float(1 << 23)


def ball_units(x, y):
    """A point in cells as (u, v): the ball's centre at (0, 0), its radius 1."""
    return (x - ICON_CENTRE) / ICON_RADIUS, (y - ICON_CENTRE) / ICON_RADIUS


def in_ball(x, y):
    return (x - ICON_CENTRE) ** 2 + (y - ICON_CENTRE) ** 2 <= ICON_RADIUS ** 2


def in_rim(x, y):
    """Inside the ball, but a step of the rim width along a row or a column leaves it."""
    return not all(in_ball(x + dx, y + dy)
                   for dx, dy in ((-RIM_WIDTH, 0.0), (RIM_WIDTH, 0.0), (0.0, -RIM_WIDTH), (0.0, RIM_WIDTH)))


def in_highlight(x, y):
    first_col, first_row, end_col, end_row = HIGHLIGHT_BOX
    if not (first_col <= x < end_col and first_row <= y < end_row):
        return False
    u, v = ball_units(x, y)
    du, dv = u - HIGHLIGHT_CENTRE[0], v - HIGHLIGHT_CENTRE[1]
    along = (du + dv) * math.sqrt(0.5)
    across = (dv - du) * math.sqrt(0.5)
    return (along / HIGHLIGHT_HALF_AXES[0]) ** 2 + (across / HIGHLIGHT_HALF_AXES[1]) ** 2 < 1.0


def icon_speckles():
    """The colour of each cell's speckle, 32 rows of 32, None where a cell has none.

    Two numbers are drawn for every cell in row order, inside the ball or not, which keeps
    the pattern stable."""
    rng = Lcg(0x4B56)
    cells = []
    for row in range(ICON_GRID):
        line = []
        for col in range(ICON_GRID):
            roll = rng.uniform()
            pick = rng.uniform()
            u, v = ball_units(col + 0.5, row + 0.5)
            r = math.hypot(u, v)
            # Top band: black among the blue just under the upper rim.
            if v < -0.62 and r > 0.70:
                line.append(BLACK if roll < 0.45 else None)
                continue
            # Left and lower part: cyan and black, thickest at the lower rim.
            side = (-0.55 * u + 0.85 * v) / r if r > 0 else 0.0
            density = smoothstep(-0.1, 0.9, side) * smoothstep(0.25, 0.95, r)
            line.append((CYAN if pick < 0.55 else BLACK) if roll < 0.75 * density else None)
        cells.append(line)
    return cells


def icon_colour(x, y, speckles):
    """The design's colour at a point, in cells from the top left."""
    if not in_ball(x, y):
        return CLEAR
    if in_rim(x, y):
        return BLACK
    if in_highlight(x, y):
        return WHITE
    col, row = int(x), int(y)
    speckle = speckles[row][col]
    if speckle is not None and (x - col - 0.5) ** 2 + (y - row - 0.5) ** 2 <= SPECKLE_RADIUS ** 2:
        return speckle
    return BLUE


def samples_across(size):
    """Samples along each side of a pixel: one on the design's own grid, else enough for a speckle's dot."""
    if size == ICON_GRID:
        return 1
    return max(4, math.ceil(4 * ICON_GRID / size))


def icon_pixels(size=ICON_GRID):
    """The icon drawn size x size, as rows of RGBA tuples, top row first.

    Each pixel is the mean of a square of samples, the colours weighted by their
    alpha; the sums are integers, so the result does not depend on rounding order."""
    speckles = icon_speckles()
    samples = samples_across(size)
    scale = ICON_GRID / size
    offsets = [(i + 0.5) / samples for i in range(samples)]
    count = samples * samples
    rows = []
    for py in range(size):
        line = []
        for px in range(size):
            sums = [0, 0, 0, 0]
            for oy in offsets:
                y = (py + oy) * scale
                for ox in offsets:
                    r, g, b, a = icon_colour((px + ox) * scale, y, speckles)
                    sums[0] += r * a
                    sums[1] += g * a
                    sums[2] += b * a
                    sums[3] += a
            alpha = sums[3]
            if alpha == 0:
                line.append(CLEAR)
                continue
            line.append(tuple((2 * c + alpha) // (2 * alpha) for c in sums[:3])
                        + ((2 * alpha + count) // (2 * count),))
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
# The icon as truecolour PNGs with alpha, for desktops that show installed
# programs by a themed icon file: the window icon's own pixels at 32x32, and
# the same design drawn afresh at each other size.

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


# ---------------------------------------------------------------------------
# The icon as the page's web app manifest names it: the design drawn afresh at
# the sizes browsers ask an installable page for, and a maskable one, which a
# phone crops to a shape of its own (a circle, a rounded square, a squircle).
# Every such crop keeps the safe zone, the central circle whose diameter is 80%
# of the side, so the maskable icon is the ball well inside it on the window's
# white, opaque to the edges, and white is all any crop can cut.

WEB_ICON_SIZES = (192, 512)
MASKABLE_ICON_SIZE = 512
# The ball's diameter over the side: under the safe zone's 0.8, leaving a ring of white round the rim in the
# tightest crop, so the black rim is never cut.
MASKABLE_BALL_SHARE = 0.72


def over_white(rgba):
    """An RGBA pixel laid on opaque white, as integers."""
    r, g, b, a = rgba
    return tuple((c * a + 255 * (255 - a) + 127) // 255 for c in (r, g, b)) + (255,)


def maskable_pixels(size):
    """The design's ball centred on white, its diameter MASKABLE_BALL_SHARE of the side.

    The ball is the design drawn at a whole, even number of pixels, placed on whole
    pixels, so it is the same picture as an icon of that size laid on white."""
    ball = 2 * round(size * MASKABLE_BALL_SHARE / 2)
    margin = (size - ball) // 2
    rows = [[WHITE] * size for _ in range(size)]
    for y, line in enumerate(icon_pixels(ball)):
        rows[margin + y][margin:margin + ball] = [over_white(rgba) for rgba in line]
    return rows


# ---------------------------------------------------------------------------
# The icon as an SVG for the scalable theme folder: the same shapes in the
# same cells, drawn in the order the rasters resolve them (rim over
# highlight over speckles over the blue glass).

def svg_number(value):
    """A coordinate with at most four decimals and no trailing zeros."""
    text = f"{value:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def svg_colour(rgba):
    return "#{:02x}{:02x}{:02x}".format(*rgba[:3])


def glass_outline():
    """The ball less its rim, as SVG path data.

    A point is glass when each step of the rim width along a row or column stays in the
    ball, so the glass is where four copies of the ball, each shifted by that step, overlap:
    four arcs, one from each copy, between the corners where neighbouring copies cross."""
    c, w, r = ICON_CENTRE, RIM_WIDTH, ICON_RADIUS
    # Centres of the copies whose arcs bound the glass at its top, right, bottom and left.
    centres = ((c, c + w), (c - w, c), (c, c - w), (c + w, c))

    def corner(a, b):
        """Of the two points where the circles round a and b cross, the one nearer the centre.

        The other lies beyond the ball, outside the copies that do not pass through it."""
        mx, my = (a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0
        dx, dy = b[0] - a[0], b[1] - a[1]
        distance = math.hypot(dx, dy)
        h = math.sqrt(r * r - (distance / 2.0) ** 2)
        ox, oy = -dy / distance * h, dx / distance * h
        points = ((mx + ox, my + oy), (mx - ox, my - oy))
        return min(points, key=lambda p: math.hypot(p[0] - c, p[1] - c))

    # The corner before each arc; the path runs clockwise from the top left.
    corners = [corner(centres[i - 1], centres[i]) for i in range(4)]
    radius = svg_number(r)
    parts = ["M{} {}".format(svg_number(corners[0][0]), svg_number(corners[0][1]))]
    for i in range(4):
        x, y = corners[(i + 1) % 4]
        parts.append("A{0} {0} 0 0 1 {1} {2}".format(radius, svg_number(x), svg_number(y)))
    return "".join(parts) + "Z"


def svg_bytes():
    speckles = icon_speckles()
    size = svg_number(ICON_GRID)
    first_col, first_row, end_col, end_row = HIGHLIGHT_BOX
    hx = ICON_CENTRE + HIGHLIGHT_CENTRE[0] * ICON_RADIUS
    hy = ICON_CENTRE + HIGHLIGHT_CENTRE[1] * ICON_RADIUS
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">',
        "<defs>",
        f'<clipPath id="glass"><path d="{glass_outline()}"/></clipPath>',
        '<clipPath id="highlight-box"><rect x="{}" y="{}" width="{}" height="{}"/></clipPath>'.format(
            first_col, first_row, end_col - first_col, end_row - first_row),
        "</defs>",
        # The rim: the whole ball in black, the glass drawn over all but its edge.
        '<circle cx="{0}" cy="{0}" r="{1}" fill="{2}"/>'.format(
            svg_number(ICON_CENTRE), svg_number(ICON_RADIUS), svg_colour(BLACK)),
        '<g clip-path="url(#glass)">',
        f'<rect width="{size}" height="{size}" fill="{svg_colour(BLUE)}"/>',
    ]
    for colour in (CYAN, BLACK):
        lines.append(f'<g fill="{svg_colour(colour)}">')
        for row, line in enumerate(speckles):
            for col, speckle in enumerate(line):
                if speckle == colour:
                    lines.append('<circle cx="{}" cy="{}" r="{}"/>'.format(
                        svg_number(col + 0.5), svg_number(row + 0.5), svg_number(SPECKLE_RADIUS)))
        lines.append("</g>")
    lines += [
        '<ellipse cx="{0}" cy="{1}" rx="{2}" ry="{3}" transform="rotate(45 {0} {1})" fill="{4}"'
        ' clip-path="url(#highlight-box)"/>'.format(
            svg_number(hx), svg_number(hy), svg_number(HIGHLIGHT_HALF_AXES[0] * ICON_RADIUS),
            svg_number(HIGHLIGHT_HALF_AXES[1] * ICON_RADIUS), svg_colour(WHITE)),
        "</g>",
        "</svg>",
    ]
    return ("\n".join(lines) + "\n").encode("utf-8")


def outputs():
    """Every file this script writes, by its path below the assets folder."""
    files = {
        "bead.gif": gif_bytes(),
        "korvelin.ico": ico_bytes(icon_pixels()),
        "korvelin.png": png_bytes(icon_pixels()),
    }
    # The window icon above serves as the themed icon of its own size.
    for size in THEME_ICON_SIZES:
        if size != ICON_GRID:
            files[f"icons/korvelin-{size}.png"] = png_bytes(icon_pixels(size))
    files["icons/korvelin.svg"] = svg_bytes()
    for size in WEB_ICON_SIZES:
        files[f"web/korvelin-{size}.png"] = png_bytes(icon_pixels(size))
    files[f"web/korvelin-maskable-{MASKABLE_ICON_SIZE}.png"] = png_bytes(maskable_pixels(MASKABLE_ICON_SIZE))
    return files


def main():
    # Next to this script, or below the folder named on the command line (the tests compare
    # such a fresh run with the committed files).
    here = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, data in outputs().items():
        path = os.path.join(here, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
