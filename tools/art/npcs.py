"""The three guide portraits, Atlas_Npc/Npc_Guide, Npc_Miner and Npc_Rival (512 x 720): half-body
characters on a transparent ground, drawn in the avatars' style at portrait scale."""

from artkit import INK, PALETTE as P, SKINS, Svg, circle, ellipse, line, path, poly, rect, shade, shine

W, H = 512, 720
CX = 256
SW = 8


def body(svg, colour, collar=None):
    svg.add(path(f"M40,{H + 10} Q44,470 {CX},456 Q{W - 44},470 {W - 40},{H + 10} Z", colour, sw=SW))
    svg.add(shine(140, 540, 50, 22, 0.25, rotate=-20))
    if collar:
        svg.add(poly([(CX - 70, 462), (CX, 540), (CX + 70, 462), (CX + 40, 456), (CX, 500), (CX - 40, 456)],
                     collar, sw=SW))


def neck_and_head(svg, skin, cy=280, rx=120, ry=130):
    svg.add(rect(CX - 44, cy + ry - 40, 88, 80, shade(skin, 0.88), sw=SW))
    svg.add(ellipse(CX - rx + 4, cy + 16, 24, 32, skin, sw=SW) + ellipse(CX + rx - 4, cy + 16, 24, 32, skin, sw=SW))
    svg.add(ellipse(CX, cy, rx, ry, skin, sw=SW))
    svg.add(shine(CX - 56, cy - 60, 40, 22, 0.35, rotate=-25))


def face(svg, cy=280, mouth="smile", brows=None):
    for dx in (-44, 44):
        svg.add(ellipse(CX + dx, cy + 6, 13, 16, INK, sw=0))
        svg.add(circle(CX + dx + 4, cy, 4.5, "#ffffff", sw=0))
    if brows == "sly":
        svg.add(path(f"M{CX - 70},{cy - 30} L{CX - 22},{cy - 20}", "none", sw=SW))
        svg.add(path(f"M{CX + 70},{cy - 30} L{CX + 22},{cy - 20}", "none", sw=SW))
    elif brows:
        svg.add(path(f"M{CX - 66},{cy - 28} Q{CX - 44},{cy - 40} {CX - 22},{cy - 28}", "none", sw=SW))
        svg.add(path(f"M{CX + 66},{cy - 28} Q{CX + 44},{cy - 40} {CX + 22},{cy - 28}", "none", sw=SW))
    y = cy + 62
    if mouth == "smile":
        svg.add(path(f"M{CX - 40},{y - 6} Q{CX},{y + 30} {CX + 40},{y - 6} Q{CX},{y + 8} {CX - 40},{y - 6} Z",
                     "#8c2f3a", sw=SW - 2))
    elif mouth == "smirk":
        svg.add(path(f"M{CX - 34},{y + 6} Q{CX + 10},{y + 16} {CX + 40},{y - 10}", "none", sw=SW))
    svg.add(ellipse(CX - 74, cy + 46, 18, 10, "#f08a9a", sw=0, extra='opacity="0.6"'))
    svg.add(ellipse(CX + 74, cy + 46, 18, 10, "#f08a9a", sw=0, extra='opacity="0.6"'))


def guide():
    """A cheerful guide: ponytail, headset, a teal jacket with a clipboard."""
    svg = Svg(W, H)
    skin, hair = SKINS[1], "#b8452f"
    svg.add(path(f"M{CX + 90},170 Q{CX + 210},190 {CX + 190},380 Q{CX + 150},300 {CX + 100},260 Z", hair, sw=SW))
    body(svg, P["teal"], collar=P["white"])
    svg.add(rect(CX - 8, 500, 16, 220, shade(P["teal"], 0.8), sw=0))
    neck_and_head(svg, skin)
    svg.add(path(f"M{CX - 124},270 Q{CX - 130},130 {CX},128 Q{CX + 130},130 {CX + 124},270 "
                 f"Q{CX + 60},180 {CX - 20},190 Q{CX - 80},200 {CX - 124},270 Z", hair, sw=SW))
    svg.add(shine(CX - 40, 160, 40, 12, 0.3, rotate=-10))
    face(svg, mouth="smile", brows=True)
    # headset
    svg.add(path(f"M{CX - 128},250 Q{CX - 130},120 {CX},118 Q{CX + 130},120 {CX + 128},250", "none", sw=12))
    svg.add(rect(CX + 110, 240, 34, 60, "#3b3345", sw=SW, r=12))
    svg.add(path(f"M{CX + 128},296 Q{CX + 110},370 {CX + 40},366", "none", sw=SW))
    svg.add(circle(CX + 36, 366, 12, "#3b3345", sw=SW - 2))
    # clipboard with a tick list
    svg.add(rect(60, 540, 170, 200, P["brown"], sw=SW, r=14))
    svg.add(rect(78, 566, 134, 170, P["white"], sw=SW - 2, r=6))
    svg.add(rect(110, 528, 70, 30, P["grey"], sw=SW - 2, r=8))
    for i, y in enumerate((600, 650, 700)):
        svg.add(f'<path d="M96,{y} L108,{y + 12} L128,{y - 10}" fill="none" stroke="{P["green"]}" stroke-width="7" '
                'stroke-linecap="round" stroke-linejoin="round"/>')
        svg.add(line(142, y, 196, y, sw=6, stroke=shade(P["grey"], 0.9)))
    svg.add(ellipse(222, 600, 40, 34, skin, sw=SW))
    return svg


def miner():
    """A bearded miner: hard hat with a lamp, goggles up, overalls, a pickaxe on the shoulder."""
    svg = Svg(W, H)
    skin = SKINS[3]
    # pickaxe behind the shoulder
    svg.add(rect(330, 210, 26, 420, P["brown"], sw=SW, r=10, extra='transform="rotate(32 343 420)"'))
    svg.add(path("M300,200 Q420,130 520,190 L500,214 Q420,176 318,232 Z", P["grey"], sw=SW))
    body(svg, "#c96a32")
    svg.add(path(f"M110,{H + 10} L130,560 L{W - 130},560 L{W - 110},{H + 10} Z", P["blue"], sw=SW))
    svg.add(rect(160, 500, 22, 80, P["blue"], sw=SW - 2, r=6) + rect(W - 182, 500, 22, 80, P["blue"], sw=SW - 2, r=6))
    svg.add(circle(171, 576, 10, P["gold"], sw=5) + circle(W - 171, 576, 10, P["gold"], sw=5))
    svg.add(rect(CX - 50, 610, 100, 60, shade(P["blue"], 0.85), sw=SW - 2, r=8))
    neck_and_head(svg, skin, rx=126, ry=128)
    # beard
    svg.add(path(f"M{CX - 124},300 Q{CX - 120},470 {CX},480 Q{CX + 120},470 {CX + 124},300 "
                 f"Q{CX + 60},350 {CX},340 Q{CX - 60},350 {CX - 124},300 Z", "#5a3a22", sw=SW))
    face(svg, mouth=None, brows=True)
    svg.add(path(f"M{CX - 50},352 Q{CX},330 {CX + 50},352 Q{CX},372 {CX - 50},352 Z", "#3f2818", sw=SW - 2))
    svg.add(ellipse(CX, 318, 24, 18, shade(skin, 0.9), sw=SW - 2))
    # hard hat with lamp
    svg.add(path(f"M{CX - 120},196 Q{CX - 120},60 {CX},60 Q{CX + 120},60 {CX + 120},196 Z", P["gold"], sw=SW))
    svg.add(rect(CX - 150, 186, 300, 30, P["gold"], sw=SW, r=14))
    svg.add(rect(CX - 24, 60, 48, 130, shade(P["gold"], 0.85), sw=SW - 2, r=10))
    svg.add(circle(CX, 132, 34, "#4a4452", sw=SW) + circle(CX, 132, 22, P["yellow"], sw=4))
    svg.add(shine(CX - 70, 110, 30, 16, 0.4, rotate=-30))
    return svg


def rival():
    """The rival: a sly grin, a bandit mask over the eyes, a striped shirt and a cap worn back."""
    svg = Svg(W, H)
    skin = SKINS[0]
    body(svg, P["white"])
    svg.defs.append(f'<clipPath id="shirt"><path d="M40,{H + 10} Q44,470 {CX},456 Q{W - 44},470 {W - 40},{H + 10} Z"/>'
                    '</clipPath>')
    svg.add('<g clip-path="url(#shirt)">')
    for y in range(500, 720, 44):
        svg.add(path(f"M50,{y + 20} Q{CX},{y - 10} {W - 50},{y + 20} L{W - 46},{y + 40} Q{CX},{y + 12} 54,{y + 40} Z",
                     P["navy"], sw=0))
    svg.add("</g>")
    svg.add(path(f"M40,{H + 10} Q44,470 {CX},456 Q{W - 44},470 {W - 40},{H + 10}", "none", sw=SW))
    svg.add(path(f"M{CX - 70},462 Q{CX},520 {CX + 70},462", P["red"], sw=SW))
    neck_and_head(svg, skin, rx=112, ry=134)
    face(svg, mouth="smirk", brows="sly")
    # mask band over the eyes
    svg.add(path(f"M{CX - 124},248 Q{CX},226 {CX + 124},248 L{CX + 120},310 Q{CX + 60},296 {CX},318 "
                 f"Q{CX - 60},296 {CX - 120},310 Z", "#2f2a3a", sw=SW))
    svg.add(path(f"M{CX + 120},262 L{CX + 170},236 L{CX + 160},290 Z", "#2f2a3a", sw=SW))
    for dx in (-46, 46):
        svg.add(ellipse(CX + dx, 278, 20, 14, "#ffffff", sw=SW - 3))
        svg.add(circle(CX + dx + 6, 280, 7, INK, sw=0))
    # hair and a cap worn backwards
    svg.add(path(f"M{CX - 110},230 Q{CX - 120},120 {CX},116 Q{CX + 120},120 {CX + 110},230 "
                 f"Q{CX + 40},170 {CX - 110},230 Z", "#2b2233", sw=SW))
    svg.add(path(f"M{CX - 116},200 Q{CX - 110},96 {CX},96 Q{CX + 110},96 {CX + 116},200 Z", P["purple"], sw=SW))
    svg.add(path(f"M{CX - 110},190 Q{CX - 200},190 {CX - 210},214 L{CX - 108},214 Z", shade(P["purple"], 0.75), sw=SW))
    svg.add(circle(CX, 98, 12, P["purple"], sw=SW - 2))
    svg.add(shine(CX - 50, 136, 36, 14, 0.3, rotate=-15))
    # a hand rubbing a coin
    svg.add(ellipse(CX + 160, 620, 60, 52, skin, sw=SW))
    svg.add(circle(CX + 150, 560, 36, P["gold"], sw=SW) + circle(CX + 150, 560, 22, "none", sw=5))
    svg.add(shine(CX + 138, 548, 12, 7, 0.5))
    return svg


def main():
    guide().write("Atlas_Npc", "Npc_Guide")
    miner().write("Atlas_Npc", "Npc_Miner")
    rival().write("Atlas_Npc", "Npc_Rival")


if __name__ == "__main__":
    main()
