#!/usr/bin/env python3
"""Draws Ferrowend's own images: the program icon (PNG, four sizes), the hand pointer (HAND-M.CUR) and the
drag pointer of the file list (drag.ico).

Run it from this folder after changing a drawing; the results are committed beside it.
"""
import math
import struct
import zlib

# The hand pointer, 32 x 32: '#' outline, '.' white fill, anything else transparent. Hot spot: fingertip.
HAND = """
      ##
     #..#
     #..#
     #..#
     #..#
     #..###
     #..#..###
     #..#..#..##
   ###..#..#..#.#
  #..#........#..#
  #..#...........#
  #..............#
   #.............#
   #.............#
    #............#
    #...........#
     #..........#
     #.........#
      #........#
      #........#
      ##########
"""
HAND_HOTSPOT = (6, 1)


# The drag pointer, 32 x 32, drawn like the hand: an entry of the list held between arrows up and down.
# An icon has no hot spot of its own; the pointer takes the middle, where the arrows meet the entry.
DRAG = """
               ##
              #..#
             #....#
            #......#
           #........#
          #..........#
         #............#
        #######..#######
              #..#
              #..#
    ########################
    #......................#
    #..###############.....#
    #......................#
    #......................#
    #..##########..........#
    #......................#
    ########################
              #..#
              #..#
        #######..#######
         #............#
          #..........#
           #........#
            #......#
             #....#
              #..#
               ##
"""
DRAG_TOP = 2  # rows of space above the drawing, so that it stands in the middle


def hand_pixels():
    return art_pixels(HAND)


def drag_pixels():
    return art_pixels(DRAG, DRAG_TOP)


def art_pixels(art, top=0):
    rows = art.strip("\n").split("\n")
    pixels = [[(0, 0, 0, 0)] * 32 for _ in range(32)]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "#":
                pixels[top + y][x] = (0, 0, 0, 255)
            elif ch == ".":
                pixels[top + y][x] = (255, 255, 255, 255)
    return pixels


def icon_pixels(size):
    """A white page with folded corner and an iron-red magnifier over its lines."""
    s = size / 32.0
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            fx, fy = (x + 0.5) / s, (y + 0.5) / s
            color = (0, 0, 0, 0)
            if 5 <= fx <= 23 and 2 <= fy <= 28 and not (fx > 18 and fy < 2 + (fx - 18)):
                edge = fx < 6 or fx > 22 or fy < 3 or fy > 27
                color = (70, 70, 80, 255) if edge else (255, 255, 255, 255)
                if not edge and 8 <= fx <= 20 and int(fy) % 4 == 1 and fy > 7:
                    color = (120, 130, 150, 255)
            d = math.hypot(fx - 19, fy - 18)
            if d <= 7.5:
                color = (183, 65, 14, 255) if d >= 5.5 else (230, 240, 250, 255)
            if abs((fx - 19) - (fy - 18)) < 1.6 and 5 < fx - 19 < 11.5:
                color = (120, 40, 10, 255)
            row.append(color)
        pixels.append(row)
    return pixels


def png(pixels, alpha=True):
    height, width = len(pixels), len(pixels[0])
    raw = b""
    for row in pixels:
        raw += b"\0" + b"".join(bytes(p if alpha else p[:3]) for p in row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def cursor(pixels, hotspot=None):
    """A Windows cursor file: one 32-bit device-independent bitmap with its AND mask. Without a hot spot it
    is an icon file instead, whose entry names planes and bits per pixel in the hot spot's place."""
    size = len(pixels)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(pixels):
        bits = 0
        for x, p in enumerate(row):
            if p[3] == 0:
                bits |= 1 << (mask_row_bytes * 8 - 1 - x)
        mask += bits.to_bytes(mask_row_bytes, "big")
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    fields = hotspot if hotspot else (1, 32)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, fields[0], fields[1], len(image), 6 + 16)
    return struct.pack("<HHH", 0, 2 if hotspot else 1, 1) + entry + image


if __name__ == "__main__":
    with open("HAND-M.CUR", "wb") as out:
        out.write(cursor(hand_pixels(), HAND_HOTSPOT))
    with open("drag.ico", "wb") as out:
        out.write(cursor(drag_pixels()))
    for size in (32, 48, 128, 256):
        with open(f"icons/icon-{size}.png", "wb") as out:
            out.write(png(icon_pixels(size), alpha=size != 32))
