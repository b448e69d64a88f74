"""The timed events' own pictures (Events/): one badge per event key, icon_<event key> (256 x 256),
worn by the event's stage button, its announcement and its popup; the rank race's info button
(icon_info, 96 x 96); the dark tag that carries the buttons' labels (event_tag) and the reward bars'
track and fill (bar_track, bar_fill), all drawn sliced; and the egg drop's eggs (MiniGames/Egg_<colour>, 140 x 180, and the empty
slot Egg_Slot).

Each badge is a round button of the event's own colour with its symbol: Turkey Mayhem a roast
turkey on a plate, Shine Mine a mine cart of gold, Egg Drop a hen on her nest, Treasure Hunter an
open chest with a pickaxe, Prestige Club a trophy, Cozy Nights a moon over a fan of cards."""

import math

from artkit import (INK, PALETTE as P, Svg, circle, ellipse, f, line, path, poly, rect, shade, shine,
                    star_points)

B = 256
SW = 6


def badge(fill):
    """The round button every event badge stands on: its shadow, its face and an inner ring."""
    s = Svg(B, B)
    r = B / 2 - SW - 2
    cx, cy = B / 2, B / 2 - 4
    s.add(circle(cx, cy + 8, r, shade(fill, 0.55), SW))
    s.add(circle(cx, cy, r, fill, SW))
    s.add(circle(cx, cy, r - 16, shade(fill, 1.18), 0))
    return s, cx, cy, r


def finish(s, cx, cy, r):
    s.add(shine(cx - r * 0.48, cy - r * 0.55, r * 0.26, r * 0.1, 0.4, -35))
    return s


def turkey():
    s, cx, cy, r = badge(P["orange"])
    s.add(ellipse(cx, cy + 52, 92, 24, P["white"], SW))
    s.add(ellipse(cx, cy + 48, 70, 14, shade(P["white"], 0.9), 0))
    # the drumsticks behind the body, bone ends out
    for side in (-1, 1):
        x0, x1 = cx + side * 40, cx + side * 78
        s.add(line(x0, cy + 10, x1, cy - 30, 22, INK) + line(x0, cy + 10, x1, cy - 30, 12, P["white"]))
        s.add(circle(x1 + side * 4, cy - 40, 10, P["white"], 4) + circle(x1 + side * 12, cy - 28, 10, P["white"], 4))
        s.add(ellipse(cx + side * 42, cy + 4, 26, 20, shade(P["brown"], 1.15), 4,
                      extra=f'transform="rotate({-side * 35} {f(cx + side * 42)} {f(cy + 4)})"'))
    s.add(path(f"M{f(cx - 66)},{f(cy + 44)} C{f(cx - 70)},{f(cy - 20)} {f(cx - 30)},{f(cy - 40)} {f(cx)},{f(cy - 40)} "
               f"C{f(cx + 30)},{f(cy - 40)} {f(cx + 70)},{f(cy - 20)} {f(cx + 66)},{f(cy + 44)} Z", P["brown"], SW))
    s.add(path(f"M{f(cx - 40)},{f(cy + 10)} C{f(cx - 20)},{f(cy + 24)} {f(cx + 20)},{f(cy + 24)} {f(cx + 40)},{f(cy + 10)}",
               "none", 4, stroke=shade(P["brown"], 0.7)))
    s.add(shine(cx - 26, cy - 22, 20, 8, 0.35, -20))
    # steam
    for dx in (-24, 0, 24):
        s.add(path(f"M{f(cx + dx)},{f(cy - 52)} q-8,-10 0,-20 q8,-10 0,-20", "none", 5,
                   stroke=P["white"], extra='opacity="0.85"'))
    return finish(s, cx, cy, r)


def shine_mine():
    s, cx, cy, r = badge(P["teal"])
    # the gold heap in the cart
    for x, y, k in ((-44, 0, 26), (-12, -14, 30), (24, -6, 28), (50, 6, 20), (4, 8, 24)):
        pts = [(cx + x + k * math.cos(math.radians(a)) * (1 if i % 2 else 0.8),
                cy + y + k * math.sin(math.radians(a)) * (1 if i % 2 else 0.8)) for i, a in enumerate(range(0, 360, 60))]
        s.add(poly(pts, P["gold"], 4))
        s.add(poly([pts[3], pts[4], (cx + x, cy + y)], P["yellow"], 0))
    s.add(poly([(cx - 84, cy + 6), (cx + 84, cy + 6), (cx + 66, cy + 64), (cx - 66, cy + 64)], P["grey"], SW))
    s.add(rect(cx - 90, cy - 2, 180, 16, shade(P["grey"], 0.75), SW, r=6))
    for x in (-40, 0, 40):
        s.add(line(cx + x, cy + 20, cx + x * 0.9, cy + 58, 4, shade(P["grey"], 0.6)))
    for x in (-44, 44):
        s.add(circle(cx + x, cy + 72, 18, shade(P["brown"], 0.8), SW) + circle(cx + x, cy + 72, 6, P["grey"], 3))
    for x, y, k in ((-62, -52, 16), (58, -58, 12), (20, -70, 9)):
        s.add(poly(star_points(cx + x, cy + y, k, k * 0.32, 4), P["white"], 3))
    s.add(shine(cx - 50, cy + 24, 18, 6, 0.35))
    return finish(s, cx, cy, r)


def hen(cx, cy, k, body=P["white"], sw=SW):
    """A sitting hen facing left, about 150 * k across, centred on (cx, cy)."""
    g = []
    g.append(path(f"M{f(cx + 50 * k)},{f(cy - 10 * k)} l{f(34 * k)},{f(-34 * k)} l{f(4 * k)},{f(26 * k)} "
                  f"l{f(14 * k)},{f(-10 * k)} l{f(-4 * k)},{f(40 * k)} Z", shade(body, 0.85), sw))
    g.append(ellipse(cx + 10 * k, cy + 10 * k, 66 * k, 48 * k, body, sw))
    g.append(path(f"M{f(cx - 4 * k)},{f(cy + 2 * k)} C{f(cx + 20 * k)},{f(cy + 30 * k)} {f(cx + 50 * k)},{f(cy + 26 * k)} "
                  f"{f(cx + 56 * k)},{f(cy + 4 * k)}", shade(body, 0.85), sw * 0.7))
    # head, comb, wattle, beak, eye
    hx, hy = cx - 42 * k, cy - 36 * k
    for dx, dy, rr in ((-12, -30, 10), (0, -34, 11), (12, -30, 10)):
        g.append(circle(hx + dx * k, hy + dy * k, rr * k, P["red"], sw * 0.7))
    g.append(circle(hx, hy, 30 * k, body, sw))
    g.append(poly([(hx - 26 * k, hy - 6 * k), (hx - 50 * k, hy + 4 * k), (hx - 26 * k, hy + 12 * k)], P["orange"],
                  sw * 0.7))
    g.append(ellipse(hx - 20 * k, hy + 24 * k, 7 * k, 11 * k, P["red"], sw * 0.6))
    g.append(circle(hx - 8 * k, hy - 6 * k, 5 * k, INK, 0))
    g.append(shine(hx + 6 * k, hy - 14 * k, 10 * k, 5 * k, 0.45, -30))
    return "".join(g)


def egg_path(cx, cy, w, h):
    return (f"M{f(cx)},{f(cy - h / 2)} C{f(cx + w * 0.46)},{f(cy - h / 2)} {f(cx + w / 2)},{f(cy + h * 0.06)} "
            f"{f(cx + w / 2)},{f(cy + h * 0.14)} C{f(cx + w / 2)},{f(cy + h * 0.4)} {f(cx + w * 0.26)},{f(cy + h / 2)} "
            f"{f(cx)},{f(cy + h / 2)} C{f(cx - w * 0.26)},{f(cy + h / 2)} {f(cx - w / 2)},{f(cy + h * 0.4)} "
            f"{f(cx - w / 2)},{f(cy + h * 0.14)} C{f(cx - w / 2)},{f(cy + h * 0.06)} {f(cx - w * 0.46)},{f(cy - h / 2)} "
            f"{f(cx)},{f(cy - h / 2)} Z")


def egg_drop():
    s, cx, cy, r = badge(P["sky"])
    # the nest: woven straw
    s.add(ellipse(cx, cy + 50, 86, 30, P["tan"], SW))
    for i in range(7):
        x = cx - 72 + i * 24
        s.add(path(f"M{f(x)},{f(cy + 36)} q12,14 24,0", "none", 4, stroke=shade(P["tan"], 0.65)))
    s.add(hen(cx + 2, cy - 4, 0.78))
    s.add(path(egg_path(cx + 62, cy + 44, 34, 44), "#fff3dc", 4))
    s.add(shine(cx + 54, cy + 34, 5, 9, 0.5, 20))
    return finish(s, cx, cy, r)


def treasure_hunter():
    s, cx, cy, r = badge(P["green"])
    # the pickaxe behind the chest
    s.add(f'<g transform="rotate(30 {f(cx + 30)} {f(cy - 10)})">'
          + rect(cx + 22, cy - 76, 16, 136, P["brown"], SW, r=6)
          + path(f"M{f(cx - 22)},{f(cy - 56)} Q{f(cx + 30)},{f(cy - 100)} {f(cx + 82)},{f(cy - 56)} "
                 f"L{f(cx + 74)},{f(cy - 46)} Q{f(cx + 30)},{f(cy - 78)} {f(cx - 14)},{f(cy - 46)} Z", P["grey"], SW)
          + "</g>")
    # the open lid, the gold, the box
    s.add(path(f"M{f(cx - 74)},{f(cy - 6)} L{f(cx - 64)},{f(cy - 56)} Q{f(cx)},{f(cy - 80)} {f(cx + 64)},{f(cy - 56)} "
               f"L{f(cx + 74)},{f(cy - 6)} Z", shade(P["brown"], 0.8), SW))
    for x, y in ((-40, -8), (-10, -18), (22, -12), (48, -4), (6, -2)):
        s.add(circle(cx + x, cy + y, 16, P["gold"], 4) + circle(cx + x, cy + y, 8, P["yellow"], 0))
    s.add(poly([(cx + 30, cy - 34), (cx + 44, cy - 20), (cx + 30, cy - 6), (cx + 16, cy - 20)], P["pink"], 4))
    s.add(rect(cx - 80, cy - 6, 160, 84, P["brown"], SW, r=10))
    s.add(rect(cx - 80, cy + 18, 160, 16, P["gold"], 4))
    s.add(rect(cx - 14, cy + 8, 28, 36, P["gold"], 4, r=5) + circle(cx, cy + 24, 5, INK, 0))
    s.add(shine(cx - 48, cy + 6, 20, 6, 0.35))
    return finish(s, cx, cy, r)


def prestige_club():
    s, cx, cy, r = badge(P["purple"])
    # handles, cup, stem, base
    for side in (-1, 1):
        s.add(path(f"M{f(cx + side * 46)},{f(cy - 52)} c{f(side * 40)},0 {f(side * 44)},50 {f(side * 4)},64",
                   "none", 16, stroke=INK)
              + path(f"M{f(cx + side * 46)},{f(cy - 52)} c{f(side * 40)},0 {f(side * 44)},50 {f(side * 4)},64",
                     "none", 7, stroke=P["gold"]))
    s.add(path(f"M{f(cx - 56)},{f(cy - 64)} L{f(cx + 56)},{f(cy - 64)} C{f(cx + 56)},{f(cy)} {f(cx + 30)},{f(cy + 20)} "
               f"{f(cx)},{f(cy + 20)} C{f(cx - 30)},{f(cy + 20)} {f(cx - 56)},{f(cy)} {f(cx - 56)},{f(cy - 64)} Z",
               P["gold"], SW))
    s.add(rect(cx - 12, cy + 18, 24, 30, shade(P["gold"], 0.8), SW))
    s.add(rect(cx - 46, cy + 46, 92, 22, P["gold"], SW, r=6))
    s.add(rect(cx - 58, cy + 66, 116, 16, shade(P["gold"], 0.75), SW, r=5))
    s.add(poly(star_points(cx, cy - 26, 26, 11), P["white"], 4))
    s.add(shine(cx - 30, cy - 44, 10, 18, 0.45, 10))
    return finish(s, cx, cy, r)


def cozy_nights():
    s, cx, cy, r = badge(P["navy"])
    s.add(path(f"M{f(cx + 30)},{f(cy - 92)} a44,44 0 1 0 44,56 a34,34 0 1 1 -44,-56 Z", P["yellow"], 5))
    for x, y, k in ((-64, -60, 10), (-20, -84, 7), (70, 10, 8)):
        s.add(poly(star_points(cx + x, cy + y, k, k * 0.4), P["white"], 2))
    for turn, fill in ((-24, P["blue"]), (0, P["pink"]), (24, P["gold"])):
        s.add(f'<g transform="rotate({turn} {f(cx)} {f(cy + 90)})">'
              + rect(cx - 30, cy - 20, 60, 86, fill, 5, r=8)
              + poly(star_points(cx, cy + 18, 14, 6), P["white"], 3) + "</g>")
    return finish(s, cx, cy, r)


BADGES = {
    "Event_TurkeyMayhem": turkey, "Event_ShineMine": shine_mine, "Event_EggDrop": egg_drop,
    "Event_TreasureHunter": treasure_hunter, "Event_PrestigeClub": prestige_club, "Event_CozyNights": cozy_nights,
}


def info_icon():
    s = Svg(96, 96)
    s.add(circle(48, 52, 40, shade(P["blue"], 0.6), 4))
    s.add(circle(48, 47, 40, P["blue"], 4))
    s.add(circle(48, 28, 7, P["white"], 3))
    s.add(rect(41, 40, 14, 34, P["white"], 3, r=5))
    s.add(shine(30, 26, 10, 5, 0.4, -35))
    return s


EGGS = {"Red": P["red"], "Blue": P["blue"], "Purple": P["purple"]}
RAINBOW = [P["red"], P["orange"], P["yellow"], P["lime"], P["sky"], P["purple"]]


def egg_picture(colour):
    s = Svg(140, 180)
    d = egg_path(70, 92, 120, 160)
    if colour == "Rainbow":
        s.defs.append(f'<clipPath id="egg"><path d="{d}"/></clipPath>')
        bands = "".join(f'<rect x="0" y="{f(12 + i * 27)}" width="140" height="28" fill="{c}"/>'
                        for i, c in enumerate(RAINBOW))
        s.add(f'<g clip-path="url(#egg)">{bands}</g>')
        s.add(path(d, "none", 6))
    else:
        fill = EGGS[colour]
        s.add(path(d, fill, 6))
        for x, y, k in ((48, 70, 9), (88, 96, 12), (60, 128, 8)):
            s.add(circle(x, y, k, shade(fill, 1.3), 0))
    s.add(shine(48, 50, 12, 22, 0.45, 20))
    return s


def egg_slot():
    s = Svg(140, 180)
    s.add(path(egg_path(70, 92, 116, 156), shade(P["tan"], 1.45), 5,
               extra='stroke-dasharray="14 10"', stroke=shade(P["tan"], 0.7)))
    return s


def tag():
    """The dark tag under an event button's name, time and count (96 x 48, drawn sliced, 22 px borders)."""
    s = Svg(96, 48)
    s.add(rect(3, 5, 90, 40, shade(INK, 0.9), 3, r=18))
    s.add(rect(3, 3, 90, 40, shade(P["navy"], 0.62), 3, r=18))
    s.add(shine(26, 10, 12, 3, 0.25))
    return s


def bar(fill):
    """A progress bar's track (cream) or fill (gold), 64 x 28, drawn sliced with 13 px borders."""
    s = Svg(64, 28)
    if fill:
        s.add(rect(2, 2, 60, 24, P["gold"], 3, r=11))
        s.add(rect(8, 5, 48, 6, shade(P["gold"], 1.35), 0, r=3))
    else:
        s.add(rect(2, 2, 60, 24, shade(P["tan"], 1.5), 3, r=11))
        s.add(rect(6, 17, 52, 5, shade(P["tan"], 1.2), 0, r=2))
    return s


def write_all():
    tag().write("Events", "event_tag")
    bar(False).write("Events", "bar_track")
    bar(True).write("Events", "bar_fill")
    for key, draw in BADGES.items():
        draw().write("Events", f"icon_{key}")
    info_icon().write("Events", "icon_info")
    for colour in list(EGGS) + ["Rainbow"]:
        egg_picture(colour).write("MiniGames", f"Egg_{colour}")
    egg_slot().write("MiniGames", "Egg_Slot")


if __name__ == "__main__":
    write_all()
