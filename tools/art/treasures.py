"""The treasure hunter's hidden pictures (MiniGames/TH_Object_<w>x<h>_<k>): three per size class,
45 pixels a board cell, each filling its cells: 0 a gem cluster, 1 a coin pile, 2 a relic."""
from artkit import PALETTE as P, Svg, ellipse, poly, rect, shade, shine, star_points

CELL = 45
CLASSES = [(1, 1), (2, 1), (2, 2), (2, 3), (3, 1), (3, 2)]


def gems(w, h):
    s = Svg(w, h)
    colours = [P["teal"], P["purple"], P["red"], P["blue"], P["green"]]
    n = max(1, (w // CELL) * (h // CELL))
    cols = max(1, w // CELL)
    for i in range(n):
        cx = (i % cols + 0.5) * w / cols
        cy = (i // cols + 0.5) * h / max(1, h // CELL)
        r = min(w / cols, h / max(1, h // CELL)) * 0.4
        c = colours[i % len(colours)]
        s.add(poly([(cx, cy - r), (cx + r, cy - r * 0.2), (cx, cy + r), (cx - r, cy - r * 0.2)], c, 3))
        s.add(poly([(cx - r * 0.5, cy - r * 0.2), (cx, cy - r * 0.75), (cx + r * 0.5, cy - r * 0.2)], shade(c, 1.3), 2))
    s.add(shine(w * 0.3, h * 0.25, w * 0.08, h * 0.05))
    return s


def coins(w, h):
    s = Svg(w, h)
    rows = max(1, h // CELL)
    per = max(1, w // CELL) * 2
    for row in range(rows):
        for i in range(per):
            cx = (i + 0.5) * w / per
            cy = h - (row + 0.5) * h / rows
            r = min(w / per, h / rows) * 0.55
            s.add(ellipse(cx, cy, r, r * 0.8, P["gold"], 3))
            s.add(ellipse(cx, cy, r * 0.55, r * 0.42, shade(P["gold"], 0.85), 2))
    s.add(shine(w * 0.25, h * 0.3, w * 0.07, h * 0.05))
    return s


def relic(w, h):
    s = Svg(w, h)
    pad = 5
    s.add(rect(pad, h * 0.35, w - 2 * pad, h * 0.65 - pad, P["brown"], 3, r=6))
    s.add(rect(pad, pad, w - 2 * pad, h * 0.35, shade(P["brown"], 1.2), 3, r=6))
    s.add(rect(w / 2 - 6, h * 0.3, 12, h * 0.18, P["gold"], 3, r=3))
    s.add(poly(star_points(w / 2, h * 0.68, min(w, h) * 0.16, min(w, h) * 0.07), P["yellow"], 2))
    s.add(shine(w * 0.3, h * 0.15, w * 0.12, h * 0.04))
    return s


def write_all():
    for (cw, ch) in CLASSES:
        w, h = cw * CELL, ch * CELL
        for k, draw in enumerate((gems, coins, relic)):
            draw(w, h).write("MiniGames", f"TH_Object_{cw}x{ch}_{k}")


if __name__ == "__main__":
    write_all()
