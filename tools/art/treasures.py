"""The treasure hunter's hidden pictures (MiniGames/TH_Object_<w>x<h>_<k>): three per size class,
45 pixels a board cell, each filling its cells: 0 a gem cluster, 1 a coin pile, 2 a relic. Also
the faces of the board's blocks (TH_Block_0 light, TH_Block_1 dark, 128 x 128: a sandstone block
with its bevel, cracks and pebbles), worn by every face of a block's cube."""
from artkit import PALETTE as P, Svg, circle, ellipse, line, path, poly, rect, shade, shine, star_points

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


def block(dark):
    base = shade(P["tan"], 0.86) if dark else shade(P["tan"], 1.12)
    s = Svg(128, 128)
    s.add(rect(0, 0, 128, 128, shade(base, 0.7), 0))
    s.add(rect(5, 5, 118, 118, base, 4, r=12))
    s.add(rect(16, 16, 96, 96, shade(base, 1.08), 0, r=8))
    s.add(path("M30,44 L46,52 L52,70" if dark else "M84,34 L74,50 L80,66", "none", 3, stroke=shade(base, 0.62)))
    for x, y, r in ((90, 88, 6), (40, 92, 4), (66, 30, 3)) if dark else ((36, 80, 5), (88, 96, 4), (60, 40, 3)):
        s.add(circle(x, y, r, shade(base, 0.75), 2))
    s.add(shine(40, 24, 20, 5, 0.35))
    return s


def write_all():
    block(False).write("MiniGames", "TH_Block_0")
    block(True).write("MiniGames", "TH_Block_1")
    for (cw, ch) in CLASSES:
        w, h = cw * CELL, ch * CELL
        for k, draw in enumerate((gems, coins, relic)):
            draw(w, h).write("MiniGames", f"TH_Object_{cw}x{ch}_{k}")


if __name__ == "__main__":
    write_all()
