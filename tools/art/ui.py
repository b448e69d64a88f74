"""The HUD's and the popups' own pictures: the shield slots (on, off), the HUD buttons, the popup
panel, button and close button (drawn sliced: their corners stay, their middles stretch)."""

import math

from artkit import PALETTE as P, Svg, circle, line, poly, rect, shade, shine, star_points
from items import SW, die, shield


def shield_slot(on):
    s = Svg(80, 80)
    if on:
        s.add(shield(40, 40, 70, sw=3))
    else:
        s.add(shield(40, 40, 70, fill=shade(P["grey"], 0.75), rim=P["grey"], mark=False, sw=3))
        s.add(f'<g opacity="0.55">{circle(40, 42, 9, shade(P["grey"], 0.55), 0)}</g>')
    return s


def round_button(w, h, fill, sw=SW):
    r = min(w, h) / 2 - sw
    s = Svg(w, h)
    s.add(circle(w / 2, h / 2 + sw * 0.6, r, shade(fill, 0.6), sw))
    s.add(circle(w / 2, h / 2 - sw * 0.3, r - sw * 0.4, fill, sw))
    return s, w / 2, h / 2 - sw * 0.3, r


def gear(cx, cy, r, fill):
    pts = []
    for i in range(32):
        a = math.radians(i * 360 / 32)
        rr = r if (i // 2) % 2 == 0 else r * 0.78
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill, 3) + circle(cx, cy, r * 0.34, shade(P["grey"], 0.7), 3)


def option_button():
    s, cx, cy, r = round_button(100, 100, P["grey"])
    s.add(gear(cx, cy, r * 0.62, P["white"]))
    s.add(shine(cx - r * 0.42, cy - r * 0.5, r * 0.3, r * 0.14, 0.4, -30))
    return s


def upgrade_button():
    s, cx, cy, r = round_button(180, 180, P["green"], 6)
    s.add(poly([(cx, cy - r * 0.62), (cx + r * 0.5, cy - r * 0.05), (cx + r * 0.2, cy - r * 0.05),
                (cx + r * 0.2, cy + r * 0.5), (cx - r * 0.2, cy + r * 0.5), (cx - r * 0.2, cy - r * 0.05),
                (cx - r * 0.5, cy - r * 0.05)], P["white"], 5))
    s.add(poly(star_points(cx + r * 0.5, cy - r * 0.5, r * 0.2, r * 0.08), P["yellow"], 3))
    s.add(shine(cx - r * 0.42, cy - r * 0.52, r * 0.28, r * 0.12, 0.4, -30))
    return s


def roll_button():
    s = Svg(420, 420)
    s.add(circle(210, 220, 196, shade(P["orange"], 0.6), 8))
    s.add(circle(210, 206, 190, P["orange"], 8))
    s.add(circle(210, 206, 160, shade(P["orange"], 1.15), 0))
    s.add(shine(130, 110, 70, 26, 0.35, -30))
    return s


def roll_face():
    s = Svg(300, 200)
    s.add(die(112, 104, 110, 5, turn=-12, sw=6))
    s.add(die(196, 92, 110, 3, turn=10, sw=6))
    return s


def mult_button(fill):
    s = Svg(180, 120)
    s.add(rect(6, 14, 168, 100, shade(fill, 0.6), 5, r=40))
    s.add(rect(6, 6, 168, 100, fill, 5, r=40))
    s.add(shine(50, 28, 30, 10, 0.4, -10))
    return s


def collection_button():
    s, cx, cy, r = round_button(150, 150, P["purple"], 5)
    for turn, fill in ((-20, P["blue"]), (0, P["pink"]), (20, P["yellow"])):
        s.add(f'<g transform="rotate({turn} {cx} {cy + r * 0.6})">'
              + rect(cx - r * 0.3, cy - r * 0.6, r * 0.6, r * 0.9, fill, 4, r=6)
              + poly(star_points(cx, cy - r * 0.15, r * 0.16, r * 0.07), P["white"], 2) + "</g>")
    s.add(shine(cx - r * 0.45, cy - r * 0.5, r * 0.28, r * 0.12, 0.4, -30))
    return s


def event_button():
    s, cx, cy, r = round_button(150, 150, P["red"], 5)
    s.add(poly(star_points(cx, cy + r * 0.05, r * 0.62, r * 0.28), P["yellow"], 4))
    for a in (-60, 0, 60, 120, 180, 240):
        x = cx + r * 0.82 * math.cos(math.radians(a + 30))
        y = cy + r * 0.82 * math.sin(math.radians(a + 30))
        s.add(circle(x, y, 4, P["white"], 0))
    s.add(shine(cx - r * 0.45, cy - r * 0.5, r * 0.28, r * 0.12, 0.4, -30))
    return s


def panel():
    # 128 x 128, 44 px borders: the rounded frame and its inner band stay in the corners.
    s = Svg(128, 128)
    s.add(rect(4, 8, 120, 116, shade(P["tan"], 0.7), 5, r=30))
    s.add(rect(4, 4, 120, 116, P["white"], 5, r=30))
    s.add(rect(14, 14, 100, 96, "none", 3, r=22, stroke=shade(P["tan"], 1.2)))
    s.add(shine(34, 14, 14, 4, 0.5))
    return s


def button():
    # 192 x 96, 40 px borders.
    s = Svg(192, 96)
    s.add(rect(4, 14, 184, 78, shade(P["orange"], 0.6), 5, r=36))
    s.add(rect(4, 4, 184, 78, P["gold"], 5, r=36))
    s.add(rect(16, 12, 160, 24, shade(P["gold"], 1.3), 0, r=12))
    return s


def close_button():
    s = Svg(96, 96)
    s.add(circle(48, 52, 42, shade(P["red"], 0.6), 5))
    s.add(circle(48, 47, 40, P["red"], 5))
    s.add(line(32, 31, 64, 63, 14) + line(64, 31, 32, 63, 14))
    s.add(line(32, 31, 64, 63, 8, P["white"]) + line(64, 31, 32, 63, 8, P["white"]))
    s.add(shine(32, 24, 12, 5, 0.45, -25))
    return s


def write_all():
    shield_slot(True).write("Hud", "icon_shield_on")
    shield_slot(False).write("Hud", "icon_shield_off")
    option_button().write("Hud", "btn_option")
    upgrade_button().write("Hud", "btn_upgrade")
    roll_button().write("Hud", "btn_roll")
    roll_face().write("Hud", "btn_roll_face")
    mult_button(P["blue"]).write("Hud", "btn_roll_mult")
    mult_button(P["red"]).write("Hud", "btn_roll_mult_max")
    collection_button().write("Hud", "btn_collection")
    event_button().write("Hud", "btn_event")
    panel().write("Popups", "popup_panel")
    button().write("Popups", "popup_button")
    close_button().write("Popups", "popup_close")


if __name__ == "__main__":
    write_all()
