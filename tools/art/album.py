"""The card album's and the pack opening's own pictures (MiniGames/): the album's cover (900 x 860),
its paper (Album_Page, the front of a paper, and Album_PageBack, the back, 440 x 840) and the
inside cover left of the first page (Album_InsideCover); the card view's frame (Card_Frame,
128 x 176, drawn sliced with 28 px borders), the back a card not yet owned shows (Card_Back,
256 x 352), the star slots (Star_On, Star_Off, 64 x 64), the paid mark (Check_Mark, 64 x 64) and
the album icon the opened cards fly into (Album_Icon, 150 x 130)."""

import math

from artkit import INK, PALETTE as P, Svg, circle, line, path, poly, rect, shade, shine, star_points

LEATHER = "#7a3b2e"
H = 840  # a page's height; the cover is 20 taller
PAPER = "#fbf5e6"


def emblem(cx, cy, r, fill=P["gold"], sw=5):
    """The album's emblem: three fanned cards in a ring."""
    out = [circle(cx, cy, r, shade(fill, 0.85), sw), circle(cx, cy, r * 0.8, fill, sw * 0.7)]
    for turn, c in ((-22, P["blue"]), (0, P["pink"]), (22, P["teal"])):
        out.append(f'<g transform="rotate({turn} {cx} {cy + r * 0.6})">'
                   + rect(cx - r * 0.24, cy - r * 0.5, r * 0.48, r * 0.7, c, sw * 0.7, r=r * 0.06)
                   + poly(star_points(cx, cy - r * 0.15, r * 0.12, r * 0.05), P["white"], 0) + "</g>")
    out.append(shine(cx - r * 0.4, cy - r * 0.5, r * 0.22, r * 0.1, 0.4, -30))
    return "".join(out)


def cover():
    s = Svg(900, H + 20)
    s.add(rect(6, 10, 888, H + 4, shade(LEATHER, 0.6), 8, r=28))
    s.add(rect(6, 4, 888, H, LEATHER, 8, r=28))
    s.add(rect(26, 22, 848, H - 36, "none", 4, r=18, stroke=shade(LEATHER, 1.3), extra='stroke-dasharray="12 8"'))
    s.add(rect(436, 4, 28, H, shade(LEATHER, 0.7), 0))
    for y in (90, (H + 8) / 2, H - 80):
        s.add(rect(430, y - 22, 40, 44, P["gold"], 4, r=6))
    s.add(shine(140, 40, 90, 10, 0.25))
    return s


def page(back):
    s = Svg(440, H)
    s.add(rect(3, 3, 434, H - 6, PAPER if not back else shade(PAPER, 0.97), 4, r=10))
    s.add(rect(18, 18, 404, H - 36, "none", 3, r=8, stroke=shade(P["tan"], 1.2)))
    # the spine's shade on the side that meets it
    x = 3 if not back else 407
    s.add(f'<rect x="{x}" y="3" width="30" height="{H - 6}" fill="{shade(P["tan"], 0.8)}" opacity="0.25"/>')
    for cx, cy in ((34, 34), (406, 34), (34, H - 34), (406, H - 34)):
        s.add(poly(star_points(cx, cy, 9, 4, 4), shade(P["tan"], 1.1), 0))
    if back:
        s.add(f'<g opacity="0.35">{emblem(220, H / 2, 100, P["tan"], 4)}</g>')
    return s


def inside_cover():
    s = Svg(440, H)
    s.add(rect(3, 3, 434, H - 6, shade(P["navy"], 1.1), 4, r=10))
    for i in range(18):
        x = (i * 137 + 50) % 400 + 20
        y = (i * 211 + 40) % (H - 60) + 30
        s.add(poly(star_points(x, y, 8 + (i % 3) * 3, 3 + (i % 3), 4), P["white"], 0, extra='opacity="0.35"'))
    s.add(emblem(220, H / 2 - 20, 120))
    s.add(rect(60, H / 2 + 140, 320, 16, P["gold"], 3, r=8))
    s.add(f'<rect x="407" y="3" width="30" height="{H - 6}" fill="{INK}" opacity="0.25"/>')
    return s


def card_frame():
    s = Svg(128, 176)
    s.add(rect(4, 8, 120, 164, shade(P["tan"], 0.7), 4, r=16))
    s.add(rect(4, 4, 120, 164, P["white"], 4, r=16))
    s.add(rect(12, 12, 104, 148, "none", 3, r=10, stroke=shade(P["tan"], 1.1)))
    s.add(shine(30, 14, 14, 4, 0.5))
    return s


def card_back():
    s = Svg(256, 352)
    s.add(rect(6, 6, 244, 340, P["purple"], 8, r=24))
    s.add(rect(24, 24, 208, 304, shade(P["purple"], 0.8), 4, r=14))
    for i in range(5):
        for j in range(7):
            x, y = 50 + i * 39, 52 + j * 41
            s.add(poly([(x, y - 8), (x + 8, y), (x, y + 8), (x - 8, y)], shade(P["purple"], 1.2), 0))
    s.add(emblem(128, 176, 62))
    s.add(shine(70, 40, 40, 10, 0.3, -10))
    return s


def rare_glow():
    # The soft gold glow behind a rare card: a card-shaped light, blurred out to transparent.
    s = Svg(176, 224)
    s.defs.append('<filter id="glow" x="-20%" y="-20%" width="140%" height="140%">'
                  '<feGaussianBlur stdDeviation="9"/></filter>')
    s.add(f'<rect x="24" y="24" width="128" height="176" rx="18" fill="{P["gold"]}" opacity="0.9" filter="url(#glow)"/>')
    s.add(f'<rect x="30" y="30" width="116" height="164" rx="14" fill="#fff2b0" opacity="0.7" filter="url(#glow)"/>')
    return s


def star(on):
    s = Svg(64, 64)
    fill = P["gold"] if on else shade(P["grey"], 0.8)
    s.add(poly(star_points(32, 34, 28, 12), fill, 4))
    if on:
        s.add(shine(24, 22, 7, 4, 0.5, -30))
    return s


def check_mark():
    s = Svg(64, 64)
    s.add(circle(32, 32, 28, P["green"], 4))
    s.add(path("M18,33 L28,43 L47,22", "none", 10, stroke=INK) + path("M18,33 L28,43 L47,22", "none", 5,
                                                                       stroke=P["white"]))
    s.add(shine(22, 18, 7, 4, 0.45, -30))
    return s


def album_icon():
    s = Svg(150, 130)
    s.add(rect(14, 16, 126, 104, shade(LEATHER, 0.6), 5, r=14))
    s.add(rect(10, 10, 126, 104, LEATHER, 5, r=14))
    s.add(rect(20, 10, 14, 104, shade(LEATHER, 0.75), 0))
    s.add(emblem(82, 62, 30))
    s.add(shine(50, 18, 24, 5, 0.3))
    return s


def write_all():
    cover().write("MiniGames", "Album_Cover")
    page(False).write("MiniGames", "Album_Page")
    page(True).write("MiniGames", "Album_PageBack")
    inside_cover().write("MiniGames", "Album_InsideCover")
    card_frame().write("MiniGames", "Card_Frame")
    card_back().write("MiniGames", "Card_Back")
    rare_glow().write("MiniGames", "Card_RareGlow")
    star(True).write("MiniGames", "Star_On")
    star(False).write("MiniGames", "Star_Off")
    check_mark().write("MiniGames", "Check_Mark")
    album_icon().write("MiniGames", "Album_Icon")


if __name__ == "__main__":
    write_all()
