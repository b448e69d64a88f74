"""The stage's mesh textures, Stage/<material name>.svg: the block kinds' slabs, each stage look's
backdrop and the treasure box. A textured mesh takes the picture whose key is its material's
name (GroundPrefabs, TreasureBox), so the keys follow the material names:

- "S{1..5}_GroundBlock_{1,2}_Slab" (128 x 256: the slab's face is 1 wide and 2 high, drawn for
  the stretched face the column shows, see below), one stage
  look each (earth, sand, ice, lava rock, crystal), the second variant darker with other stones;
  "BG_GoldBlock_Slab", "BG_DiceBlock_Slab", "BG_ConcreteBlock_Slab";
- "<block>_Decoration" (256 x 256): the blocks' tops (see Block tops below);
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
#
# A slab's face is 1 x 2 in the mesh, but the column stretches every block to the screen's width
# (11.25 units) and shows two faces at 45 degrees, so one face shows about 2.84 times as wide as
# high. The slabs are drawn on that grid (VW x VH) and squeezed into the 128 x 256 picture, so
# they read undistorted on screen.

BW, BH = 128, 256
VW, VH = 568, 200


def squeezed(svg):
    out = Svg(BW, BH)
    out.defs = svg.defs
    out.add(f'<g transform="scale({round(BW / VW, 5):g} {round(BH / VH, 5):g})">')
    out.parts += svg.parts
    out.add("</g>")
    return out


def block_frame(svg):
    """The slab's outline, a dark seam below and its one highlight band along the top."""
    svg.add(rect(0, VH - 12, VW, 12, "#000000", sw=0, extra='opacity="0.25"'))
    svg.add(rect(3, 3, VW - 6, VH - 6, "none", sw=6, r=6))
    svg.add(rect(16, 12, VW - 32, 10, "#ffffff", sw=0, r=5, extra='opacity="0.25"'))


def strata(svg, r, colour, rows):
    for y in rows:
        y += r.randint(-6, 6)
        svg.add(path(f"M0,{y} Q71,{y - 10} 142,{y} T284,{y} T426,{y} T568,{y} L568,{y + 20} "
                     f"Q497,{y + 28} 426,{y + 20} T284,{y + 20} T142,{y + 20} T0,{y + 20} Z", colour, sw=0))


def stage_block(look, variant):
    base, band, stone, accent = LOOKS[look]
    k = 1.0 if variant == 1 else 0.86
    base, band, stone = shade(base, k), shade(band, k), shade(stone, k)
    r = rng(look * 10 + variant)
    svg = Svg(VW, VH)
    svg.add(rect(0, 0, VW, VH, base, sw=0))
    strata(svg, r, band, (64, 134))
    for i in range(9 if variant == 1 else 12):
        x = (i + r.uniform(0.2, 0.8)) * VW / (9 if variant == 1 else 12)
        svg.add(pebble(r, x, r.uniform(40, VH - 30), r.uniform(9, 16), stone, sw=4))
    for i in range(3):
        svg.add(feature(look, r, (i + r.uniform(0.3, 0.7)) * VW / 3, r.uniform(70, VH - 40), 30))
    block_frame(svg)
    return squeezed(svg)


def gold_block():
    r = rng(101)
    svg = Svg(VW, VH)
    svg.add(rect(0, 0, VW, VH, "#7a5a3a", sw=0))
    strata(svg, r, "#664a2e", (70, 140))
    for i in range(14):
        cx, cy, s = (i + r.uniform(0.2, 0.8)) * VW / 14, r.uniform(36, VH - 30), r.uniform(11, 18)
        svg.add(pebble(r, cx, cy, s, P["gold"], sw=4))
        svg.add(shine(cx - s * 0.3, cy - s * 0.3, s * 0.3, s * 0.18, 0.7))
    block_frame(svg)
    return squeezed(svg)


def dice_block():
    svg = Svg(VW, VH)
    svg.add(rect(0, 0, VW, VH, "#ecebf2", sw=0))
    faces = [((0.25, 0.25), (0.75, 0.75)), ((0.25, 0.25), (0.5, 0.5), (0.75, 0.75)),
             ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))]
    for i, pips in enumerate(faces):
        x0, y0, side = 44 + i * 180, 34, 128
        svg.add(rect(x0, y0, side, side, "#ffffff", sw=5, r=22))
        for px, py in pips:
            svg.add(circle(x0 + px * side, y0 + py * side, 13, P["red"] if i == 1 else INK, sw=0))
    block_frame(svg)
    return squeezed(svg)


def concrete_block():
    r = rng(303)
    svg = Svg(VW, VH)
    svg.add(rect(0, 0, VW, VH, "#9a9ca3", sw=0))
    for x in (142, 284, 426):
        svg.add(line(x, 0, x, VH, sw=4, stroke="#7c7e86"))
    for _ in range(30):
        svg.add(circle(r.uniform(8, VW - 8), r.uniform(10, VH - 16), r.uniform(2, 4), "#84868e", sw=0))
    svg.add(path("M180,60 l20,16 l-8,20 l26,14", "none", sw=4, stroke="#5f6168"))
    for x in (24, 118, 166, 260, 308, 402, 450, 544):
        for y in (30, VH - 36):
            svg.add(circle(x, y, 7, "#c6c8ce", sw=4))
    block_frame(svg)
    return squeezed(svg)


# ---- Block tops
#
# The thin top of every block (its "Decoration" mesh) wears "<block>_Decoration": the grass, sand,
# snow, embers or crystal dust of the look, gold, dice red or concrete. Seen from the side it is a
# line along the block's top edge; the onboarding's close view looks down on it, where it fills
# the lower half of the screen. Its average stays the look's top colour, so the edge line keeps
# its tone.

TW = TH = 256

# Per look: the top colour (as GroundPrefabs gives the mesh) and the look's small marks on it.
TOPS = {1: "#5bb347", 2: "#f2db99", 3: "#f2f7ff", 4: "#f2731a", 5: "#ccb3f2"}


def top_marks(look, r, svg, colour):
    dark, light = shade(colour, 0.72), shade(colour, 1.35)
    for _ in range(46):
        x, y = r.uniform(6, TW - 6), r.uniform(6, TH - 6)
        k = r.uniform(0.7, 1.3)
        if look == 1:  # tufts of grass
            svg.add(path(f"M{f(x - 6 * k)},{f(y + 4 * k)} l{f(3 * k)},{f(-10 * k)} l{f(3 * k)},{f(8 * k)} "
                         f"l{f(3 * k)},{f(-12 * k)} l{f(3 * k)},{f(14 * k)} Z", dark, sw=0))
        elif look == 2:  # sand ripples
            svg.add(path(f"M{f(x - 12 * k)},{f(y)} q{f(12 * k)},{f(-6 * k)} {f(24 * k)},0", "none", sw=2.5,
                         stroke=dark))
        elif look == 3:  # snow sparkles and blue shadows
            svg.add(circle(x, y, 3.5 * k, "#d6e8f7", sw=0))
        elif look == 4:  # embers in the ash
            svg.add(circle(x, y, 3 * k, "#ffd25a" if r.random() < 0.4 else dark, sw=0))
        else:  # crystal dust
            svg.add(poly([(x, y - 5 * k), (x + 3 * k, y), (x, y + 5 * k), (x - 3 * k, y)], light, sw=0))
    for _ in range(24):
        svg.add(circle(r.uniform(4, TW - 4), r.uniform(4, TH - 4), r.uniform(1.5, 3), light, sw=0,
                       extra='opacity="0.7"'))


def block_top(look, variant):
    colour = TOPS[look]
    r = rng(500 + look * 10 + variant)
    svg = Svg(TW, TH)
    svg.add(rect(0, 0, TW, TH, colour, sw=0))
    top_marks(look, r, svg, colour)
    return svg


def special_top(colour, seed, marks):
    r = rng(seed)
    svg = Svg(TW, TH)
    svg.add(rect(0, 0, TW, TH, colour, sw=0))
    for _ in range(40):
        x, y, k = r.uniform(8, TW - 8), r.uniform(8, TH - 8), r.uniform(0.7, 1.3)
        svg.add(marks(x, y, k))
    return svg


def gold_top():
    return special_top("#ffe666", 701, lambda x, y, k: pebble(rng(int(x * y) % 997), x, y, 7 * k, P["gold"], sw=2))


def dice_top():
    return special_top("#d93340", 702, lambda x, y, k: circle(x, y, 4 * k, shade("#d93340", 1.3), sw=0))


def concrete_top():
    return special_top("#80808a", 703, lambda x, y, k: circle(x, y, 2.5 * k, shade("#80808a", 0.8), sw=0))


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
            block_top(look, variant).write("Stage", f"S{look}_GroundBlock_{variant}_Decoration")
        scaled(backdrop(look), 1024, 300).write("Stage", f"S{look}_Background")
    gold_block().write("Stage", "BG_GoldBlock_Slab")
    dice_block().write("Stage", "BG_DiceBlock_Slab")
    concrete_block().write("Stage", "BG_ConcreteBlock_Slab")
    gold_top().write("Stage", "BG_GoldBlock_Decoration")
    dice_top().write("Stage", "BG_DiceBlock_Decoration")
    concrete_top().write("Stage", "BG_ConcreteBlock_Decoration")
    scaled(box_body(), 240, 160).write("Stage", "Stage_TreasureBox_Body")
    scaled(box_lid(), 250, 50).write("Stage", "Stage_TreasureBox_Lid")


if __name__ == "__main__":
    main()
