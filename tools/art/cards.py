"""The collection's cards, Atlas_Card/Card_<index> (256 x 352), one per row of
content/GameData/CollectionEventData.tsv: the frame's colour and its stars by the row's rarity
(1..5), the picture by its group (one symbol per group, its ground tinted per card). The card
views write the name and the stars beside the picture.

python3 tools/art/cards.py rewrites every card and removes nothing else."""

import csv
import math
import os

from artkit import (PALETTE as P, ROOT, Svg, circle, ellipse, f, line, path, poly, rect, shade, shine,
                    star_points)

W, H = 256, 352
SW = 5

# Frame colours by rarity: common stone, uncommon green, rare blue, epic purple, legendary gold.
RARITY = {1: "#a7acb8", 2: "#5fbf62", 3: "#4f8fe6", 4: "#9b63d6", 5: "#f3b62e"}
# Picture ground by group.
GROUND = {1: "#f0a35c", 2: "#9aa7b8", 3: "#e8c25a", 4: "#6cc49a", 5: "#ef8f8f", 6: "#7cc0e8"}


def gear(cx, cy, r, colour):
    teeth = 10
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        k = r if (i % 4) in (1, 2) else r * 0.8
        pts.append((cx + k * math.cos(a), cy + k * math.sin(a)))
    return (poly(pts, colour, sw=SW) + circle(cx, cy, r * 0.34, shade(colour, 0.75), sw=SW)
            + shine(cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.14, 0.4, rotate=-30))


def symbol(group, cx, cy):
    """The group's symbol, about 140 across, centred on (cx, cy)."""
    if group == 1:  # Workshop: a gear and a wrench
        return (gear(cx - 8, cy + 6, 56, "#9aa0ad")
                + f'<g transform="rotate(-40 {f(cx)} {f(cy)})">'
                + rect(cx - 9, cy - 70, 18, 120, "#d9dde5", sw=SW, r=6)
                + path(f"M{f(cx - 26)},{f(cy - 64)} a26,26 0 1 1 52,0 l-14,0 l0,-14 l-24,0 l0,14 Z",
                       "#d9dde5", sw=SW) + "</g>")
    if group == 2:  # Stones: a faceted gem on a rock
        return (path(f"M{f(cx - 70)},{f(cy + 60)} Q{f(cx - 60)},{f(cy + 10)} {f(cx - 10)},{f(cy + 20)} "
                     f"Q{f(cx + 50)},{f(cy)} {f(cx + 70)},{f(cy + 60)} Z", "#8a8f9c", sw=SW)
                + poly([(cx - 44, cy - 20), (cx - 20, cy - 56), (cx + 20, cy - 56), (cx + 44, cy - 20), (cx, cy + 40)],
                       "#e05a8a", sw=SW)
                + poly([(cx - 44, cy - 20), (cx + 44, cy - 20), (cx, cy + 40)], shade("#e05a8a", 0.82), sw=SW - 2)
                + line(cx - 20, cy - 56, cx - 12, cy - 20, sw=SW - 2) + line(cx + 20, cy - 56, cx + 12, cy - 20, sw=SW - 2)
                + shine(cx - 16, cy - 40, 10, 6, 0.6))
    if group == 3:  # Gear: a hard hat over a crossed pickaxe
        return (f'<g transform="rotate(30 {f(cx)} {f(cy)})">' + rect(cx - 7, cy - 60, 14, 130, P["brown"], sw=SW, r=5)
                + path(f"M{f(cx - 60)},{f(cy - 44)} Q{f(cx)},{f(cy - 90)} {f(cx + 60)},{f(cy - 44)} "
                       f"L{f(cx + 52)},{f(cy - 36)} Q{f(cx)},{f(cy - 70)} {f(cx - 52)},{f(cy - 36)} Z", "#8d94a3", sw=SW)
                + "</g>"
                + path(f"M{f(cx - 54)},{f(cy + 30)} Q{f(cx - 54)},{f(cy - 40)} {f(cx)},{f(cy - 40)} "
                       f"Q{f(cx + 54)},{f(cy - 40)} {f(cx + 54)},{f(cy + 30)} Z", P["gold"], sw=SW)
                + rect(cx - 70, cy + 24, 140, 16, P["gold"], sw=SW, r=7)
                + rect(cx - 12, cy - 40, 24, 66, shade(P["gold"], 0.85), sw=SW - 2, r=6)
                + shine(cx - 28, cy - 18, 14, 8, 0.45, rotate=-30))
    if group == 4:  # Riches: gold bars and a coin
        bar = lambda x, y: (poly([(x - 40, y + 18), (x - 28, y - 10), (x + 28, y - 10), (x + 40, y + 18)], P["gold"], sw=SW)
                            + shine(x - 8, y - 2, 16, 4, 0.5))
        return (bar(cx - 36, cy + 40) + bar(cx + 36, cy + 40) + bar(cx, cy + 12)
                + ellipse(cx + 30, cy - 36, 34, 32, shade(P["gold"], 0.8), sw=SW)
                + ellipse(cx + 30, cy - 40, 34, 32, P["gold"], sw=SW)
                + poly(star_points(cx + 30, cy - 40, 16, 7), shade(P["gold"], 0.8), sw=0))
    if group == 5:  # Heroes: a star badge with a ribbon
        return (poly([(cx - 40, cy + 20), (cx - 60, cy + 74), (cx - 30, cy + 62), (cx - 14, cy + 84), (cx, cy + 30)],
                     P["red"], sw=SW)
                + poly([(cx + 40, cy + 20), (cx + 60, cy + 74), (cx + 30, cy + 62), (cx + 14, cy + 84), (cx, cy + 30)],
                       P["red"], sw=SW)
                + circle(cx, cy - 6, 60, P["gold"], sw=SW)
                + poly(star_points(cx, cy - 6, 42, 18), "#fff2b0", sw=SW - 1)
                + shine(cx - 26, cy - 36, 14, 8, 0.45, rotate=-30))
    # Drills: a drill head with its spiral bit
    return (rect(cx - 40, cy - 74, 80, 50, P["red"], sw=SW, r=10)
            + rect(cx - 24, cy - 28, 48, 18, "#8d94a3", sw=SW, r=4)
            + poly([(cx - 30, cy - 12), (cx + 30, cy - 12), (cx, cy + 80)], "#c9ced8", sw=SW)
            + line(cx - 26, cy + 2, cx + 22, cy + 14, sw=SW - 1) + line(cx - 18, cy + 26, cx + 16, cy + 36, sw=SW - 1)
            + line(cx - 10, cy + 50, cx + 8, cy + 56, sw=SW - 1)
            + shine(cx - 18, cy - 62, 14, 6, 0.4))


def card(index, group, rarity):
    """The card's picture in its rarity's frame; its name and stars are the card view's own texts
    and star slots, so the picture carries neither."""
    frame = RARITY[rarity]
    ground = shade(GROUND[group], [1.0, 1.12, 0.92, 1.2, 0.86, 1.28, 0.95, 1.06, 1.16][(index % 100 - 1) % 9])
    svg = Svg(W, H)
    svg.add(rect(3, 3, W - 6, H - 6, frame, sw=6, r=22))
    svg.add(rect(14, 14, W - 28, H - 28, shade(frame, 0.8), sw=0, r=14))
    # the picture window with rays behind the symbol
    top, height = 22, H - 44
    cy = top + height / 2
    svg.defs.append(f'<clipPath id="win"><rect x="22" y="{top}" width="{W - 44}" height="{height}" rx="12"/></clipPath>')
    svg.add(rect(22, top, W - 44, height, ground, sw=0, r=12))
    rays = ""
    for i in range(12):
        a0, a1 = math.radians(i * 30), math.radians(i * 30 + 14)
        rays += (f"M128,{f(cy)} L{f(128 + 300 * math.cos(a0))},{f(cy + 300 * math.sin(a0))} "
                 f"L{f(128 + 300 * math.cos(a1))},{f(cy + 300 * math.sin(a1))} Z ")
    svg.add(f'<path d="{rays}" fill="#ffffff" opacity="0.18" clip-path="url(#win)"/>')
    svg.add(f'<g transform="translate(128 {f(cy)}) scale(1.25) translate(-128 -132)">{symbol(group, 128, 132)}</g>')
    svg.add(rect(22, top, W - 44, height, "none", sw=SW, r=12))
    svg.add(shine(60, 40, 28, 8, 0.3, rotate=-20))
    return svg


def main():
    sheet = os.path.join(ROOT, "content", "GameData", "CollectionEventData.tsv")
    with open(sheet, encoding="utf-8") as rows:
        reader = csv.reader(rows, delimiter="\t")
        header = [cell.split(":")[0] for cell in next(reader)]
        for cells in reader:
            if not cells:
                continue
            row = dict(zip(header, cells))
            index, group, rarity = int(row["index"]), int(row["group"]), int(row["rarity"])
            if group not in GROUND or rarity not in RARITY:
                raise SystemExit(f"{sheet}: card {index} has group {group} or rarity {rarity} without a look")
            card(index, group, rarity).write("Atlas_Card", f"Card_{index}")


if __name__ == "__main__":
    main()
