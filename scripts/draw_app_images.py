#!/usr/bin/env python3
"""Draws the app's own pictures that no other drawing script writes: the enrolment's key,
thank-you and congratulation pictures, the health data icons, the questionnaires' arrows and
palm picture, the survey's thank-you picture and the radio buttons. Each is drawn on a grid of
points and written at three times that size (@3x) into resources/images/<folder>/. Shapes are
painted in order, each in one colour, with 4 x 4 samples per pixel for smooth edges.
Names given as arguments redraw only those. Plain Python: zlib and struct only."""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
SCALE, SAMPLES = 3, 4

NAVY = (19, 27, 57)
CYAN = (0, 160, 194)
WHITE = (255, 255, 255)
GOLD = (244, 180, 0)
GREEN = (46, 160, 67)
SKIN = (241, 194, 160)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def lines(*points, width=2.0):
    pairs = list(zip(points, points[1:]))
    return lambda x, y: min(segment_distance(x, y, *a, *b) for a, b in pairs) <= width / 2


def ring(cx, cy, r, width=2.0):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def rounded_rect(x0, y0, w, h, r):
    def inside(x, y):
        if x < x0 or y < y0 or x > x0 + w or y > y0 + h:
            return False
        cx = min(max(x, x0 + r), x0 + w - r)
        cy = min(max(y, y0 + r), y0 + h - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def polygon(*points):
    def inside(x, y):
        crossings = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                crossings = not crossings
        return crossings
    return inside


def star(cx, cy, outer, inner):
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        radius = outer if i % 2 == 0 else inner
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return polygon(*points)


def any_of(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def render(size, layers):
    """layers: (shape, rgb) painted in order over a clear picture of size (w, h) points."""
    width, height = size[0] * SCALE, size[1] * SCALE
    rows = []
    for py in range(height):
        row = bytearray([0])
        for px in range(width):
            r = g = b = a = 0.0
            for shape, colour in layers:
                hits = sum(shape((px + (i + 0.5) / SAMPLES) / SCALE, (py + (j + 0.5) / SAMPLES) / SCALE)
                           for i in range(SAMPLES) for j in range(SAMPLES))
                if hits == 0:
                    continue
                cover = hits / (SAMPLES * SAMPLES)
                # "Over": the new layer on what lies below, premultiplied.
                r, g, b = (colour[0] * cover + r * (1 - cover), colour[1] * cover + g * (1 - cover),
                           colour[2] * cover + b * (1 - cover))
                a = cover + a * (1 - cover)
            if a > 0:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a)))
            else:
                row += bytes(4)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def tick(x0, y0, s, width):
    return lines((x0, y0 + s * 0.5), (x0 + s * 0.38, y0 + s * 0.85), (x0 + s, y0 + s * 0.1), width=width)


# Folder, name, size in points, layers. The background each sits on is noted.
PICTURES = [
    # White on the dark blue of the access-code field.
    ("enrolment", "securityKey", (24, 24), [
        (any_of(ring(7.5, 12, 5, 2.2), lines((12.5, 12), (22, 12), width=2.2), lines((19, 12), (19, 16), width=2.2),
                lines((16, 12), (16, 15), width=2.2)), WHITE)]),
    # On white: a cyan disc with a white tick.
    ("enrolment", "thank-you-icon", (100, 100), [
        (disc(50, 50, 46), CYAN), (tick(28, 30, 44, 8), WHITE)]),
    # On white: a gold star in a cyan ring.
    ("enrolment", "congratulation-icon", (100, 100), [
        (disc(50, 50, 46), CYAN), (disc(50, 50, 38), WHITE), (star(50, 52, 30, 12), GOLD)]),
    # The health data rows, navy on their white cards.
    ("health", "physical-activity", (40, 40), [
        (any_of(disc(23, 7, 3.5), lines((21, 12), (17, 22), (23, 27), (21, 36), width=3.2),
                lines((17, 22), (10, 33), width=3.2), lines((20, 14), (28, 19), (33, 16), width=3.2),
                lines((19, 15), (11, 18), (8, 14), width=3.2)), NAVY)]),
    ("health", "sleep", (40, 40), [
        (lambda x, y: disc(18, 21, 14)(x, y) and not disc(25, 15, 12)(x, y), NAVY),
        (lines((26, 6), (33, 6), (26, 13), (33, 13), width=1.8), NAVY)]),
    ("health", "environment", (40, 40), [
        (disc(14, 13, 6), GOLD),
        (any_of(lines((14, 3), (14, 5)), lines((4, 13), (6, 13)), lines((7, 6), (8.5, 7.5)),
                lines((21, 6), (19.5, 7.5))), GOLD),
        (any_of(disc(17, 27, 6), disc(25, 22, 8), disc(32, 28, 5), rounded_rect(11, 26, 26, 8, 4)), NAVY)]),
    ("health", "sync", (40, 40), [
        (any_of(lambda x, y: ring(20, 20, 12, 3)(x, y) and not (x > 22 and y < 18) and not (x < 18 and y > 22),
                polygon((24, 4), (33, 9), (24, 14)), polygon((16, 26), (7, 31), (16, 36))), NAVY)]),
    ("health", "lab", (40, 40), [
        (any_of(lines((15, 5), (25, 5), width=2.4), lines((17, 5), (17, 16), (8, 33), (10, 36), (30, 36), (32, 33),
                                                          (23, 16), (23, 5), width=2.4)), NAVY),
        (polygon((12, 27), (28, 27), (31, 33), (29, 35), (11, 35), (9, 33)), NAVY)]),
    # Navy on the white answer fields; white on the cyan previous button.
    ("surveys", "drop-down-arrow", (16, 16), [(polygon((2, 5), (14, 5), (8, 12)), NAVY)]),
    ("questionnaires", "left-arrow", (16, 20), [(lines((12, 3), (4, 10), (12, 17), width=2.5), WHITE)]),
    # The picture beside the question about the hands: an open palm on the white row.
    ("questionnaires", "palm", (60, 80), [
        (any_of(rounded_rect(12, 34, 34, 38, 12), rounded_rect(12, 14, 8, 30, 4), rounded_rect(21, 8, 8, 34, 4),
                rounded_rect(30, 10, 8, 32, 4), rounded_rect(39, 18, 7, 26, 3.5),
                lambda x, y: segment_distance(x, y, 44, 52, 54, 38) <= 4.5), SKIN),
        (any_of(lines((20, 52), (24, 60), width=1.2), lines((28, 56), (36, 50), width=1.2)), (196, 140, 110))]),
    # On white: a green disc with a white tick.
    ("surveys", "survey-thank-you", (100, 100), [
        (disc(50, 50, 46), GREEN), (tick(28, 30, 44, 8), WHITE)]),
    # Check boxes that read on the white rows of the questionnaires and on the dark blue of the
    # sign-up screen alike: a white box with a navy edge, and a cyan box with a white tick.
    ("", "checkbox", (24, 24), [(rounded_rect(2, 2, 20, 20, 4), NAVY), (rounded_rect(4, 4, 16, 16, 2.5), WHITE)]),
    ("", "checkbox_checked", (24, 24), [(rounded_rect(2, 2, 20, 20, 4), WHITE), (rounded_rect(3, 3, 18, 18, 3.5), CYAN),
                                        (tick(6.5, 7, 11, 2.6), WHITE)]),
    # The radio buttons of the questionnaires, on white rows.
    ("", "radio", (24, 24), [(ring(12, 12, 9, 2), NAVY)]),
    ("", "selectedradio", (24, 24), [(ring(12, 12, 9, 2), CYAN), (disc(12, 12, 5), CYAN)]),
    ("", "radio-btn", (24, 24), [(ring(12, 12, 9, 2), NAVY)]),
    ("", "radio-checked", (24, 24), [(ring(12, 12, 9, 2), NAVY), (disc(12, 12, 5), NAVY)]),
]


def main(names):
    for folder, name, size, layers in PICTURES:
        if names and name not in names:
            continue
        out = os.path.join(ROOT, folder)
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, name + "@3x.png"), "wb") as file:
            file.write(render(size, layers))


if __name__ == "__main__":
    # Names given on the command line redraw only those pictures.
    main(set(sys.argv[1:]))
