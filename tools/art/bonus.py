"""The account bonus icons: Atlas_AccountBonus (128 x 128). An "Open_" bonus opens a feature (a
round teal badge with its picture); an "Inc_" bonus raises a value (its picture on a round cream
badge with a green up-arrow in the corner). The roll multiplier's steps differ by colour and by
the number of chevrons."""

from artkit import INK, PALETTE as P, Svg, circle, line, path, poly, rect, shade, shine, star_points
from items import SW, coin, die, money_bag, shield

W = 128


def badge(s, fill):
    s.add(circle(64, 64, 56, fill, SW))
    s.add(circle(64, 64, 46, shade(fill, 1.25), 0))


def up_arrow(s, fill=P["lime"]):
    s.add(poly([(104, 70), (124, 94), (112, 94), (112, 120), (96, 120), (96, 94), (84, 94)], fill, SW))


def finish(s):
    s.add(shine(40, 30, 16, 8, 0.35, -30))
    return s


def block(s, fill, x=34, y=52, size=52):
    s.add(rect(x, y, size, size, fill, SW, r=6))
    s.add(rect(x, y, size, size * 0.28, shade(fill, 1.25), SW * 0.6, r=6))


def pickaxe(s, cx=70, cy=46):
    s.add(line(cx - 30, cy + 34, cx + 14, cy - 10, 10, INK) + line(cx - 30, cy + 34, cx + 14, cy - 10, 5, P["tan"]))
    s.add(path(f"M{cx - 14},{cy - 30} C{cx + 10},{cy - 26} {cx + 30},{cy - 6} {cx + 34},{cy + 18} "
               f"C{cx + 20},{cy} {cx + 6},{cy - 14} {cx - 14},{cy - 18} Z", P["grey"], SW))


def chest(s, mimic=False):
    s.add(rect(28, 58, 72, 44, P["brown"], SW, r=6))
    s.add(path("M28,62 L28,50 C28,34 100,34 100,50 L100,62 Z", shade(P["brown"], 1.2), SW))
    s.add(rect(58, 56, 12, 16, P["gold"], SW * 0.6, r=2))
    if mimic:
        for x in range(34, 96, 10):
            s.add(poly([(x, 62), (x + 8, 62), (x + 4, 72)], P["white"], 2))
        s.add(circle(46, 46, 6, P["yellow"], 2) + circle(82, 46, 6, P["yellow"], 2))
        s.add(circle(46, 46, 2.5, INK, 0) + circle(82, 46, 2.5, INK, 0))


def cards(s):
    for turn, fill in ((-18, P["blue"]), (0, P["purple"]), (18, P["pink"])):
        s.add(f'<g transform="rotate({turn} 64 100)">' + rect(46, 30, 36, 54, fill, SW, r=5)
              + poly(star_points(64, 56, 9, 4), P["yellow"], 2) + "</g>")


def auto_roll():
    s = Svg(W, W)
    badge(s, P["teal"])
    s.add(die(64, 64, 42, 3))
    s.add(path("M28,58 A36,36 0 0 1 92,34", "none", 7, stroke=P["white"]))
    s.add(poly([(86, 24), (100, 36), (84, 42)], P["white"], 2.5))
    s.add(path("M100,70 A36,36 0 0 1 36,94", "none", 7, stroke=P["white"]))
    s.add(poly([(42, 104), (28, 92), (44, 86)], P["white"], 2.5))
    return finish(s)


def open_collection():
    s = Svg(W, W)
    badge(s, P["teal"])
    cards(s)
    return finish(s)


def open_event():
    s = Svg(W, W)
    badge(s, P["teal"])
    s.add(rect(32, 34, 64, 60, P["white"], SW, r=6))
    s.add(rect(32, 34, 64, 16, P["red"], SW, r=6))
    s.add(line(46, 28, 46, 40, 5) + line(82, 28, 82, 40, 5))
    s.add(poly(star_points(64, 72, 16, 7), P["gold"], 2.5))
    return finish(s)


def inc(picture):
    s = Svg(W, W)
    badge(s, P["white"])
    picture(s)
    up_arrow(s)
    return finish(s)


def block_attack(fill):
    def draw(s):
        block(s, fill)
        pickaxe(s)
    return draw


def block_destroy(s):
    s.add(poly([(30, 56), (58, 52), (54, 80), (28, 86)], P["brown"], SW))
    s.add(poly([(64, 50), (94, 56), (96, 84), (62, 80)], P["brown"], SW))
    s.add(poly([(36, 90), (60, 86), (70, 104), (40, 106)], shade(P["brown"], 1.2), SW))
    for cx, cy in ((64, 36), (38, 40), (92, 40)):
        s.add(poly(star_points(cx, cy, 8, 3, 4), P["yellow"], 2))


def dice_block(s):
    block(s, P["white"])
    for dx, dy in ((-12, -6), (12, 14), (0, 4)):
        s.add(circle(60 + dx, 80 + dy - 8, 4, P["red"], 0))
    pickaxe(s)


def max_dice(s):
    s.add(die(56, 66, 52, 6))
    s.add(rect(78, 30, 12, 36, P["green"], 3, r=3) + rect(66, 42, 36, 12, P["green"], 3, r=3))


def recharge_dice(s):
    s.add(die(50, 70, 48, 2))
    s.add(circle(84, 44, 20, P["white"], SW))
    s.add(line(84, 44, 84, 32, 4) + line(84, 44, 94, 48, 4))


def heist(s):
    s.add(money_bag(60, 66, 0.9))


def max_shield(s):
    s.add(shield(56, 64, 76))
    s.add(rect(82, 26, 12, 34, P["green"], 3, r=3) + rect(71, 37, 34, 12, P["green"], 3, r=3))


def stage_clear(s):
    s.add(line(42, 104, 42, 26, 7))
    s.add(path("M42,28 L94,36 L80,50 L94,64 L42,64 Z", P["red"], SW))
    s.add(rect(26, 98, 36, 10, P["brown"], SW * 0.6, r=3))


def shutdown(s):
    # a hammer striking: the attack raid
    s.add(line(40, 100, 76, 52, 10) + line(40, 100, 76, 52, 5, P["tan"]))
    s.add(rect(56, 24, 48, 28, P["grey"], SW, r=4, extra='transform="rotate(37 80 38)"'))
    for cx, cy in ((30, 46), (44, 30)):
        s.add(poly(star_points(cx, cy, 8, 3, 4), P["yellow"], 2))


def shield_break(s):
    s.add(shield(58, 64, 78, fill=P["sky"], mark=False))
    s.add(path("M58,28 L50,50 L64,60 L52,80 L60,100", "none", 6, stroke=INK))
    s.add(path("M58,28 L50,50 L64,60 L52,80 L60,100", "none", 2.5, stroke=P["white"]))


def roll_mult(fill, chevrons):
    def draw(s):
        s.add(rect(28, 26, 60, 44, fill, SW, r=14))
        s.add(line(46, 38, 70, 58, 7, P["white"]) + line(70, 38, 46, 58, 7, P["white"]))
        for i in range(chevrons):
            d = f"M36,{86 + i * 10} L58,{78 + i * 10} L80,{86 + i * 10}"
            s.add(path(d, "none", 8, stroke=INK) + path(d, "none", 4, stroke=fill))
    return draw


def write_all():
    pics = {
        "Open_AutoRoll": auto_roll(), "Open_Collection": open_collection(), "Open_Event": open_event(),
        "Inc_BlockAttackReward": inc(block_attack(P["brown"])), "Inc_BlockDestroyReward": inc(block_destroy),
        "Inc_GoldBlockAttackReward": inc(block_attack(P["gold"])), "Inc_DiceBlockAttackReward": inc(dice_block),
        "Inc_MaxDice": inc(max_dice), "Inc_RechargeDice": inc(recharge_dice), "Inc_TreasureHeistReward": inc(heist),
        "Inc_MaxShield": inc(max_shield), "Inc_ChestReward": inc(lambda s: chest(s)),
        "Inc_MimicReward": inc(lambda s: chest(s, True)), "Inc_StageClearReward": inc(stage_clear),
        "Inc_ShutdownReward": inc(shutdown), "Inc_ShieldBreakReward": inc(shield_break),
        "Inc_MaxRollMult": inc(roll_mult(P["grey"], 0)),
    }
    steps = [(2, P["green"]), (3, P["teal"]), (5, P["blue"]), (10, P["purple"]), (20, P["pink"]), (50, P["orange"]),
             (100, P["red"])]
    for i, (n, fill) in enumerate(steps):
        pics[f"Inc_MaxRollMult_{n}"] = inc(roll_mult(fill, min(i + 1, 4)))
    for key, svg in pics.items():
        svg.write("Atlas_AccountBonus", key)


if __name__ == "__main__":
    write_all()
