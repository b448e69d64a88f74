"""The raids' pictures, Raids/<key>.svg: the HUD pieces of the attack and steal scenes, the intro
overlays' emblems, the result popups' pictures, the raid history's icons and badge, and the mesh
textures of both scenes (a mesh whose material is named after a file here wears it, RaidArt).

UI: "Raid_Header" (sliced, the target panel), "Raid_AvatarFrame", "Raid_Toast" (sliced, the
instruction's pill), "Raid_Intro_Attack" / "Raid_Intro_Steal" (the overlays' emblems),
"Raid_Result_<Attack|Steal>_<Success|Fail>", "Raid_Badge_New", "Raid_Icon_<Attack|Steal|Shield>",
"Raid_HistoryRow" (sliced), "Raid_Steal_BoxIcon", "Raid_Steal_BigBoxIcon", "Raid_Steal_Check",
"Raid_Bar_Track" / "Raid_Bar_Fill" (sliced), "Raid_Confetti", "Raid_Steal_Arrow" and "Raid_NameTag"
(world sprites: the steal floors' arrow, the plate of a raider's tag on the stage's concrete blocks).

Meshes: the attack ground "Raid_Attack_Ground", the rival's blocks in the stage's earth look
("Raid_Block_Side" is the stage's own slab drawing at the attack block's 2:1 face, "Raid_Block_Top"
its grass), the concrete block ("Raid_Concrete_Side", "Raid_Concrete_Top"), the hammer
("Raid_Hammer_Head", "Raid_Hammer_Handle"), the shield ("Raid_Shield"), the aim ("Raid_Aim"), the
steal floors ("Raid_Steal_Floor", "Raid_Steal_RewardFloor", "Raid_Steal_FloorSide"), the big box
("Raid_BigBox_Body", "Raid_BigBox_Lid"), the vault behind ("Raid_Steal_Background"), the flying
coin ("Raid_Coin") and the thief's striped shirt ("Raid_Npc_Shirt").
"""

import math

from artkit import INK, PALETTE as P, Svg, circle, ellipse, f, line, path, poly, rect, rng, shade, shine, star_points
import items
import slot
import stage

G = "Raids"


def scaled(svg, w, h):
    """The picture written at w x h, drawn on its own grid (both axes scaled on their own)."""
    out = Svg(w, h)
    out.defs = svg.defs
    out.add(f'<g transform="scale({round(w / svg.w, 5):g} {round(h / svg.h, 5):g})">')
    out.parts += svg.parts
    out.add("</g>")
    return out


def unsqueezed(squeezed_svg, w, h):
    """A stage slab (drawn on its wide grid and squeezed into 128 x 256) written at w x h instead."""
    out = Svg(w, h)
    out.defs = squeezed_svg.defs
    out.add(f'<g transform="scale({round(w / stage.VW, 5):g} {round(h / stage.VH, 5):g})">')
    out.parts += squeezed_svg.parts[1:-1]
    out.add("</g>")
    return out


# ---- HUD and popups

def header():
    # 192 x 128, 48 px borders: a navy plate with a gold rim.
    s = Svg(192, 128)
    s.add(rect(4, 10, 184, 114, shade(P["navy"], 0.6), 5, r=34))
    s.add(rect(4, 4, 184, 114, P["navy"], 5, r=34))
    s.add(rect(14, 14, 164, 94, "none", 4, r=26, stroke=P["gold"]))
    s.add(shine(48, 18, 24, 5, 0.3))
    return s


def avatar_frame():
    s = Svg(180, 180)
    s.add(rect(8, 8, 164, 164, "none", 16, r=34, stroke=INK))
    s.add(rect(8, 8, 164, 164, "none", 10, r=34, stroke=P["gold"]))
    s.add(shine(40, 14, 20, 4, 0.5))
    return s


def toast():
    # 192 x 80, 36 px borders: a dark pill the instruction sits on.
    s = Svg(192, 80)
    s.add(rect(3, 3, 186, 74, "#2b2233", 0, r=36, extra='opacity="0.82"'))
    s.add(rect(6, 6, 180, 68, "none", 3, r=33, stroke=P["gold"]))
    return s


def name_tag():
    # 320 x 80: the plate of a raider's name tag on a stage's concrete block, navy with a gold rim.
    s = Svg(320, 80)
    s.add(rect(4, 4, 312, 72, P["navy"], 4, r=22))
    s.add(rect(11, 11, 298, 58, "none", 3, r=16, stroke=P["gold"]))
    return s


def burst(cx, cy, r_out, r_in, colour, n=14, opacity=0.9):
    return poly(star_points(cx, cy, r_out, r_in, n), colour, 0, extra=f'opacity="{opacity}"')


def hammer(cx, cy, k, turn=-35):
    """The slot's striking hammer, centred on (cx, cy), k times its 200-grid size."""
    g = f'<g transform="translate({f(cx)} {f(cy)}) rotate({turn}) scale({k}) translate(-100 -100)">'
    g += rect(88, 78, 24, 112, P["brown"], 7, r=8)
    g += rect(40, 26, 120, 60, "#8d94a3", 7, r=10)
    g += rect(40, 26, 26, 60, P["red"], 7, r=8) + rect(134, 26, 26, 60, P["red"], 7, r=8)
    g += shine(90, 40, 26, 8, 0.45)
    return g + "</g>"


def sack(cx, cy, k, masked=True, fill="#9c7a52"):
    """The steal symbol's masked sack, centred on (cx, cy), k times its 200-grid size."""
    g = f'<g transform="translate({f(cx)} {f(cy)}) scale({k}) translate(-100 -120)">'
    g += path("M48,182 Q26,120 78,92 L122,92 Q174,120 152,182 Q100,198 48,182 Z", fill, 7)
    g += path("M78,92 Q66,62 84,54 L116,54 Q134,62 122,92 Z", fill, 7)
    g += rect(72, 84, 56, 14, shade(fill, 0.75), 5, r=6)
    if masked:
        g += path("M46,126 Q100,108 154,126 L150,150 Q100,138 50,150 Z", "#2f2a3a", 5)
        g += ellipse(78, 134, 11, 7, "#ffffff", 0) + ellipse(122, 134, 11, 7, "#ffffff", 0)
        g += circle(80, 135, 4, INK, 0) + circle(124, 135, 4, INK, 0)
    g += shine(70, 164, 20, 8, 0.35)
    return g + "</g>"


def shield_shape(cx, cy, k, cracked=False):
    g = f'<g transform="translate({f(cx)} {f(cy)}) scale({k}) translate(-100 -100)">'
    g += path("M100,18 L168,42 Q170,130 100,186 Q30,130 32,42 Z", "#f7f4ee", 7)
    g += path("M100,36 L152,54 Q152,122 100,166 Q48,122 48,54 Z", P["blue"], 5)
    g += path("M100,36 L100,166 Q48,122 48,54 Z", shade(P["blue"], 0.82), 0)
    g += poly(star_points(100, 96, 28, 12), P["gold"], 4)
    if cracked:
        g += path("M100,18 L92,60 L112,84 L94,118 L108,150 L100,186", "none", 7)
    g += shine(74, 62, 16, 10, 0.4, -30)
    return g + "</g>"


def coin_pile(cx, base, r, n, seed):
    rr = rng(seed)
    out = ""
    for i in range(n):
        x = cx + rr.uniform(-1.4, 1.4) * r
        y = base - rr.uniform(0, 0.9) * r
        out += slot.coin(x, y, r * rr.uniform(0.7, 1.0), P["gold"], 5)
    return out


def intro(kind):
    s = Svg(480, 360)
    s.add(burst(240, 180, 175, 120, "#ff9a5c" if kind == "attack" else "#b993e8", 16, 0.85))
    s.add(burst(240, 180, 130, 96, P["yellow"] if kind == "attack" else P["pink"], 16, 0.6))
    if kind == "attack":
        s.add(poly(star_points(160, 250, 60, 26, 8), P["yellow"], 5))
        s.add(hammer(270, 170, 1.25))
    else:
        s.add(coin_pile(150, 300, 28, 5, 7))
        s.add(sack(250, 190, 1.25))
    return s


def result(kind, success):
    s = Svg(360, 260)
    if success:
        s.add(burst(180, 130, 128, 92, P["yellow"], 16, 0.9))
        if kind == "attack":
            s.add(poly(star_points(150, 190, 56, 24, 8), P["orange"], 5))
            s.add(hammer(205, 115, 1.0))
            s.add(coin_pile(95, 235, 24, 4, 3) + coin_pile(270, 235, 24, 4, 4))
        else:
            s.add(sack(180, 150, 1.05, masked=False, fill=P["tan"]))
            s.add(coin_pile(180, 100, 24, 6, 5))
            s.add(coin_pile(90, 240, 22, 3, 6) + coin_pile(275, 240, 22, 3, 8))
    else:
        s.add(burst(180, 130, 120, 96, "#c9ced8", 16, 0.8))
        if kind == "attack":
            s.add(shield_shape(205, 128, 1.05, cracked=False))
            s.add(hammer(110, 170, 0.7, turn=-110))
            for dx, dy in ((-30, -60), (-50, -20), (-20, -90)):
                s.add(line(150 + dx * 0.3, 110 + dy * 0.3, 150 + dx, 110 + dy, 7))
        else:
            # an empty, open sack with one coin rolling away
            s.add(sack(170, 150, 1.0, masked=True, fill=shade("#9c7a52", 0.85)))
            s.add(slot.coin(290, 226, 22, P["gold"], 5))
            s.add(path("M250,238 q10,-18 22,-4", "none", 4))
    return s


def badge_new():
    s = Svg(64, 64)
    s.add(poly(star_points(32, 32, 30, 24, 12), P["red"], 3))
    s.add(rect(28, 13, 8, 25, P["white"], 2.5, r=4))
    s.add(circle(32, 47, 4.5, P["white"], 2.5))
    return s


def icon(kind):
    s = Svg(96, 96)
    colour = {"attack": "#ffb08a", "steal": "#d3b9f2", "shield": "#b9ddff"}[kind]
    s.add(circle(48, 48, 44, colour, 4))
    if kind == "attack":
        s.add(hammer(52, 50, 0.42))
    elif kind == "steal":
        s.add(sack(48, 52, 0.42))
    else:
        s.add(shield_shape(48, 48, 0.4))
    s.add(shine(30, 24, 12, 5, 0.4, -30))
    return s


def history_row():
    # 128 x 96, 40 px borders: a cream card with a tan edge.
    s = Svg(128, 96)
    s.add(rect(3, 7, 122, 86, shade(P["tan"], 0.8), 4, r=26))
    s.add(rect(3, 3, 122, 86, "#fffaf0", 4, r=26))
    return s


def chest_icon(big):
    s = Svg(96, 80)
    body = P["gold"] if big else "#a8642a"
    band = P["red"] if big else P["gold"]
    s.add(rect(10, 30, 76, 44, body, 4, r=6))
    s.add(path("M8,32 Q8,8 48,8 Q88,8 88,32 Z", shade(body, 1.15) if big else "#c27a38", 4))
    s.add(rect(40, 8, 16, 66, band, 3))
    s.add(rect(40, 30, 16, 16, P["yellow"] if not big else P["white"], 3, r=3))
    if big:
        s.add(poly(star_points(48, 58, 9, 4), P["white"], 2))
    s.add(shine(26, 16, 10, 4, 0.45, -10))
    return s


def check():
    s = Svg(64, 64)
    s.add(circle(32, 32, 28, P["green"], 4))
    s.add(path("M18,33 L28,44 L47,21", "none", 10) + path("M18,33 L28,44 L47,21", "none", 5, stroke=P["white"]))
    return s


def bar(fill):
    # 96 x 40, 18 px borders.
    s = Svg(96, 40)
    if fill:
        s.add(rect(3, 3, 90, 34, P["gold"], 3, r=16))
        s.add(rect(12, 8, 72, 9, shade(P["gold"], 1.4), 0, r=4))
    else:
        # A light rim round a dark groove, so the empty track stands out on the dark vault wall.
        s.add(rect(3, 3, 90, 34, P["white"], 3, r=16))
        s.add(rect(9, 9, 78, 22, shade(P["navy"], 0.5), 2, r=10))
    return s


def confetti():
    s = Svg(512, 256)
    r = rng(57)
    colours = [P["red"], P["gold"], P["green"], P["sky"], P["pink"], P["purple"]]
    for i in range(60):
        x, y = r.uniform(10, 502), r.uniform(10, 246)
        c = colours[i % len(colours)]
        turn = r.uniform(0, 180)
        if i % 3 == 0:
            s.add(circle(x, y, r.uniform(4, 7), c, 2))
        else:
            s.add(f'<g transform="rotate({f(turn)} {f(x)} {f(y)})">' + rect(x - 8, y - 4, 16, 8, c, 2, r=2) + "</g>")
    return s


def arrow():
    s = Svg(128, 128)
    s.add(poly([(40, 8), (88, 8), (88, 60), (116, 60), (64, 120), (12, 60), (40, 60)], P["gold"], 7))
    s.add(poly([(50, 18), (60, 18), (60, 66), (50, 66)], "#ffffff", 0, extra='opacity="0.45"'))
    return s


# ---- Mesh textures

def attack_ground():
    s = Svg(1024, 1024)
    r = rng(112)
    s.add(rect(0, 0, 1024, 1024, "#6fae4a", 0))
    for i in range(10):
        x, y = r.uniform(40, 984), r.uniform(40, 984)
        s.add(ellipse(x, y, r.uniform(60, 120), r.uniform(30, 60), "#65a044", 0))
    for i in range(70):
        x, y = r.uniform(20, 1004), r.uniform(20, 1004)
        s.add(path(f"M{f(x - 10)},{f(y)} l6,-16 l4,12 l6,-18 l4,22", "none", 4, stroke="#4f8a34"))
    for i in range(18):
        x, y = r.uniform(30, 994), r.uniform(30, 994)
        s.add(stage.pebble(r, x, y, r.uniform(8, 14), "#b88d66", sw=3))
    for i in range(8):
        x, y = r.uniform(40, 984), r.uniform(40, 984)
        for k in range(5):
            a = k * 2 * math.pi / 5
            s.add(circle(x + 9 * math.cos(a), y + 9 * math.sin(a), 6, P["white"], 2))
        s.add(circle(x, y, 5, P["yellow"], 2))
    return s


def block_top(grass):
    s = Svg(256, 256)
    r = rng(7 if grass else 9)
    if grass:
        s.add(rect(0, 0, 256, 256, "#5ea83e", 0))
        for _ in range(40):
            x, y = r.uniform(8, 248), r.uniform(8, 248)
            s.add(path(f"M{f(x - 6)},{f(y)} l4,-10 l3,8 l4,-12 l3,14", "none", 3, stroke="#3f7f2a"))
    else:
        s.add(rect(0, 0, 256, 256, "#a3a5ac", 0))
        s.add(line(128, 0, 128, 256, 4, "#84868e") + line(0, 128, 256, 128, 4, "#84868e"))
        for _ in range(24):
            s.add(circle(r.uniform(8, 248), r.uniform(8, 248), r.uniform(2, 4), "#8c8e96", 0))
    s.add(rect(3, 3, 250, 250, "none", 6, r=6))
    s.add(shine(70, 40, 50, 12, 0.25, -10))
    return s


def hammer_head():
    s = Svg(256, 128)
    s.add(rect(0, 0, 256, 128, "#8d94a3", 0))
    s.add(rect(0, 0, 56, 128, P["red"], 0) + rect(200, 0, 56, 128, P["red"], 0))
    s.add(line(56, 0, 56, 128, 6) + line(200, 0, 200, 128, 6))
    for x in (84, 128, 172):
        s.add(circle(x, 64, 7, shade("#8d94a3", 0.75), 0))
    s.add(rect(3, 3, 250, 122, "none", 6, r=4))
    s.add(rect(70, 14, 116, 12, "#ffffff", 0, r=6, extra='opacity="0.35"'))
    return s


def hammer_handle():
    s = Svg(64, 256)
    s.add(rect(0, 0, 64, 256, P["brown"], 0))
    for x in (14, 34, 50):
        s.add(path(f"M{x},0 q6,64 0,128 t0,128", "none", 3, stroke=shade(P["brown"], 0.75)))
    for y in range(170, 256, 16):
        s.add(rect(0, y, 64, 10, P["red"], 0))
    s.add(rect(2, 2, 60, 252, "none", 4))
    return s


def shield_texture():
    s = Svg(256, 256)
    s.add(rect(0, 0, 256, 256, "#bfe4ff", 0))
    h = 32
    for row in range(10):
        for col in range(10):
            cx = col * h * 1.5
            cy = row * h * 1.732 + (h * 0.866 if col % 2 else 0)
            pts = [(cx + h * math.cos(math.radians(a)), cy + h * math.sin(math.radians(a))) for a in range(0, 360, 60)]
            s.add(poly(pts, "none", 4, stroke="#ffffff"))
    s.add(shine(80, 60, 60, 30, 0.35, -30))
    return s


def aim():
    s = Svg(256, 256)
    s.add(circle(128, 128, 124, P["red"], 6))
    s.add(circle(128, 128, 88, P["white"], 6))
    s.add(circle(128, 128, 52, P["red"], 6))
    s.add(circle(128, 128, 18, P["white"], 5))
    for a in (0, 90, 180, 270):
        x, y = 128 + 106 * math.cos(math.radians(a)), 128 + 106 * math.sin(math.radians(a))
        s.add(line(128 + 70 * math.cos(math.radians(a)), 128 + 70 * math.sin(math.radians(a)), x, y, 8))
    return s


def floor_top(reward):
    s = Svg(256, 256)
    base = "#b7a18a" if not reward else "#9a7fc9"
    edge = shade(base, 0.7)
    s.add(rect(0, 0, 256, 256, edge, 0))
    r = rng(21 if reward else 22)
    n = 3
    t = 256 / n
    for i in range(n):
        for j in range(n):
            c = shade(base, r.uniform(0.92, 1.06))
            s.add(rect(i * t + 4, j * t + 4, t - 8, t - 8, c, 4, r=8))
            s.add(shine(i * t + t * 0.32, j * t + t * 0.24, t * 0.2, t * 0.06, 0.3))
    if reward:
        s.add(rect(5, 5, 246, 246, "none", 8, r=10, stroke=P["gold"]))
    s.add(rect(2, 2, 252, 252, "none", 5, r=8))
    return s


def floor_side():
    s = Svg(256, 48)
    s.add(rect(0, 0, 256, 48, "#8a7560", 0))
    for row, y in enumerate((0, 24)):
        off = 0 if row == 0 else 32
        for x in range(-off, 256, 64):
            s.add(rect(x + 2, y + 2, 60, 20, "#9c8670", 3, r=3))
    s.add(rect(0, 0, 256, 5, shade("#8a7560", 1.3), 0))
    return s


def big_box_body():
    w, h = 192, 128
    s = Svg(w, h)
    s.add(rect(0, 0, w, h, P["gold"], 0))
    for y in (40, 84):
        s.add(line(0, y, w, y, 4, shade(P["gold"], 0.7)))
    for x in (0, w - 26):
        s.add(rect(x, 0, 26, h, P["red"], 4))
    s.add(rect(70, 6, 52, 56, P["red"], 4, r=8))
    s.add(poly(star_points(96, 34, 20, 9), P["white"], 3))
    for x, c in ((40, P["sky"]), (152, P["green"])):
        s.add(poly([(x, 92), (x + 12, 104), (x, 116), (x - 12, 104)], c, 3))
    s.add(rect(3, 3, w - 6, h - 6, "none", 5, r=4))
    s.add(shine(60, 18, 30, 6, 0.4))
    return s


def big_box_lid():
    w, h = 200, 40
    s = Svg(w, h)
    s.add(rect(0, 0, w, h, P["red"], 0))
    s.add(rect(0, 26, w, 14, shade(P["red"], 0.8), 0))
    for x in range(14, w, 28):
        s.add(circle(x, 33, 3.5, P["gold"], 0))
    s.add(rect(2, 2, w - 4, h - 4, "none", 4, r=4))
    s.add(rect(10, 6, w - 20, 7, "#ffffff", 0, r=3, extra='opacity="0.4"'))
    return s


def steal_background():
    s = Svg(1024, 512)
    s.defs.append('<linearGradient id="vault" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1d1a3a"/>'
                  '<stop offset="1" stop-color="#3a2f62"/></linearGradient>')
    s.add('<rect width="1024" height="512" fill="url(#vault)"/>')
    r = rng(121)
    for row in range(8):
        y = row * 64
        off = 0 if row % 2 == 0 else 64
        for x in range(-off, 1024, 128):
            s.add(rect(x + 4, y + 4, 120, 56, "#2c2750", 3, r=6, stroke="#19152e"))
    for i in range(6):
        x = 90 + i * 170 + r.uniform(-20, 20)
        s.add(coin_pile(x, 500, 22, 7, 30 + i))
    for i in range(20):
        x, y = r.uniform(20, 1004), r.uniform(20, 300)
        s.add(poly(star_points(x, y, 8, 3, 4), P["yellow"], 0, extra='opacity="0.7"'))
    return s


def coin_face():
    s = Svg(128, 128)
    s.add(items.coin(64, 64, 60, 4))
    return s


def shirt():
    s = Svg(128, 128)
    s.add(rect(0, 0, 128, 128, P["navy"], 0))
    for y in range(8, 128, 32):
        s.add(rect(0, y, 128, 14, P["white"], 0))
    return s


def main():
    header().write(G, "Raid_Header")
    avatar_frame().write(G, "Raid_AvatarFrame")
    toast().write(G, "Raid_Toast")
    name_tag().write(G, "Raid_NameTag")
    for kind in ("attack", "steal"):
        name = kind.capitalize()
        intro(kind).write(G, f"Raid_Intro_{name}")
        result(kind, True).write(G, f"Raid_Result_{name}_Success")
        result(kind, False).write(G, f"Raid_Result_{name}_Fail")
    badge_new().write(G, "Raid_Badge_New")
    for kind in ("attack", "steal", "shield"):
        icon(kind).write(G, f"Raid_Icon_{kind.capitalize()}")
    history_row().write(G, "Raid_HistoryRow")
    chest_icon(False).write(G, "Raid_Steal_BoxIcon")
    chest_icon(True).write(G, "Raid_Steal_BigBoxIcon")
    check().write(G, "Raid_Steal_Check")
    bar(False).write(G, "Raid_Bar_Track")
    bar(True).write(G, "Raid_Bar_Fill")
    confetti().write(G, "Raid_Confetti")
    arrow().write(G, "Raid_Steal_Arrow")

    attack_ground().write(G, "Raid_Attack_Ground")
    unsqueezed(stage.stage_block(1, 1), 256, 128).write(G, "Raid_Block_Side")
    block_top(True).write(G, "Raid_Block_Top")
    unsqueezed(stage.concrete_block(), 256, 128).write(G, "Raid_Concrete_Side")
    block_top(False).write(G, "Raid_Concrete_Top")
    hammer_head().write(G, "Raid_Hammer_Head")
    hammer_handle().write(G, "Raid_Hammer_Handle")
    shield_texture().write(G, "Raid_Shield")
    aim().write(G, "Raid_Aim")
    floor_top(False).write(G, "Raid_Steal_Floor")
    floor_top(True).write(G, "Raid_Steal_RewardFloor")
    floor_side().write(G, "Raid_Steal_FloorSide")
    scaled(big_box_body(), 240, 160).write(G, "Raid_BigBox_Body")
    scaled(big_box_lid(), 250, 50).write(G, "Raid_BigBox_Lid")
    steal_background().write(G, "Raid_Steal_Background")
    coin_face().write(G, "Raid_Coin")
    shirt().write(G, "Raid_Npc_Shirt")


if __name__ == "__main__":
    main()
