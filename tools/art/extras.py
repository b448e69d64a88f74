"""The remaining keys loaded outside atlases: the card pack opening's wrapper (MiniGames/
CardPack_<A..D>_Head 300 x 80 and _Body 300 x 260, the item icons' colours and marks), the
prestige room's grade backdrops (Events/bg_prestige_room_<0..5>, 1080 x 1920: a gradient sky of
the grade's colour over a stage floor) and the cheat menu's arrow (Other/cheat_popup_arrow)."""

from artkit import PALETTE as P, Svg, circle, f, line, poly, rect, shade, shine, star_points
from items import mark

PACKS = {"A": (P["green"], "circle"), "B": (P["blue"], "diamond"), "C": (P["purple"], "star"),
         "D": (P["orange"], "crown")}


def pack_head(colour):
    s = Svg(300, 80)
    s.add(rect(6, 10, 288, 64, shade(colour, 0.78), 5, r=10))
    for x in range(22, 290, 14):
        s.add(line(x, 22, x, 62, 4, shade(colour, 0.6)))
    s.add(shine(60, 24, 40, 6, 0.35))
    return s


def pack_body(colour, kind):
    s = Svg(300, 260)
    s.add(rect(6, 4, 288, 250, colour, 5, r=14))
    s.add(circle(150, 126, 78, P["white"], 5))
    s.add(mark(kind, 150, 126, 42, shade(colour, 0.9), 5))
    s.add(shine(60, 70, 22, 50, 0.3, 10))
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
    s = Svg(64, 64)
    s.add(poly([(8, 24), (36, 24), (36, 10), (58, 32), (36, 54), (36, 40), (8, 40)], P["gold"], 4))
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
