"""The remaining keys loaded outside atlases: the card pack opening's wrapper (MiniGames/
CardPack_<A..D>_Head 300 x 80 and _Body 300 x 260, the item icons' colours and marks), the
prestige room's grade backdrops (Events/bg_prestige_room_<0..5>, 1080 x 1920: a gradient sky of
the grade's colour over a stage floor) and the cheat menu's arrow (Other/cheat_popup_arrow)."""

from artkit import PALETTE as P, Svg, circle, f, line, path, poly, rect, shade, shine, star_points
from items import mark

PACKS = {"A": (P["green"], "circle"), "B": (P["blue"], "diamond"), "C": (P["purple"], "star"),
         "D": (P["orange"], "crown")}


def pack_head(colour):
    """The pack's tear-off top: a crimped foil strip whose lower edge is the zigzag tear line."""
    s = Svg(300, 80)
    zig = " ".join(f"L{f(294 - i * 12)},{f(70 if i % 2 == 0 else 62)}" for i in range(25))
    s.add(path(f"M6,12 L294,12 L294,66 {zig} L6,66 Z", shade(colour, 0.8), 5))
    for x in range(20, 290, 12):
        s.add(line(x, 20, x, 52, 3, shade(colour, 0.58)))
    s.add(rect(6, 6, 288, 12, shade(colour, 1.2), 4, r=4))
    s.add(shine(70, 30, 44, 6, 0.35))
    return s


def pack_body(colour, kind):
    """The pack's foil body: a crimped bottom seam, a glossy band, the kind's mark in a ring."""
    s = Svg(300, 260)
    zig = " ".join(f"L{f(6 + i * 12)},{f(6 if i % 2 == 0 else 14)}" for i in range(25))
    outline = f"M6,10 {zig} L294,10 L294,226 L6,226 Z"
    s.add(path(outline, colour, 5))
    s.add(path("M8,120 L150,12 L210,12 L8,170 Z", shade(colour, 1.18), 0, extra='opacity="0.7"'))
    s.add(path(outline, "none", 5))
    s.add(rect(6, 222, 288, 32, shade(colour, 0.78), 5, r=4))
    for x in range(20, 290, 12):
        s.add(line(x, 230, x, 246, 3, shade(colour, 0.58)))
    s.add(circle(150, 118, 72, shade(colour, 0.7), 5))
    s.add(circle(150, 114, 66, P["white"], 5))
    s.add(mark(kind, 150, 114, 38, shade(colour, 0.9), 5))
    for x, y, k in ((44, 60, 14), (256, 180, 12), (246, 48, 9)):
        s.add(poly(star_points(x, y, k, k * 0.35, 4), P["white"], 3))
    s.add(shine(66, 76, 16, 40, 0.3, 10))
    return s


def prestige_room(grade):
    tops = [P["navy"], P["brown"], P["grey"], P["gold"], P["teal"], P["purple"]]
    top = tops[grade]
    s = Svg(1080, 1920)
    s.defs.append(f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{shade(top, 0.45)}"/>'
                  f'<stop offset="1" stop-color="{shade(top, 1.35)}"/></linearGradient>')
    s.add('<rect width="1080" height="1920" fill="url(#sky)"/>')
    for i in range(3 + grade * 3):
        x = (i * 397 + 120) % 1000 + 40
        y = (i * 263 + 90) % 900 + 60
        s.add(poly(star_points(x, y, 18 + (i % 3) * 6, 6, 4), P["white"], 0, extra='opacity="0.6"'))
    s.add(f'<ellipse cx="540" cy="1760" rx="760" ry="300" fill="{shade(top, 0.6)}"/>')
    s.add(f'<ellipse cx="540" cy="1820" rx="700" ry="220" fill="{shade(top, 0.4)}"/>')
    return s


def arrow():
    """The cheat menu's dropdown arrow: a light triangle pointing down, where the list opens (64 x 44,
    the shape of the dropdown's arrow box)."""
    s = Svg(64, 44)
    s.add(poly([(6, 6), (58, 6), (32, 38)], P["white"], 4))
    return s


def write_all():
    for letter, (colour, kind) in PACKS.items():
        pack_head(colour).write("MiniGames", f"CardPack_{letter}_Head")
        pack_body(colour, kind).write("MiniGames", f"CardPack_{letter}_Body")
    for grade in range(6):
        prestige_room(grade).write("Events", f"bg_prestige_room_{grade}")
    arrow().write("Other", "cheat_popup_arrow")


if __name__ == "__main__":
    write_all()
