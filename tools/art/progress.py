"""The progression popups' and the tutorial's own pictures.

Popups/: the star level-up's big star and the burst behind it, the star icons of the star track,
the upgrade bar and the cards' grade row (filled and empty), the lock, the upgrade card and star
track card frames (sliced), the card's "complete" ribbon, the power-up token, the reward rows'
fanfare, the options' sliding switch (its track, drawn white for the switch to tint, and knob), the chosen avatar's frame and the
edit-name button, and the cloud curtain between screens.
Hud/: the tutorial's pointing hand, the highlight's hole edges (a round hole stretched over a
round target; a rounded-corner hole drawn sliced over any other) and the red dot of the HUD's
buttons.
"""

import math

from artkit import INK, PALETTE as P, Svg, circle, f, line, path, poly, rect, shade, shine, star_points


def star_shape(cx, cy, r, fill=P["gold"], sw=4, inner=0.5):
    """A gold star with a lighter inner star and the highlight."""
    return (poly(star_points(cx, cy, r, r * inner), fill, sw)
            + poly(star_points(cx, cy + r * 0.04, r * 0.62, r * 0.62 * inner), shade(fill, 1.3), 0)
            + shine(cx - r * 0.28, cy - r * 0.3, r * 0.2, r * 0.1, 0.45, -30))


def big_star():
    s = Svg(320, 320)
    s.add(poly(star_points(160, 172, 146, 74), shade(P["orange"], 0.8), 8))
    s.add(star_shape(160, 160, 146, P["gold"], 8, 0.5))
    return s


def burst():
    # Soft rays and glints behind the big star (no outline: a glow).
    s = Svg(600, 600)
    d = ""
    n = 16
    for i in range(n):
        a = 2 * math.pi * i / n
        b = math.pi / n * 0.55
        d += (f"M300,300 L{f(300 + 300 * math.cos(a - b))},{f(300 + 300 * math.sin(a - b))} "
              f"L{f(300 + 300 * math.cos(a + b))},{f(300 + 300 * math.sin(a + b))} Z ")
    s.add(f'<circle cx="300" cy="300" r="210" fill="{P["yellow"]}" opacity="0.35"/>')
    s.add(f'<path d="{d}" fill="{P["yellow"]}" opacity="0.45"/>')
    s.add(f'<circle cx="300" cy="300" r="130" fill="#ffffff" opacity="0.35"/>')
    for cx, cy, r in ((120, 140, 16), (480, 120, 12), (510, 430, 18), (90, 450, 11), (300, 40, 10), (300, 560, 12)):
        s.add(poly(star_points(cx, cy, r, r * 0.28, n=4), "#ffffff", 0, extra='opacity="0.9"'))
    return s


def star_icon(filled):
    s = Svg(64, 64)
    if filled:
        s.add(star_shape(32, 34, 29, P["gold"], 3, 0.5))
    else:
        s.add(poly(star_points(32, 34, 29, 14.5), shade(P["grey"], 0.7), 3))
        s.add(poly(star_points(32, 35, 18, 9), shade(P["grey"], 0.6), 0))
    return s


def lock():
    s = Svg(96, 112)
    s.add(path("M28,52 V36 a20,20 0 0 1 40,0 V52", "none", 10))
    s.add(path("M28,52 V36 a20,20 0 0 1 40,0 V52", "none", 5, stroke=P["grey"]))
    s.add(rect(12, 48, 72, 58, P["gold"], 4, r=12))
    s.add(rect(20, 56, 56, 14, shade(P["gold"], 1.3), 0, r=6))
    s.add(circle(48, 76, 8, INK, 0))
    s.add(rect(45, 78, 6, 16, INK, 0, r=3))
    return s


def card_frame(fill, band):
    # 128 x 128, 40 px borders: the rounded frame and its inner band stay in the corners.
    s = Svg(128, 128)
    s.add(rect(4, 8, 120, 116, shade(band, 0.75), 4, r=24))
    s.add(rect(4, 4, 120, 116, fill, 4, r=24))
    s.add(rect(12, 12, 104, 100, "none", 3, r=17, stroke=band))
    s.add(shine(32, 12, 12, 3, 0.5))
    return s


def ribbon():
    # 240 x 60: a deep green banner with folded tails (the label stays a white text on it, its
    # highlight a thin line above the letters).
    band = shade(P["green"], 0.7)
    s = Svg(240, 60)
    s.add(poly([(4, 14), (30, 14), (30, 54), (16, 46), (4, 54)], shade(P["green"], 0.5), 3))
    s.add(poly([(236, 14), (210, 14), (210, 54), (224, 46), (236, 54)], shade(P["green"], 0.5), 3))
    s.add(rect(20, 6, 200, 44, band, 4, r=10))
    s.add(rect(30, 9, 180, 4, shade(band, 1.3), 0, r=2))
    return s


def power_up():
    s = Svg(90, 90)
    s.add(circle(45, 47, 40, shade(P["orange"], 0.75), 4))
    s.add(circle(45, 44, 38, P["orange"], 4))
    s.add(poly([(45, 16), (68, 44), (55, 44), (55, 70), (35, 70), (35, 44), (22, 44)], P["yellow"], 4))
    s.add(shine(30, 26, 10, 5, 0.45, -30))
    return s


def fanfare():
    # Gold rays behind a reward's icon (no outline: a glow).
    s = Svg(240, 240)
    d = ""
    n = 12
    for i in range(n):
        a = 2 * math.pi * i / n
        b = math.pi / n * 0.5
        d += (f"M120,120 L{f(120 + 118 * math.cos(a - b))},{f(120 + 118 * math.sin(a - b))} "
              f"L{f(120 + 118 * math.cos(a + b))},{f(120 + 118 * math.sin(a + b))} Z ")
    s.add(f'<circle cx="120" cy="120" r="92" fill="{P["yellow"]}" opacity="0.3"/>')
    s.add(f'<path d="{d}" fill="{P["gold"]}" opacity="0.45"/>')
    s.add(f'<circle cx="120" cy="120" r="62" fill="#ffffff" opacity="0.35"/>')
    return s


def switch_track():
    # Drawn white: the switch tints it by its state (green on, grey off).
    fill = "#ffffff"
    s = Svg(200, 90)
    s.add(rect(4, 8, 192, 78, shade(fill, 0.6), 4, r=39))
    s.add(rect(4, 4, 192, 78, fill, 4, r=39))
    s.add(rect(16, 12, 168, 16, "#ffffff", 0, r=8, extra='opacity="0.6"'))
    s.add(rect(14, 58, 172, 14, "#d8d8d8", 0, r=7))
    return s


def switch_knob():
    s = Svg(80, 80)
    s.add(circle(40, 42, 34, shade(P["grey"], 0.8), 4))
    s.add(circle(40, 39, 33, P["white"], 4))
    s.add(shine(30, 28, 10, 5, 0.6, -30))
    return s


def avatar_frame():
    # 160 x 160: a gold frame around the picture (the middle stays clear) with a check badge.
    s = Svg(160, 160)
    s.add(rect(6, 6, 148, 148, "none", 14, r=22))
    s.add(rect(6, 6, 148, 148, "none", 8, r=22, stroke=P["gold"]))
    s.add(circle(132, 132, 22, P["green"], 4))
    s.add(path("M121,132 L129,140 L144,124", "none", 6, stroke=P["white"]))
    return s


def edit_button():
    s = Svg(90, 90)
    s.add(circle(45, 48, 40, shade(P["blue"], 0.6), 4))
    s.add(circle(45, 44, 39, P["blue"], 4))
    # A pencil lying from the lower left to the upper right.
    s.add('<g transform="rotate(-45 45 44)">')
    s.add(rect(22, 36, 40, 16, P["gold"], 3, r=2))
    s.add(rect(56, 36, 10, 16, P["pink"], 3, r=3))
    s.add(poly([(22, 36), (10, 44), (22, 52)], P["tan"], 3))
    s.add(poly([(14, 41.5), (10, 44), (14, 46.5)], INK, 0))
    s.add("</g>")
    s.add(shine(30, 24, 10, 5, 0.4, -30))
    return s


def pointer():
    # 120 x 120: a hand pointing up, its fingertip at (36, 8) (the pointer's pivot).
    s = Svg(120, 120)
    hand = ("M28,16 a8,8 0 0 1 16,0 V58 "
            "a7,7 0 0 1 14,-1 V62 a7,7 0 0 1 14,0 V66 a7,7 0 0 1 14,1 V86 "
            "C86,102 76,114 60,114 H48 C38,114 30,108 24,98 L10,74 "
            "a7,7 0 0 1 12,-7 L28,76 Z")
    s.add(path(hand, P["white"], 5))
    s.add(line(58, 60, 58, 76, 4) + line(72, 64, 72, 78, 4))
    s.add(rect(30, 98, 52, 16, P["sky"], 4, r=5))
    s.add(shine(33, 22, 4, 9, 0.5))
    return s


def hole_round():
    # White outside a round hole (tinted by the highlight's dim colour), a soft edge inside.
    s = Svg(256, 256)
    s.defs.append('<filter id="soft" x="-10%" y="-10%" width="120%" height="120%">'
                  '<feGaussianBlur stdDeviation="3"/></filter>')
    s.add('<path fill="#ffffff" fill-rule="evenodd" filter="url(#soft)" '
          'd="M-16,-16 H272 V272 H-16 Z M128,6 a122,122 0 1 0 0.01,0 Z"/>')
    # The blur fades at the picture's own border; a sharp rim outside the soft edge keeps the
    # border opaque, so no lighter line frames the hole.
    s.add('<path fill="#ffffff" fill-rule="evenodd" d="M0,0 H256 V256 H0 Z M128,1 a127,127 0 1 0 0.01,0 Z"/>')
    return s


def hole_corners():
    # 128 x 128, drawn sliced with 48 px borders: white outside a hole with rounded corners.
    s = Svg(128, 128)
    s.defs.append('<filter id="soft" x="-10%" y="-10%" width="120%" height="120%">'
                  '<feGaussianBlur stdDeviation="2"/></filter>')
    s.add('<path fill="#ffffff" fill-rule="evenodd" filter="url(#soft)" '
          'd="M-16,-16 H144 V144 H-16 Z M44,4 H84 A40,40 0 0 1 124,44 V84 A40,40 0 0 1 84,124 H44 '
          'A40,40 0 0 1 4,84 V44 A40,40 0 0 1 44,4 Z"/>')
    s.add('<path fill="#ffffff" fill-rule="evenodd" d="M0,0 H128 V128 H0 Z M44,1 H84 A43,43 0 0 1 127,44 V84 '
          'A43,43 0 0 1 84,127 H44 A43,43 0 0 1 1,84 V44 A43,43 0 0 1 44,1 Z"/>')
    return s


def red_dot():
    s = Svg(40, 40)
    s.add(circle(20, 20, 16, P["red"], 3.5, stroke=P["white"]))
    s.add(shine(15, 13, 5, 3, 0.5, -30))
    return s


def cloud_curtain():
    # 540 x 960, stretched over the screen: the curtain that comes down between screens (and
    # behind the star level-up while the star track is built): banks of soft clouds on a pale
    # sky, no outline (a curtain, not an icon).
    import random
    r = random.Random(960)
    s = Svg(540, 960)
    s.add(rect(0, 0, 540, 960, "#dcecfb", 0))
    for row, (y, colour, size) in enumerate(((40, "#c8e0f6", 80), (230, "#eef6fe", 95), (430, "#ffffff", 105),
                                              (640, "#eef6fe", 95), (850, "#ffffff", 110))):
        x = -60 + r.uniform(0, 40)
        while x < 600:
            rr = size * r.uniform(0.7, 1.1)
            s.add(circle(x, y + r.uniform(-30, 30), rr, shade(colour, 0.94), 0))
            s.add(circle(x - rr * 0.1, y - rr * 0.12 + r.uniform(-30, 30), rr * 0.92, colour, 0))
            x += rr * r.uniform(1.0, 1.4)
        s.add(rect(0, y + 20, 540, 260 if row < 4 else 140, colour, 0))
    for _ in range(14):
        x, y, k = r.uniform(30, 510), r.uniform(60, 900), r.uniform(0.6, 1.2)
        s.add(shine(x, y, 40 * k, 12 * k, 0.35))
    return s


def scaled(svg, w, h):
    """The picture written at w x h, drawn on its own grid."""
    out = Svg(w, h)
    out.defs = svg.defs
    out.add(f'<g transform="scale({round(w / svg.w, 4):g})">')
    out.parts += svg.parts
    out.add("</g>")
    return out


def write_all():
    scaled(big_star(), 480, 480).write("Popups", "star_levelup")
    scaled(burst(), 900, 900).write("Popups", "star_levelup_burst")
    star_icon(True).write("Popups", "star_icon")
    star_icon(False).write("Popups", "star_icon_empty")
    lock().write("Popups", "lock")
    card_frame(P["white"], shade(P["tan"], 1.2)).write("Popups", "upgrade_card")
    card_frame("#fff6df", P["gold"]).write("Popups", "star_card")
    ribbon().write("Popups", "ribbon_complete")
    power_up().write("Popups", "power_up")
    fanfare().write("Popups", "fanfare")
    switch_track().write("Popups", "switch_track")
    switch_knob().write("Popups", "switch_knob")
    avatar_frame().write("Popups", "avatar_frame")
    edit_button().write("Popups", "btn_edit")
    pointer().write("Hud", "tutorial_pointer")
    hole_round().write("Hud", "highlight_hole_round")
    hole_corners().write("Hud", "highlight_hole_corners")
    red_dot().write("Hud", "red_dot")
    cloud_curtain().write("Popups", "transition_cloud")


if __name__ == "__main__":
    write_all()
