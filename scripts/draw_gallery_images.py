#!/usr/bin/env python3
"""Draws the gallery's pictures into resources/images/gallery: the body map (front and back,
plain and with each area highlighted) and the calendar icon; and the plain front and back
("front-image", "back-body", at three times the size) that the screening's special-area screen
lays its area buttons over, into resources/images/enrolment.

The area rectangles are the ones the body map's buttons use (points on a 200 x 400 drawing; the
front shows the participant's right on the left, the back is its mirror image). Pictures are
written at twice that size as @2x files. Plain Python: zlib and struct only."""
import os
import struct
import zlib

IMAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
OUT = os.path.join(IMAGES, "gallery")
SCALE = 2
WIDTH, HEIGHT = 200, 400

BODY = (201, 211, 223, 255)
OUTLINE = (19, 27, 57, 255)
HIGHLIGHT = (0, 160, 194, 255)

# name used in the picture names, rectangle on the front drawing, corner radius; the head is round.
AREAS = [
    ("head", (75, 10, 50, 50), 25),
    ("trunk", (70, 64, 60, 104), 10),
    ("lower", (70, 170, 60, 34), 6),
    ("genitalia", (91, 206, 18, 18), 5),
    ("right-upr-arm", (44, 68, 24, 66), 10),
    ("left-upr-arm", (132, 68, 24, 66), 10),
    ("right-lwr-arm", (40, 136, 24, 64), 10),
    ("left-lwr-arm", (136, 136, 24, 64), 10),
    ("right-hand", (36, 202, 28, 30), 10),
    ("left-hand", (136, 202, 28, 30), 10),
    ("right-thigh", (66, 206, 24, 84), 10),
    ("left-thigh", (110, 206, 24, 84), 10),
    ("right-lwr-leg", (68, 292, 22, 72), 10),
    ("left-lwr-leg", (110, 292, 22, 72), 10),
    ("right-foot", (60, 366, 30, 22), 8),
    ("left-foot", (110, 366, 30, 22), 8),
]
# The lower trunk is the groin in front and the buttocks behind; the back has no genitalia area.
SIDES = {
    "front": {"default": "full_front", "lower": "groin", "skip": set(), "mirror": False},
    "back": {"default": "body-back", "lower": "buttocks", "skip": {"genitalia"}, "mirror": True},
}


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                  + chunk(b"IEND", b""))


def inside_rounded(px, py, x, y, w, h, r):
    if px < x or py < y or px >= x + w or py >= y + h:
        return False
    cx = min(max(px, x + r), x + w - r)
    cy = min(max(py, y + r), y + h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def fill(pixels, width, rect, radius, colour, grow=0, scale=SCALE):
    x, y, w, h = (v * scale for v in rect)
    x, y, w, h, r = x - grow, y - grow, w + 2 * grow, h + 2 * grow, radius * scale + grow
    for py in range(max(0, y), min(len(pixels) // (4 * width), y + h)):
        for px in range(max(0, x), min(width, x + w)):
            if inside_rounded(px + 0.5, py + 0.5, x, y, w, h, r):
                i = (py * width + px) * 4
                pixels[i:i + 4] = bytes(colour)


def body(side, highlighted, scale=SCALE):
    width, height = WIDTH * scale, HEIGHT * scale
    pixels = bytearray(width * height * 4)
    for name, rect, radius in AREAS:
        if name in SIDES[side]["skip"]:
            continue
        if SIDES[side]["mirror"]:
            rect = (WIDTH - rect[0] - rect[2], rect[1], rect[2], rect[3])
        fill(pixels, width, rect, radius, OUTLINE, grow=scale, scale=scale)
        fill(pixels, width, rect, radius, HIGHLIGHT if name == highlighted else BODY, scale=scale)
    return width, height, pixels


def icon(draw):
    size = 48
    pixels = bytearray(size * size * 4)
    draw(pixels, size)
    return size, size, pixels


def calendar(pixels, size):
    black = (0, 0, 0, 255)
    for py in range(8, 44):
        for px in range(6, 42):
            edge = py < 16 or py > 40 or px < 9 or px > 38
            grid = py > 20 and (py - 20) % 7 < 4 and (px - 12) % 7 < 4 and px < 37 and py < 39
            if edge or grid:
                i = (py * size + px) * 4
                pixels[i:i + 4] = bytes(black)
    for px in (14, 32):
        for py in range(4, 12):
            for dx in range(0, 3):
                i = (py * size + px + dx) * 4
                pixels[i:i + 4] = bytes(black)


def main():
    os.makedirs(OUT, exist_ok=True)
    for side, settings in SIDES.items():
        write_png(os.path.join(OUT, settings["default"] + "@2x.png"), *body(side, None))
        for name, _, _ in AREAS:
            if name in settings["skip"]:
                continue
            label = settings["lower"] if name == "lower" else name
            write_png(os.path.join(OUT, "body-%s-%s@2x.png" % (side, label)), *body(side, name))
    write_png(os.path.join(OUT, "calendar.png"), *icon(calendar))
    enrolment = os.path.join(IMAGES, "enrolment")
    os.makedirs(enrolment, exist_ok=True)
    write_png(os.path.join(enrolment, "front-image@3x.png"), *body("front", None, 3))
    write_png(os.path.join(enrolment, "back-body@3x.png"), *body("back", None, 3))


if __name__ == "__main__":
    main()
