"""The Lucky slot's symbols, Slot/Slot_00..Slot_10 (the symbol IDs of SlotSymbolData): each one a
different shape and colour, no text. Drawn on a 200-unit grid and scaled to the sprite's size.

00 attack (a hammer striking), 01 steal (a masked sack grabbed by a hand), 02 shield, 03 dice,
04..08 coins from one bronze coin to the crowned jackpot hoard, 09 the egg drop event (an egg in
its nest), 10 the treasure hunter event (a pickaxe over a gem)."""

from artkit import INK, PALETTE as P, Svg, circle, ellipse, f, line, path, poly, rect, shade, shine, star_points

SIZE = 100  # the sprite's pixels: the reels scale a 100-pixel tile to their row
SW = 7

BRONZE, SILVER, GOLD = "#d08a4a", "#c9ced8", P["gold"]


def burst(colour, r_out=96, r_in=70, n=12):
    return poly(star_points(100, 100, r_out, r_in, n), colour, sw=0, extra='opacity="0.9"')


def coin(cx, cy, r, colour, sw=SW):
    edge = shade(colour, 0.78)
    return (ellipse(cx, cy + r * 0.16, r, r * 0.9, edge, sw=sw) + ellipse(cx, cy, r, r * 0.9, colour, sw=sw)
            + ellipse(cx, cy, r * 0.62, r * 0.54, "none", sw=sw * 0.6, stroke=edge)
            + shine(cx - r * 0.35, cy - r * 0.35, r * 0.25, r * 0.14, 0.5, rotate=-35))


def coin_stack(cx, base_y, r, n, colour):
    s = ""
    for i in range(n):
        y = base_y - i * r * 0.42
        s += ellipse(cx, y + r * 0.16, r, r * 0.42, shade(colour, 0.78)) + ellipse(cx, y, r, r * 0.42, colour)
    top = base_y - (n - 1) * r * 0.42
    return s + shine(cx - r * 0.4, top - r * 0.1, r * 0.3, r * 0.1, 0.5)


def attack():
    s = burst("#ff9a5c")
    s += poly(star_points(50, 140, 36, 16, 8), P["yellow"], sw=SW - 3)
    g = '<g transform="translate(112 104) rotate(-35) scale(0.82) translate(-100 -100)">'
    g += rect(88, 78, 24, 112, P["brown"], sw=SW, r=8)
    g += rect(40, 26, 120, 60, "#8d94a3", sw=SW, r=10)
    g += rect(40, 26, 26, 60, P["red"], sw=SW, r=8) + rect(134, 26, 26, 60, P["red"], sw=SW, r=8)
    g += shine(90, 40, 26, 8, 0.45)
    g += "</g>"
    return s + g


def steal():
    s = burst("#b993e8")
    s += path("M48,182 Q26,120 78,92 L122,92 Q174,120 152,182 Q100,198 48,182 Z", "#9c7a52", sw=SW)
    s += path("M78,92 Q66,62 84,54 L116,54 Q134,62 122,92 Z", "#9c7a52", sw=SW)
    s += rect(72, 84, 56, 14, shade("#9c7a52", 0.75), sw=SW - 2, r=6)
    # the bandit mask on the sack
    s += path("M46,126 Q100,108 154,126 L150,150 Q100,138 50,150 Z", "#2f2a3a", sw=SW - 2)
    s += ellipse(78, 134, 11, 7, "#ffffff", sw=0) + ellipse(122, 134, 11, 7, "#ffffff", sw=0)
    s += circle(80, 135, 4, INK, sw=0) + circle(124, 135, 4, INK, sw=0)
    # a hand grabbing the neck of the sack
    s += '<g transform="translate(-30 6)">'
    s += path("M150,40 Q176,44 176,66 L166,86 Q146,90 126,78 Q118,66 128,56 Z", "#f2c4a0", sw=SW)
    s += line(132, 62, 156, 70, sw=SW - 3) + line(136, 74, 160, 80, sw=SW - 3)
    s += path("M150,40 L186,-6 L214,20 L176,66 Z", P["purple"], sw=SW) + "</g>"
    s += shine(70, 164, 20, 8, 0.35)
    return s


def shield():
    s = burst("#9fd3ff")
    s += path("M100,18 L168,42 Q170,130 100,186 Q30,130 32,42 Z", "#f7f4ee", sw=SW)
    s += path("M100,36 L152,54 Q152,122 100,166 Q48,122 48,54 Z", P["blue"], sw=SW - 2)
    s += path("M100,36 L100,166 Q48,122 48,54 Z", shade(P["blue"], 0.82), sw=0)
    s += poly(star_points(100, 96, 28, 12), P["gold"], sw=SW - 3)
    s += shine(74, 62, 16, 10, 0.4, rotate=-30)
    return s


def dice():
    s = burst("#ffd0d6")
    s += path("M40,70 L100,40 L160,70 L160,150 L100,182 L40,150 Z", "#e9e6f0", sw=SW)
    s += path("M40,70 L100,100 L160,70 L100,40 Z", "#ffffff", sw=SW)
    s += path("M100,100 L160,70 L160,150 L100,182 Z", "#d6d1e0", sw=SW)
    s += ellipse(100, 70, 10, 6, P["red"], sw=0)
    for x, y in ((58, 104), (70, 122), (82, 140)):
        s += ellipse(x, y, 6, 8, INK, sw=0)
    for x, y in ((118, 116), (142, 104), (118, 150), (142, 138)):
        s += ellipse(x, y, 6, 8, INK, sw=0)
    s += shine(86, 60, 14, 6, 0.6)
    return s


def coins(level):
    if level == 1:
        return burst("#f3c9a2", 88, 66) + coin(100, 100, 62, BRONZE)
    if level == 2:
        return burst("#e6e9f0", 90, 68) + coin(76, 112, 50, SILVER) + coin(126, 88, 50, SILVER)
    if level == 3:
        return burst("#ffe9a6", 92, 70) + coin_stack(70, 160, 40, 4, GOLD) + coin(128, 100, 52, GOLD)
    if level == 4:
        s = burst("#b8f0c8", 94, 70)
        s += path("M24,176 Q100,60 176,176 Z", shade(GOLD, 0.9), sw=SW)
        for cx, cy in ((64, 150), (100, 132), (136, 150), (82, 108), (118, 108), (100, 84)):
            s += coin(cx, cy, 24, GOLD, sw=SW - 2)
        s += poly([(100, 40), (122, 62), (100, 92), (78, 62)], P["green"], sw=SW - 2)
        s += shine(94, 56, 6, 4, 0.6)
        return s
    s = burst("#ffb0a0", 98, 72, 16)
    s += path("M22,182 Q100,88 178,182 Z", shade(GOLD, 0.9), sw=SW)
    for cx, cy in ((56, 164), (100, 150), (144, 164), (78, 130), (122, 130)):
        s += coin(cx, cy, 22, GOLD, sw=SW - 2)
    s += path("M44,96 L56,30 L80,64 L100,22 L120,64 L144,30 L156,96 Z", GOLD, sw=SW)
    s += rect(44, 90, 112, 20, shade(GOLD, 0.82), sw=SW, r=6)
    s += circle(100, 62, 12, P["red"], sw=SW - 2) + circle(66, 78, 7, P["blue"], sw=SW - 3)
    s += circle(134, 78, 7, P["blue"], sw=SW - 3)
    s += shine(80, 56, 8, 14, 0.4, rotate=-20)
    return s


def egg_drop():
    s = burst("#fff3b0")
    s += path("M28,140 Q100,200 172,140 L162,124 Q100,150 38,124 Z", "#b07a40", sw=SW)
    for x in (50, 80, 110, 140):
        s += line(x, 134, x + 20, 160, sw=SW - 3)
    s += path("M100,24 Q150,28 154,104 Q154,152 100,154 Q46,152 46,104 Q50,28 100,24 Z", "#fbf3df", sw=SW)
    for x, y, r in ((80, 70, 7), (118, 88, 6), (94, 118, 8), (128, 126, 5)):
        s += circle(x, y, r, "#e3b57a", sw=0)
    s += shine(76, 56, 12, 22, 0.55, rotate=-20)
    return s


def treasure_hunter():
    s = burst("#a8e8ff")
    s += poly([(100, 100), (148, 124), (130, 186), (70, 186), (52, 124)], P["teal"], sw=SW)
    s += poly([(100, 100), (148, 124), (100, 132), (52, 124)], shade(P["teal"], 1.3), sw=SW - 2)
    s += line(100, 132, 100, 186, sw=SW - 3)
    g = '<g transform="rotate(40 100 80)">'
    g += rect(92, 30, 16, 140, P["brown"], sw=SW, r=6)
    g += path("M28,52 Q100,0 172,52 L160,62 Q100,28 40,62 Z", "#8d94a3", sw=SW)
    g += "</g>"
    s += g
    s += shine(80, 120, 10, 5, 0.5)
    return s


SYMBOLS = [attack, steal, shield, dice, lambda: coins(1), lambda: coins(2), lambda: coins(3), lambda: coins(4),
           lambda: coins(5), egg_drop, treasure_hunter]


def main():
    for i, draw in enumerate(SYMBOLS):
        svg = Svg(SIZE, SIZE)
        svg.add(f'<g transform="scale({f(SIZE / 200)})">{draw()}</g>')
        svg.write("Slot", f"Slot_{i:02}")


if __name__ == "__main__":
    main()
