#!/usr/bin/env python3
"""Writes the settings screen's row icons into resources/images/account/ and the root tab bar's Chat,
Calendar and Body Map images, plain and selected, into resources/images/ (all our own drawings)."""
import functools, os, struct, sys, zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_app_images as shapes  # noqa: E402  the shared drawing primitives

SIZE, SS = 48, 4
NAVY = (26, 31, 61)
IMAGES = os.path.join(os.path.dirname(__file__), "..", "resources", "images")
OUT = os.path.join(IMAGES, "account")
# The colours of the Home and Data tab images: grey, and dark blue when selected.
TAB_PLAIN, TAB_SELECTED = (120, 120, 120), (2, 48, 71)


# The account icons draw their strokes 3 points wide.
lines = functools.partial(shapes.lines, width=3.0)
ring = functools.partial(shapes.ring, width=3.0)
disc, any_of = shapes.disc, shapes.any_of


ICONS = {
    "forward_arrow": lines((18, 12), (30, 24), (18, 36)),
    "email_notifications": any_of(lines((8, 14), (40, 14), (40, 34), (8, 34), (8, 14)), lines((8, 14), (24, 26), (40, 14))),
    "case-study": any_of(lines((12, 6), (30, 6), (36, 12), (36, 42), (12, 42), (12, 6)),
                         lines((17, 20), (31, 20)), lines((17, 27), (31, 27)), lines((17, 34), (27, 34))),
    "notification": any_of(lines((14, 34), (14, 20), (18, 12), (24, 10), (30, 12), (34, 20), (34, 34)),
                           lines((10, 34), (38, 34)), disc(24, 39, 3)),
    "my-account-black": any_of(ring(24, 16, 7), lines((10, 40), (12, 32), (18, 28), (30, 28), (36, 32), (38, 40))),
    "support": any_of(ring(24, 24, 15), ring(24, 24, 6), lines((13, 13), (20, 20)), lines((35, 13), (28, 20)),
                      lines((13, 35), (20, 28)), lines((35, 35), (28, 28))),
    "change-password": any_of(lines((12, 22), (36, 22), (36, 40), (12, 40), (12, 22)),
                              lines((17, 22), (17, 15), (20, 9), (28, 9), (31, 15), (31, 22)), disc(24, 31, 2.5)),
}


TAB_ICONS = {
    "chat": any_of(lines((8, 10), (40, 10), (40, 30), (22, 30), (13, 38), (14, 30), (8, 30), (8, 10)),
                   disc(17, 20, 2.2), disc(24, 20, 2.2), disc(31, 20, 2.2)),
    "calendar-tab": any_of(lines((8, 12), (40, 12), (40, 40), (8, 40), (8, 12)), lines((8, 19), (40, 19)),
                       lines((16, 7), (16, 15)), lines((32, 7), (32, 15)),
                       disc(16, 26, 2), disc(24, 26, 2), disc(32, 26, 2), disc(16, 33, 2), disc(24, 33, 2)),
    "bodymap": any_of(ring(24, 9, 4.5), lines((24, 14), (24, 29)), lines((12, 19), (24, 16), (36, 19)),
                      lines((24, 29), (17, 42)), lines((24, 29), (31, 42)), ring(34, 33, 5, width=2.5)),
}


def png(shape, colour=NAVY):
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            hits = sum(shape(x + (i + 0.5) / SS, y + (j + 0.5) / SS) for i in range(SS) for j in range(SS))
            row += bytes(colour) + bytes([round(255 * hits / (SS * SS))])
        rows.append(bytes(row))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b"")


os.makedirs(OUT, exist_ok=True)
for name, shape in ICONS.items():
    with open(os.path.join(OUT, name + ".png"), "wb") as out:
        out.write(png(shape))
for name, shape in TAB_ICONS.items():
    for suffix, colour in (("", TAB_PLAIN), ("-active", TAB_SELECTED)):
        with open(os.path.join(IMAGES, name + suffix + ".png"), "wb") as out:
            out.write(png(shape, colour))
