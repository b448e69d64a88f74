"""The item icons: Atlas_Item (128 x 128), every picture written under its "item_" key and its
short key (the atlas holds both names for one item)."""

import math

from artkit import (INK, PALETTE as P, Svg, circle, ellipse, f, line, path, poly, rect, shade, shine,
                    star_points)

W = 128
SW = 4


def coin(cx, cy, r, sw=SW):
    """A gold coin face: rim, inner ring, a raised diamond mark and the highlight."""
    out = [circle(cx, cy, r, P["gold"], sw),
           circle(cx, cy, r * 0.74, shade(P["gold"], 0.86), sw * 0.6),
           poly([(cx, cy - r * 0.42), (cx + r * 0.3, cy), (cx, cy + r * 0.42), (cx - r * 0.3, cy)],
                P["yellow"], sw * 0.6),
           shine(cx - r * 0.38, cy - r * 0.42, r * 0.34, r * 0.18, 0.45, -35)]
    return "".join(out)


def coin_edge(cx, cy, rx, ry, sw=SW):
    """A coin lying flat, seen from above at an angle: its thickness then its face."""
    return (path(f"M{f(cx - rx)},{f(cy)} v{f(ry * 0.5)} a{f(rx)},{f(ry)} 0 0 0 {f(2 * rx)},0 v{f(-ry * 0.5)}",
                 shade(P["gold"], 0.75), sw)
            + ellipse(cx, cy, rx, ry, P["gold"], sw)
            + ellipse(cx, cy, rx * 0.7, ry * 0.7, shade(P["gold"], 0.86), sw * 0.6))


def die(cx, cy, s, face=5, fill=P["white"], pip=INK, turn=0, sw=SW):
    """A die seen from the front, slightly turned: rounded square with pips."""
    spots = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
             4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
             6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}[face]
    g = [f'<g transform="rotate({f(turn)} {f(cx)} {f(cy)})">',
         rect(cx - s / 2, cy - s / 2, s, s, fill, sw, r=s * 0.2),
         rect(cx - s / 2 + sw, cy + s * 0.18, s - 2 * sw, s * 0.28, shade(fill, 0.88), 0, r=s * 0.12)]
    for dx, dy in spots:
        g.append(circle(cx + dx * s * 0.26, cy + dy * s * 0.26, s * 0.085, pip, 0))
    g.append(shine(cx - s * 0.2, cy - s * 0.28, s * 0.2, s * 0.08, 0.45))
    g.append("</g>")
    return "".join(g)


def shield(cx, cy, s, fill=P["blue"], rim=P["gold"], mark=True, sw=SW):
    w, h = s * 0.8, s
    d = (f"M{f(cx)},{f(cy - h / 2)} L{f(cx + w / 2)},{f(cy - h * 0.36)} "
         f"C{f(cx + w / 2)},{f(cy + h * 0.12)} {f(cx + w * 0.3)},{f(cy + h * 0.36)} {f(cx)},{f(cy + h / 2)} "
         f"C{f(cx - w * 0.3)},{f(cy + h * 0.36)} {f(cx - w / 2)},{f(cy + h * 0.12)} {f(cx - w / 2)},{f(cy - h * 0.36)} Z")
    inner = (f"M{f(cx)},{f(cy - h * 0.36)} L{f(cx + w * 0.34)},{f(cy - h * 0.26)} "
             f"C{f(cx + w * 0.34)},{f(cy + h * 0.06)} {f(cx + w * 0.2)},{f(cy + h * 0.24)} {f(cx)},{f(cy + h * 0.36)} "
             f"C{f(cx - w * 0.2)},{f(cy + h * 0.24)} {f(cx - w * 0.34)},{f(cy + h * 0.06)} {f(cx - w * 0.34)},{f(cy - h * 0.26)} Z")
    out = path(d, rim, sw) + path(inner, fill, sw * 0.6)
    if mark:
        out += poly([(cx - w * 0.2, cy - h * 0.06), (cx, cy + h * 0.12), (cx + w * 0.2, cy - h * 0.06),
                     (cx + w * 0.2, cy + h * 0.05), (cx, cy + h * 0.23), (cx - w * 0.2, cy + h * 0.05)],
                    P["white"], sw * 0.5)
    out += shine(cx - w * 0.14, cy - h * 0.2, w * 0.12, h * 0.08, 0.4, -30)
    return out


def mark(kind, cx, cy, r, fill, sw=3):
    """A letter-free shape mark: circle, diamond, star or crown."""
    if kind == "circle":
        return circle(cx, cy, r, fill, sw)
    if kind == "diamond":
        return poly([(cx, cy - r * 1.15), (cx + r * 0.9, cy), (cx, cy + r * 1.15), (cx - r * 0.9, cy)], fill, sw)
    if kind == "star":
        return poly(star_points(cx, cy, r * 1.2, r * 0.5), fill, sw)
    return poly([(cx - r, cy + r * 0.7), (cx - r * 1.1, cy - r * 0.6), (cx - r * 0.45, cy - r * 0.05),
                 (cx, cy - r * 0.9), (cx + r * 0.45, cy - r * 0.05), (cx + r * 1.1, cy - r * 0.6),
                 (cx + r, cy + r * 0.7)], fill, sw)


def card_pack(colour, kind):
    s = Svg(W, W)
    body = colour
    s.add(path("M30,22 L98,22 L104,30 L104,106 L98,114 L30,114 L24,106 L24,30 Z", body, SW))
    # the crimped seal at the top and the bottom
    for y in (22, 102):
        s.add(rect(24, y, 80, 12, shade(body, 0.78), SW * 0.75))
        for x in range(30, 100, 8):
            s.add(line(x, y + 3, x, y + 9, 2, shade(body, 0.6)))
    s.add(circle(64, 68, 24, P["white"], SW * 0.75))
    s.add(mark(kind, 64, 68, 13, shade(body, 0.9)))
    s.add(shine(42, 50, 8, 22, 0.35, 10))
    return s


def egg():
    s = Svg(W, W)
    s.add(path("M64,14 C92,14 106,60 106,80 C106,104 88,116 64,116 C40,116 22,104 22,80 C22,60 36,14 64,14 Z",
               "#fff3dc", SW))
    for cx, cy, r in ((50, 58, 7), (78, 72, 9), (56, 92, 6), (84, 98, 5), (66, 40, 5)):
        s.add(circle(cx, cy, r, P["tan"], 0))
    s.add(shine(48, 40, 10, 18, 0.5, 20))
    return s


def treasure_map():
    s = Svg(W, W)
    s.add(path("M18,30 L46,20 L82,30 L110,20 L110,98 L82,108 L46,98 L18,108 Z", "#f1dfb2", SW))
    s.add(line(46, 20, 46, 98, 3, shade("#f1dfb2", 0.7)))
    s.add(line(82, 30, 82, 108, 3, shade("#f1dfb2", 0.7)))
    s.add(path("M28,88 C40,70 52,84 62,66 C70,52 78,60 84,50", "none", 3,
               extra='stroke-dasharray="6 6"', stroke=P["brown"]))
    s.add(line(82, 40, 98, 56, 6, P["red"]) + line(98, 40, 82, 56, 6, P["red"]))
    s.add(shine(32, 38, 10, 6, 0.35))
    return s


def drumstick():
    s = Svg(W, W)
    s.add(path("M74,76 L98,100", "none", 14, stroke=INK) + path("M74,76 L98,100", "none", 7, stroke=P["white"]))
    s.add(circle(102, 96, 8, P["white"], SW) + circle(96, 104, 8, P["white"], SW))
    s.add(path("M30,28 C50,10 86,18 90,44 C94,66 78,84 56,84 C36,84 18,64 22,46 C23,38 26,32 30,28 Z",
               P["orange"], SW))
    s.add(path("M38,60 C48,70 64,72 76,64", "none", 3, stroke=shade(P["orange"], 0.7)))
    s.add(shine(44, 36, 14, 8, 0.4, -25))
    return s


def nugget():
    s = Svg(W, W)
    s.add(poly([(30, 78), (40, 46), (64, 34), (90, 44), (102, 72), (86, 96), (52, 100)], P["gold"], SW))
    s.add(poly([(40, 46), (64, 34), (66, 60), (48, 70)], P["yellow"], SW * 0.6))
    s.add(poly([(66, 60), (90, 44), (102, 72), (80, 76)], shade(P["gold"], 0.85), SW * 0.6))
    for cx, cy, r in ((26, 30, 10), (104, 26, 8), (108, 104, 6)):
        s.add(poly(star_points(cx, cy, r, r * 0.3, 4), P["yellow"], 2))
    s.add(shine(52, 50, 8, 5, 0.5, -30))
    return s


def prestige(tier):
    colours = [P["brown"], P["grey"], P["gold"], P["teal"], P["purple"]]
    c = colours[tier - 1]
    s = Svg(W, W)
    pts = [(64 + 50 * math.cos(math.radians(a)), 64 + 50 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    s.add(poly(pts, shade(c, 0.8), SW))
    pts = [(64 + 38 * math.cos(math.radians(a)), 64 + 38 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    s.add(poly(pts, c, SW * 0.6))
    # one to five stars: the tier (two rows from four on)
    rows = {1: [1], 2: [2], 3: [3], 4: [2, 2], 5: [3, 2]}[tier]
    r = 15 if tier == 1 else 10
    for j, count in enumerate(rows):
        cy = 66 + (j - (len(rows) - 1) / 2) * 22
        for i in range(count):
            cx = 64 + (i - (count - 1) / 2) * 22
            s.add(poly(star_points(cx, cy, r, r * 0.45), P["yellow"], 2.5))
    s.add(shine(44, 40, 12, 6, 0.4, -30))
    return s


def medal():
    s = Svg(W, W)
    s.add(poly([(40, 8), (60, 8), (72, 56), (52, 56)], P["red"], SW))
    s.add(poly([(88, 8), (68, 8), (56, 56), (76, 56)], P["blue"], SW))
    s.add(circle(64, 82, 34, P["gold"], SW))
    s.add(circle(64, 82, 24, shade(P["gold"], 0.86), SW * 0.6))
    s.add(poly(star_points(64, 83, 15, 6.5), P["yellow"], 2.5))
    s.add(shine(50, 68, 10, 6, 0.45, -30))
    return s


def booster():
    s = Svg(W, W)
    s.add(circle(64, 64, 50, P["orange"], SW))
    s.add(poly([(70, 18), (36, 70), (60, 70), (52, 110), (92, 54), (68, 54)], P["yellow"], SW))
    s.add(shine(42, 38, 14, 8, 0.4, -35))
    return s


def crystal():
    s = Svg(W, W)
    s.add(poly([(64, 12), (100, 44), (64, 116), (28, 44)], P["purple"], SW))
    s.add(poly([(64, 12), (80, 44), (64, 116), (48, 44)], shade(P["purple"], 1.3), SW * 0.6))
    s.add(line(28, 44, 100, 44, SW * 0.6))
    s.add(shine(52, 30, 6, 12, 0.55, 35))
    return s


def dice_icon():
    s = Svg(W, W)
    s.add(die(64, 66, 84, 5, turn=-8))
    return s


def coin_icon():
    s = Svg(W, W)
    s.add(coin(64, 64, 50))
    return s


def coin_multiplied():
    s = Svg(W, W)
    s.add(coin_edge(64, 96, 42, 14))
    s.add(coin_edge(58, 78, 42, 14))
    s.add(coin(70, 48, 38))
    s.add(poly(star_points(104, 22, 12, 4, 4), P["yellow"], 2.5))
    return s


def shield_icon():
    s = Svg(W, W)
    s.add(shield(64, 64, 108))
    return s


def dice_match():
    s = Svg(W, W)
    s.add(die(44, 72, 60, 6, turn=-12))
    s.add(die(84, 56, 60, 6, turn=10))
    s.add(poly(star_points(100, 104, 14, 5), P["yellow"], 2.5))
    return s


def money_bag(cx=64, cy=70, s=1.0, fill=P["tan"]):
    return (path(f"M{f(cx - 14 * s)},{f(cy - 34 * s)} L{f(cx + 14 * s)},{f(cy - 34 * s)} L{f(cx + 8 * s)},{f(cy - 24 * s)} "
                 f"C{f(cx + 40 * s)},{f(cy - 10 * s)} {f(cx + 44 * s)},{f(cy + 40 * s)} {f(cx)},{f(cy + 42 * s)} "
                 f"C{f(cx - 44 * s)},{f(cy + 40 * s)} {f(cx - 40 * s)},{f(cy - 10 * s)} {f(cx - 8 * s)},{f(cy - 24 * s)} Z",
                 fill, SW)
            + rect(cx - 16 * s, cy - 30 * s, 32 * s, 8 * s, shade(fill, 0.7), SW * 0.6, r=3 * s)
            + coin(cx, cy + 14 * s, 16 * s, SW * 0.6)
            + shine(cx - 18 * s, cy - 4 * s, 7 * s, 12 * s, 0.35, 20))


def jackpot_heist():
    s = Svg(W, W)
    s.add(money_bag(64, 66))
    # the thief's mask across the bag's neck
    s.add(path("M30,38 C44,30 84,30 98,38 L96,48 C82,42 46,42 32,48 Z", INK, 2))
    s.add(ellipse(50, 41, 6, 3, P["white"], 0) + ellipse(78, 41, 6, 3, P["white"], 0))
    return s


def clover():
    s = Svg(W, W)
    s.add(path("M64,70 C70,92 80,104 96,114", "none", 8, stroke=INK)
          + path("M64,70 C70,92 80,104 96,114", "none", 4, stroke=P["green"]))
    for a in (0, 90, 180, 270):
        s.add(f'<g transform="rotate({a} 64 60)">'
              + path("M64,60 C52,48 44,30 56,22 C62,18 64,24 64,28 C64,24 66,18 72,22 C84,30 76,48 64,60 Z",
                     P["lime"] if a % 180 else P["green"], SW) + "</g>")
    s.add(circle(64, 60, 6, P["yellow"], 2.5))
    s.add(shine(50, 34, 6, 4, 0.45, -30))
    return s


def coin_up():
    s = Svg(W, W)
    s.add(coin(54, 70, 42))
    s.add(poly([(98, 12), (122, 42), (108, 42), (108, 70), (88, 70), (88, 42), (74, 42)], P["lime"], SW))
    return s


def gold_rush():
    s = Svg(W, W)

    def bar(x, y):
        return (poly([(x, y), (x + 40, y), (x + 48, y + 22), (x - 8, y + 22)], P["gold"], SW)
                + poly([(x + 4, y + 4), (x + 36, y + 4), (x + 40, y + 12), (x, y + 12)], P["yellow"], 0))

    s.add(bar(20, 86) + bar(68, 86) + bar(44, 62) + bar(44, 38))
    s.add(poly(star_points(104, 30, 14, 4, 4), P["yellow"], 2.5))
    s.add(poly(star_points(22, 44, 9, 3, 4), P["yellow"], 2))
    return s


def write_all():
    pictures = {
        "Coin_A": coin_icon(), "Coin_A_Multyply": coin_multiplied(), "Dice": dice_icon(), "Shield": shield_icon(),
        "CardPack_A": card_pack(P["green"], "circle"), "CardPack_B": card_pack(P["blue"], "diamond"),
        "CardPack_C": card_pack(P["purple"], "star"), "CardPack_D": card_pack(P["orange"], "crown"),
        "Booster": booster(), "Crystal": crystal(),
        "Event_EggDrop": egg(), "Event_TreasureHunter": treasure_map(), "Event_TurkeyMayhem": drumstick(),
        "Event_ShineMine": nugget(), "Event_PrestigeClub_Medal": medal(),
        "Boost_DiceMatch": dice_match(), "Boost_JackpotHeist": jackpot_heist(), "Boost_LuckyRoll": clover(),
        "Boost_CoinUp": coin_up(), "Boost_GoldRush": gold_rush(),
    }
    for tier in range(1, 6):
        pictures[f"Event_PrestigeClub_{tier}"] = prestige(tier)
    boosts_without_short = {k for k in pictures if k.startswith("Boost_")}
    for key, svg in pictures.items():
        svg.write("Atlas_Item", "item_" + key)
        if key not in boosts_without_short:
            svg.write("Atlas_Item", key)
    # The dice icon that texts show inline ("<sprite name=Item_Dice>"), outside the atlas.
    pictures["Dice"].write("Hud", "Item_Dice")


if __name__ == "__main__":
    write_all()
