"""Shared pieces of the drawn art: the palette, the outline and the SVG file writer.

The style: flat fills, one dark outline colour, one soft white highlight per shape group,
no gradients except the stage backdrops' depth. Every script in this folder writes its
files under content/Art/<Group>/<key>.svg with width/height = the sprite's pixel size and
viewBox "0 0 W H". Output is deterministic (no clock, no unseeded randomness).
"""

import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "content", "Art")

# The outline every shape carries, and the highlight.
INK = "#2b2233"
SHINE = "#ffffff"

PALETTE = {
    "red": "#e0533d", "orange": "#f08a2c", "gold": "#f6c23e", "yellow": "#fbe36b",
    "lime": "#9bd34f", "green": "#4fae5a", "teal": "#2fb3a6", "sky": "#6cc4f0",
    "blue": "#3f7fd9", "navy": "#2f4a8a", "purple": "#8a5cc9", "pink": "#ef7fb0",
    "brown": "#8a5a36", "tan": "#d9a86c", "grey": "#9aa0ad", "white": "#f7f4ee",
}

SKINS = ["#f9d9c0", "#f2c4a0", "#e0a77c", "#c98b5e", "#a86b43", "#7d4c2e"]
HAIRS = ["#2b2233", "#5a3a22", "#8a5a36", "#d9a441", "#e8d08a", "#b8452f", "#6b6f7a", "#4a6fc0"]


def f(x):
    """A number written short: no trailing zeros."""
    s = f"{x:.1f}"
    return s[:-2] if s.endswith(".0") else s


def rng(seed):
    return random.Random(seed)


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.parts = []

    def add(self, text):
        self.parts.append(text)
        return self

    def text(self):
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">{defs}{"".join(self.parts)}</svg>\n')

    def write(self, group, key):
        folder = os.path.join(ART, group)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, key + ".svg"), "w", encoding="utf-8") as out:
            out.write(self.text())


def style(fill, sw=4, stroke=INK, extra=""):
    s = f'fill="{fill}"'
    if sw:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + (" " + extra if extra else "")


def circle(cx, cy, r, fill, sw=4, extra="", stroke=INK):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {style(fill, sw, stroke, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, sw=4, extra="", stroke=INK):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {style(fill, sw, stroke, extra)}/>'


def rect(x, y, w, h, fill, sw=4, r=0, extra="", stroke=INK):
    rr = f' rx="{f(r)}"' if r else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{rr} {style(fill, sw, stroke, extra)}/>'


def path(d, fill, sw=4, extra="", stroke=INK):
    return f'<path d="{d}" {style(fill, sw, stroke, extra)}/>'


def poly(points, fill, sw=4, extra="", stroke=INK):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    return f'<polygon points="{pts}" {style(fill, sw, stroke, extra)}/>'


def line(x1, y1, x2, y2, sw=4, stroke=INK, extra=""):
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{stroke}" '
            f'stroke-width="{f(sw)}" stroke-linecap="round" {extra}/>')


def shine(cx, cy, rx, ry, opacity=0.35, rotate=0):
    """The one soft highlight: a white ellipse without outline."""
    t = f' transform="rotate({f(rotate)} {f(cx)} {f(cy)})"' if rotate else ""
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{SHINE}" '
            f'opacity="{opacity}"{t}/>')


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    import math
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def shade(hex_colour, factor):
    """The colour darkened (factor < 1) or lightened toward white (factor > 1)."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if factor <= 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        t = min(factor - 1, 1)
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
