"""The stage's mesh textures, Stage/<material name>.svg: the block kinds' slabs, each stage look's
backdrop and the treasure box. A textured mesh takes the picture whose key is its material's
name (GroundPrefabs, TreasureBox), so the keys follow the material names:

- "S{1..5}_GroundBlock_{1,2}_Slab" (128 x 256: the slab's face is 1 wide and 2 high), one stage
  look each (earth, sand, ice, lava rock, crystal), the second variant darker with other stones;
  "BG_GoldBlock_Slab", "BG_DiceBlock_Slab", "BG_ConcreteBlock_Slab";
- "S{1..5}_Background" (1024 x 300, drawn on a 1536 x 450 grid: a segment is 30 wide and 8.793 high): a cave lit behind the
  column (a gradient dark at the sides), strata bands and the look's stones; segments repeat
  upwards and downwards, so nothing crosses the top or bottom edge;
- "Stage_TreasureBox_Body" (240 x 160) and "Stage_TreasureBox_Lid" (250 x 50), drawn on 192 x 128
  and 200 x 40 grids.
"""

import math

from artkit import INK, PALETTE as P, Svg, circle, ellipse, f, line, path, poly, rect, shade, shine, rng

# Per look: base, strata, stone, accent (the look's own feature colour).
LOOKS = {
    1: ("#8c5a36", "#74482a", "#b88d66", "#4fae5a"),   # earth, roots and grass
    2: ("#dbbd7a", "#c7a462", "#f0dcaa", "#f08a2c"),   # sand, shells
    3: ("#9fd0ea", "#83b9d9", "#e6f6ff", "#ffffff"),   # ice, frost
    4: ("#5a3430", "#442624", "#7a4a42", "#ff7a1c"),   # lava rock, glowing veins
    5: ("#7d62b0", "#654d96", "#a58ad6", "#7fe8ff"),   # crystal
}


def pebble(r, cx, cy, size, colour, sw=3):
    pts = []
    n = 7
    for i in range(n):
        a = 2 * math.pi * i / n + r.uniform(-0.2, 0.2)
        k = size * r.uniform(0.75, 1.1)
        pts.append((cx + k * math.cos(a), cy + 0.75 * k * math.sin(a)))
    return poly(pts, colour, sw=sw, stroke=shade(colour, 0.55))


def crystal(cx, base, h, w, colour, sw=3):
    return (poly([(cx - w, base), (cx - w, base - h * 0.7), (cx, base - h), (cx + w, base - h * 0.7), (cx + w, base)],
                 colour, sw=sw)
            + poly([(cx, base), (cx, base - h), (cx + w, base - h * 0.7), (cx + w, base)], shade(colour, 0.8), sw=0)
            + line(cx - w * 0.4, base - h * 0.6, cx - w * 0.4, base - h * 0.2, sw=sw, stroke="#ffffff",
                   extra='opacity="0.6"'))


def feature(look, r, x, y, s):
    """The look's own small feature at (x, y), about s across."""
    base, strata, stone, accent = LOOKS[look]
    if look == 1:
        return (path(f"M{f(x)},{f(y)} q{f(s * 0.3)},{f(s * 0.4)} {f(s * 0.1)},{f(s * 0.8)} "
                     f"m{f(-s * 0.1)},{f(-s * 0.4)} q{f(-s * 0.3)},{f(s * 0.1)} {f(-s * 0.4)},{f(s * 0.4)}",
                     "none", sw=3, stroke="#5c3a22"))
    if look == 2:
        return (path(f"M{f(x - s / 2)},{f(y)} a{f(s / 2)},{f(s / 2)} 0 0 1 {f(s)},0 Z", "#f7e6c4", sw=3,
                     stroke="#a8804a")
                + line(x, y, x, y - s * 0.45, sw=2, stroke="#a8804a")
                + line(x, y, x - s * 0.3, y - s * 0.35, sw=2, stroke="#a8804a")
                + line(x, y, x + s * 0.3, y - s * 0.35, sw=2, stroke="#a8804a"))
    if look == 3:
        return (line(x - s / 2, y, x + s / 2, y, sw=3, stroke=accent)
                + line(x, y - s / 2, x, y + s / 2, sw=3, stroke=accent)
                + line(x - s / 3, y - s / 3, x + s / 3, y + s / 3, sw=2, stroke=accent)
                + line(x - s / 3, y + s / 3, x + s / 3, y - s / 3, sw=2, stroke=accent))
    if look == 4:
        return path(f"M{f(x - s)},{f(y)} l{f(s * 0.5)},{f(-s * 0.2)} l{f(s * 0.4)},{f(s * 0.3)} "
                    f"l{f(s * 0.6)},{f(-s * 0.25)} l{f(s * 0.5)},{f(s * 0.15)}", "none", sw=5, stroke=accent)
    return crystal(x, y, s, s * 0.32, accent)


# ---- Block slabs

BW, BH = 128, 256


def block_frame(svg, base):
    """The slab's outline and its one highlight band along the top."""
    svg.add(rect(2, 2, BW - 4, BH - 4, "none", sw=5, r=6))
    svg.add(rect(10, 10, BW - 20, 14, "#ffffff", sw=0, r=7, extra='opacity="0.25"'))


def stage_block(look, variant):
    base, strata, stone, accent = LOOKS[look]
    k = 1.0 if variant == 1 else 0.86
    base, strata, stone = shade(base, k), shade(strata, k), shade(stone, k)
    r = rng(look * 10 + variant)
    svg = Svg(BW, BH)
    svg.add(rect(0, 0, BW, BH, base, sw=0))
    for y in (70, 150, 215):
        y += r.randint(-10, 10)
        svg.add(path(f"M0,{y} Q32,{y - 10} 64,{y} T128,{y} L128,{y + 22} Q96,{y + 30} 64,{y + 22} T0,{y + 22} Z",
                     strata, sw=0))
    for _ in range(6 if variant == 1 else 8):
        svg.add(pebble(r, r.uniform(16, BW - 16), r.uniform(40, BH - 16), r.uniform(7, 13), stone))
    for _ in range(2):
        svg.add(feature(look, r, r.uniform(30, BW - 30), r.uniform(60, BH - 30), 26))
    block_frame(svg, base)
    return svg


def gold_block():
    r = rng(101)
    svg = Svg(BW, BH)
    svg.add(rect(0, 0, BW, BH, "#7a5a3a", sw=0))
    for y in (80, 170):
        svg.add(path(f"M0,{y} Q32,{y - 12} 64,{y} T128,{y} L128,{y + 20} Q96,{y + 28} 64,{y + 20} T0,{y + 20} Z",
                     "#664a2e", sw=0))
    for _ in range(9):
        cx, cy, s = r.uniform(18, BW - 18), r.uniform(34, BH - 18), r.uniform(9, 16)
        svg.add(pebble(r, cx, cy, s, P["gold"], sw=3))
        svg.add(shine(cx - s * 0.3, cy - s * 0.3, s * 0.3, s * 0.18, 0.7))
    block_frame(svg, "#7a5a3a")
    return svg


def dice_block():
    svg = Svg(BW, BH)
    svg.add(rect(0, 0, BW, BH, "#ecebf2", sw=0))
    for top in (14, 134):
        svg.add(rect(14, top, 100, 100, "#ffffff", sw=4, r=16))
    for x, y in ((40, 40), (64, 64), (88, 88)):
        svg.add(circle(x, y, 9, P["red"], sw=0))
    for x, y in ((40, 160), (88, 160), (40, 208), (88, 208), (64, 184)):
        svg.add(circle(x, y, 9, INK, sw=0))
    block_frame(svg, "#ecebf2")
    return svg


def concrete_block():
    r = rng(303)
    svg = Svg(BW, BH)
    svg.add(rect(0, 0, BW, BH, "#9a9ca3", sw=0))
    for y in (64, 128, 192):
        svg.add(line(0, y, BW, y, sw=3, stroke="#7c7e86"))
    for _ in range(14):
        svg.add(circle(r.uniform(8, BW - 8), r.uniform(8, BH - 8), r.uniform(2, 4), "#84868e", sw=0))
    svg.add(path("M30,110 l14,12 l-6,14 l18,10", "none", sw=3, stroke="#5f6168"))
    for x, y in ((20, 34), (108, 34), (20, 222), (108, 222)):
        svg.add(circle(x, y, 6, "#c6c8ce", sw=3))
    block_frame(svg, "#9a9ca3")
    return svg


# ---- Backdrops

GW, GH = 1536, 450


def backdrop(look):
    base, strata, stone, accent = LOOKS[look]
    r = rng(500 + look)
    svg = Svg(GW, GH)
    dark, mid = shade(base, 0.35), shade(base, 0.62)
    svg.defs.append(f'<linearGradient id="cave" x1="0" y1="0" x2="1" y2="0">'
                    f'<stop offset="0" stop-color="{dark}"/><stop offset="0.36" stop-color="{mid}"/>'
                    f'<stop offset="0.5" stop-color="{shade(base, 0.78)}"/><stop offset="0.64" stop-color="{mid}"/>'
                    f'<stop offset="1" stop-color="{dark}"/></linearGradient>')
    svg.add(f'<rect width="{GW}" height="{GH}" fill="url(#cave)"/>')
    # strata bands: whole shapes inside the segment, darker than the wall
    for i, (y, band, tint) in enumerate(((40, 70, "#000000"), (170, 50, "#ffffff"), (290, 90, "#000000"))):
        amp, step = r.uniform(8, 16), GW / 12
        top = " ".join(f"{f(step * (j + 0.5))},{f(y + amp * math.sin(j * 1.3 + i))} {f(step * (j + 1))},{f(y)}"
                       for j in range(12))
        bot = " ".join(f"{f(GW - step * (j + 0.5))},{f(y + band + 6 + amp * math.sin(j * 1.7 + i))} "
                       f"{f(GW - step * (j + 1))},{f(y + band)}" for j in range(12))
        opacity = 0.08 if tint == "#ffffff" else 0.18
        svg.add(f'<path d="M0,{y} Q{top} L{GW},{y + band} Q{bot} Z" fill="{tint}" opacity="{opacity}"/>')
    for _ in range(40):
        x, y = r.uniform(20, GW - 20), r.uniform(24, GH - 24)
        svg.add(pebble(r, x, y, r.uniform(8, 20), shade(stone, 0.6), sw=3))
    for _ in range(10):
        x, y = r.uniform(60, GW - 60), r.uniform(70, GH - 40)
        svg.add(f'<g opacity="0.8">{feature(look, r, x, y, r.uniform(30, 46))}</g>')
    return svg


# ---- Treasure box

def box_body():
    w, h = 192, 128
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, "#a8642a", sw=0))
    for y in (40, 84):
        svg.add(line(0, y, w, y, sw=4, stroke="#6e3e18"))
    for x in (0, w - 26):
        svg.add(rect(x, 0, 26, h, P["gold"], sw=4))
        svg.add(circle(x + 13, 20, 4, shade(P["gold"], 0.7), sw=0) + circle(x + 13, h - 20, 4, shade(P["gold"], 0.7), sw=0))
    svg.add(rect(76, 8, 40, 50, P["gold"], sw=4, r=8))
    svg.add(circle(96, 28, 7, INK, sw=0) + rect(93, 30, 6, 16, INK, sw=0))
    svg.add(rect(3, 3, w - 6, h - 6, "none", sw=5, r=4))
    svg.add(shine(60, 18, 30, 6, 0.3))
    return svg


def box_lid():
    w, h = 200, 40
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, P["gold"], sw=0))
    svg.add(rect(0, 26, w, 14, shade(P["gold"], 0.8), sw=0))
    for x in range(14, w, 28):
        svg.add(circle(x, 33, 3.5, shade(P["gold"], 0.55), sw=0))
    svg.add(rect(2, 2, w - 4, h - 4, "none", sw=4, r=4))
    svg.add(rect(10, 6, w - 20, 7, "#ffffff", sw=0, r=3, extra='opacity="0.4"'))
    return svg


def scaled(svg, w, h):
    """The picture written at w x h (the size the art table gives), drawn on its own grid."""
    out = Svg(w, h)
    out.defs = svg.defs
    out.add(f'<g transform="scale({round(w / svg.w, 4):g})">')
    out.parts += svg.parts
    out.add("</g>")
    return out


def main():
    for look in LOOKS:
        for variant in (1, 2):
            stage_block(look, variant).write("Stage", f"S{look}_GroundBlock_{variant}_Slab")
        scaled(backdrop(look), 1024, 300).write("Stage", f"S{look}_Background")
    gold_block().write("Stage", "BG_GoldBlock_Slab")
    dice_block().write("Stage", "BG_DiceBlock_Slab")
    concrete_block().write("Stage", "BG_ConcreteBlock_Slab")
    scaled(box_body(), 240, 160).write("Stage", "Stage_TreasureBox_Body")
    scaled(box_lid(), 250, 50).write("Stage", "Stage_TreasureBox_Lid")


if __name__ == "__main__":
    main()
