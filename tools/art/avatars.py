"""The 20 player avatars, Atlas_Avatar/Avatar_1..20 (160 x 160): a head and shoulders on a
coloured ground, each one a different mix of face shape, skin, hair, hat, glasses and mouth."""

from artkit import (HAIRS, INK, PALETTE as P, SKINS, Svg, circle, ellipse, f, line, path, poly, rect, shade,
                    shine)

W = H = 160
CX, CY = 80, 84

# bg, head, skin, hair style, hair colour, hat, glasses, mouth, shirt, extra
AVATARS = [
    ("sky", "round", 1, "short", 1, None, None, "smile", "red", None),
    ("pink", "oval", 0, "long", 3, None, "round", "smile", "teal", None),
    ("lime", "wide", 3, "bald", 0, "hardhat", None, "grin", "orange", "beard"),
    ("gold", "round", 4, "curly", 0, None, None, "grin", "purple", None),
    ("teal", "square", 2, "spiky", 5, None, "shades", "flat", "navy", None),
    ("purple", "oval", 5, "bun", 0, None, None, "smile", "gold", None),
    ("orange", "round", 0, "short", 4, "cap", None, "grin", "blue", "freckles"),
    ("blue", "wide", 2, "bob", 6, None, "square", "smile", "pink", None),
    ("red", "square", 1, "mohawk", 7, None, None, "grin", "grey", None),
    ("green", "round", 3, "short", 0, "beanie", None, "flat", "yellow", None),
    ("yellow", "oval", 2, "long", 0, None, None, "o", "green", "blush"),
    ("navy", "round", 0, "bald", 0, "tophat", "round", "smile", "red", "moustache"),
    ("tan", "wide", 4, "spiky", 0, None, None, "smile", "sky", None),
    ("sky", "square", 5, "short", 1, "headband", None, "grin", "lime", None),
    ("pink", "round", 1, "bob", 2, None, None, "smile", "purple", "blush"),
    ("grey", "oval", 3, "short", 6, None, "square", "flat", "brown", "beard"),
    ("lime", "round", 2, "curly", 4, None, "shades", "grin", "red", None),
    ("orange", "square", 0, "bun", 5, None, "round", "o", "teal", None),
    ("purple", "wide", 1, "bald", 0, "cap:green", None, "smile", "gold", "freckles"),
    ("teal", "oval", 4, "long", 1, "beanie:pink", None, "smile", "orange", None),
]

HEADS = {"round": (36, 37), "oval": (31, 40), "wide": (41, 34), "square": (35, 36)}


def head_shape(kind, skin):
    rx, ry = HEADS[kind]
    if kind == "square":
        return rect(CX - rx, CY - ry, 2 * rx, 2 * ry, skin, r=16)
    return ellipse(CX, CY, rx, ry, skin)


def hair_back(style, colour, rx, ry):
    if style == "long":
        return path(f"M{CX - rx - 6},{CY - 4} Q{CX - rx - 8},{CY - ry - 10} {CX},{CY - ry - 8} "
                    f"Q{CX + rx + 8},{CY - ry - 10} {CX + rx + 6},{CY - 4} L{CX + rx + 10},{CY + 46} "
                    f"L{CX - rx - 10},{CY + 46} Z", colour)
    if style == "bob":
        return path(f"M{CX - rx - 7},{CY + 22} Q{CX - rx - 10},{CY - ry - 8} {CX},{CY - ry - 8} "
                    f"Q{CX + rx + 10},{CY - ry - 8} {CX + rx + 7},{CY + 22} Z", colour)
    return ""


def hair_front(style, colour, rx, ry):
    top = CY - ry
    if style in ("short", "long", "bob", "bun"):
        s = path(f"M{CX - rx - 1},{CY - 6} Q{CX - rx},{top - 6} {CX},{top - 5} Q{CX + rx},{top - 6} "
                 f"{CX + rx + 1},{CY - 6} Q{CX + 6},{top + 8} {CX - rx - 1},{CY - 6} Z", colour)
        if style == "bun":
            s = circle(CX, top - 12, 13, colour) + s
        return s
    if style == "spiky":
        pts = [(CX - rx - 2, CY - 4)]
        n = 6
        for i in range(n + 1):
            x = CX - rx + (2 * rx) * i / n
            pts.append((x, top - (14 if i % 2 else 0) + (2 if i % 2 == 0 else 0)))
        pts += [(CX + rx + 2, CY - 4), (CX, top + 10)]
        return poly(pts, colour)
    if style == "mohawk":
        return path(f"M{CX - 8},{top + 6} L{CX - 12},{top - 20} L{CX - 2},{top - 12} L{CX + 2},{top - 24} "
                    f"L{CX + 7},{top - 12} L{CX + 13},{top - 18} L{CX + 9},{top + 6} Z", colour)
    if style == "curly":
        s = ""
        for i in range(7):
            x = CX - rx + 4 + (2 * rx - 8) * i / 6
            y = top + 2 - (6 if 1 <= i <= 5 else -6)
            s += circle(x, y, 10, colour, sw=3)
        return s
    return ""


def hat(kind, rx, ry):
    """A hat "kind" or "kind:colour" (its palette name)."""
    top = CY - ry
    kind, _, colour = (kind or "").partition(":")
    main = P[colour] if colour else None
    if kind == "cap":
        return (path(f"M{CX - rx - 1},{CY - 8} Q{CX - rx},{top - 10} {CX},{top - 10} Q{CX + rx},{top - 10} "
                     f"{CX + rx + 1},{CY - 8} Z", main or P["red"])
                + path(f"M{CX + rx - 8},{CY - 12} Q{CX + rx + 22},{CY - 14} {CX + rx + 24},{CY - 6} "
                       f"L{CX + rx - 6},{CY - 4} Z", shade(main or P["red"], 0.8))
                + circle(CX, top - 10, 4, main or P["red"], sw=3)
                + shine(CX - 12, top + 2, 10, 4, 0.3))
    if kind == "beanie":
        return (path(f"M{CX - rx - 2},{CY - 10} Q{CX - rx},{top - 14} {CX},{top - 14} Q{CX + rx},{top - 14} "
                     f"{CX + rx + 2},{CY - 10} Z", main or P["blue"])
                + rect(CX - rx - 4, CY - 16, 2 * rx + 8, 12, shade(main or P["blue"], 0.8), r=5)
                + circle(CX, top - 16, 7, P["white"], sw=3))
    if kind == "hardhat":
        return (path(f"M{CX - rx + 2},{CY - 12} Q{CX - rx + 2},{top - 12} {CX},{top - 12} "
                     f"Q{CX + rx - 2},{top - 12} {CX + rx - 2},{CY - 12} Z", P["gold"])
                + rect(CX - rx - 8, CY - 16, 2 * rx + 16, 9, P["gold"], r=4)
                + rect(CX - 5, top - 12, 10, 26, shade(P["gold"], 0.85), sw=3, r=3)
                + shine(CX - 14, top + 2, 9, 5, 0.4))
    if kind == "tophat":
        return (rect(CX - 22, top - 34, 44, 38, "#2f2a3a", r=4)
                + rect(CX - 22, top - 6, 44, 7, P["red"], sw=3)
                + rect(CX - rx - 6, top + 1, 2 * rx + 12, 8, "#2f2a3a", r=4)
                + shine(CX - 12, top - 24, 4, 8, 0.25))
    if kind == "headband":
        return rect(CX - rx - 1, top + 10, 2 * rx + 2, 9, P["yellow"], sw=3, r=4)
    return ""


def eyes(glasses):
    s = circle(CX - 13, CY + 2, 4.2, INK, sw=0) + circle(CX + 13, CY + 2, 4.2, INK, sw=0)
    s += circle(CX - 12, CY + 0.5, 1.4, "#ffffff", sw=0) + circle(CX + 14, CY + 0.5, 1.4, "#ffffff", sw=0)
    if glasses == "round":
        s += (circle(CX - 13, CY + 2, 10, "none", sw=3) + circle(CX + 13, CY + 2, 10, "none", sw=3)
              + line(CX - 3, CY + 1, CX + 3, CY + 1, sw=3))
    elif glasses == "square":
        s += (rect(CX - 24, CY - 6, 20, 15, "none", sw=3, r=3) + rect(CX + 4, CY - 6, 20, 15, "none", sw=3, r=3)
              + line(CX - 4, CY, CX + 4, CY, sw=3))
    elif glasses == "shades":
        s = (path(f"M{CX - 27},{CY - 5} L{CX - 2},{CY - 5} Q{CX - 4},{CY + 11} {CX - 14},{CY + 11} "
                  f"Q{CX - 26},{CY + 11} {CX - 27},{CY - 5} Z", "#241c2b", sw=3)
             + path(f"M{CX + 27},{CY - 5} L{CX + 2},{CY - 5} Q{CX + 4},{CY + 11} {CX + 14},{CY + 11} "
                    f"Q{CX + 26},{CY + 11} {CX + 27},{CY - 5} Z", "#241c2b", sw=3)
             + line(CX - 3, CY - 4, CX + 3, CY - 4, sw=3)
             + shine(CX - 19, CY - 1, 4, 2, 0.45) + shine(CX + 9, CY - 1, 4, 2, 0.45))
    return s


def mouth(kind):
    y = CY + 18
    if kind == "smile":
        return path(f"M{CX - 10},{y} Q{CX},{y + 9} {CX + 10},{y}", "none", sw=3.5)
    if kind == "grin":
        return path(f"M{CX - 12},{y - 2} Q{CX},{y - 2} {CX + 12},{y - 2} Q{CX + 10},{y + 12} {CX},{y + 12} "
                    f"Q{CX - 10},{y + 12} {CX - 12},{y - 2} Z", "#8c2f3a", sw=3)
    if kind == "o":
        return ellipse(CX, y + 2, 5, 6, "#8c2f3a", sw=3)
    return line(CX - 8, y + 2, CX + 8, y + 2, sw=3.5)


def extra(kind, hair_colour, rx, ry):
    if kind == "beard":
        return path(f"M{CX - rx + 2},{CY + 6} Q{CX - rx + 4},{CY + ry + 12} {CX},{CY + ry + 12} "
                    f"Q{CX + rx - 4},{CY + ry + 12} {CX + rx - 2},{CY + 6} Q{CX + 12},{CY + 16} {CX},{CY + 14} "
                    f"Q{CX - 12},{CY + 16} {CX - rx + 2},{CY + 6} Z", hair_colour, sw=3)
    if kind == "moustache":
        return path(f"M{CX},{CY + 13} Q{CX - 8},{CY + 8} {CX - 16},{CY + 16} Q{CX - 8},{CY + 19} {CX},{CY + 15} "
                    f"Q{CX + 8},{CY + 19} {CX + 16},{CY + 16} Q{CX + 8},{CY + 8} {CX},{CY + 13} Z", INK, sw=2)
    if kind == "freckles":
        s = ""
        for dx, dy in ((-20, 11), (-16, 14), (-23, 15), (20, 11), (16, 14), (23, 15)):
            s += circle(CX + dx, CY + dy, 1.4, "#b5643e", sw=0)
        return s
    if kind == "blush":
        return (ellipse(CX - 21, CY + 12, 6, 3.5, "#f08a9a", sw=0, extra='opacity="0.7"')
                + ellipse(CX + 21, CY + 12, 6, 3.5, "#f08a9a", sw=0, extra='opacity="0.7"'))
    return ""


def avatar(look):
    bg, head, skin_i, hair, hair_i, hat_kind, glasses, mouth_kind, shirt, more = look
    skin, hair_colour, back = SKINS[skin_i], HAIRS[hair_i], P[bg]
    rx, ry = HEADS[head]
    svg = Svg(W, H)
    svg.add(rect(0, 0, W, H, back, sw=0))
    svg.add(circle(CX, CY + 4, 70, shade(back, 1.25), sw=0))
    svg.add(hair_back(hair, hair_colour, rx, ry))
    svg.add(path(f"M20,{H + 4} Q22,{H - 34} {CX},{H - 36} Q{W - 22},{H - 34} {W - 20},{H + 4} Z", P[shirt]))
    svg.add(path(f"M{CX - 14},{H - 36} L{CX},{H - 22} L{CX + 14},{H - 36}", "none", sw=3))
    svg.add(rect(CX - 9, CY + ry - 8, 18, 18, shade(skin, 0.88), sw=3))
    svg.add(ellipse(CX - rx + 1, CY + 4, 6, 8, skin, sw=3) + ellipse(CX + rx - 1, CY + 4, 6, 8, skin, sw=3))
    svg.add(head_shape(head, skin))
    svg.add(shine(CX - rx * 0.45, CY - ry * 0.45, rx * 0.32, ry * 0.2, 0.35, rotate=-25))
    svg.add(extra(more, hair_colour, rx, ry))
    svg.add(eyes(glasses))
    svg.add(mouth(mouth_kind))
    if not hat_kind or hat_kind.startswith("headband"):
        svg.add(hair_front(hair, hair_colour, rx, ry))
    elif hair in ("long", "bob", "curly"):
        svg.add(hair_front("short", hair_colour, rx, ry))
    svg.add(hat(hat_kind, rx, ry))
    return svg


def main():
    for n, look in enumerate(AVATARS, start=1):
        avatar(look).write("Atlas_Avatar", f"Avatar_{n}")


if __name__ == "__main__":
    main()
