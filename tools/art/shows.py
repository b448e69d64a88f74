"""The dice show's sprites, Stage/DoubleParticle, DoubleEffect, LuckyParticle, LuckyEffect
(100 x 100): drawn white and pale grey without an outline, because the show tints them (gold and
orange for a double, green and cyan for the Lucky slot) and they glow over the dice."""

import math

from artkit import Svg, circle, f, poly, star_points

S = 100


def sparkle(cx, cy, r, opacity=1.0):
    """A four-pointed glint."""
    return poly(star_points(cx, cy, r, r * 0.28, n=4), "#ffffff", sw=0, extra=f'opacity="{opacity}"')


def rays(cx, cy, r_in, r_out, n, width, opacity):
    d = ""
    for i in range(n):
        a = 2 * math.pi * i / n
        b = width / 2
        d += (f"M{f(cx + r_in * math.cos(a - b))},{f(cy + r_in * math.sin(a - b))} "
              f"L{f(cx + r_out * math.cos(a))},{f(cy + r_out * math.sin(a))} "
              f"L{f(cx + r_in * math.cos(a + b))},{f(cy + r_in * math.sin(a + b))} Z ")
    return f'<path d="{d}" fill="#ffffff" opacity="{opacity}"/>'


def double_particle():
    s = ""
    for cx, cy, r in ((50, 50, 22), (22, 26, 11), (80, 24, 9), (78, 76, 13), (24, 78, 8), (52, 12, 6), (90, 50, 6)):
        s += sparkle(cx, cy, r)
    return s


def double_effect():
    return (circle(50, 50, 46, "none", sw=5, stroke="#ffffff", extra='opacity="0.7"')
            + rays(50, 50, 20, 48, 12, 0.16, 0.8) + circle(50, 50, 18, "#ffffff", sw=0, extra='opacity="0.9"')
            + circle(50, 50, 26, "none", sw=3, stroke="#e8e8e8", extra='opacity="0.8"'))


def lucky_particle():
    s = ""
    for cx, cy, r in ((30, 32, 10), (70, 28, 8), (50, 60, 12), (20, 72, 7), (82, 70, 9)):
        s += circle(cx, cy, r, "#ffffff", sw=0, extra='opacity="0.85"')
        s += circle(cx - r * 0.3, cy - r * 0.3, r * 0.35, "#e6e6e6", sw=0)
    for cx, cy, r in ((50, 16, 9), (88, 40, 7), (12, 46, 7), (56, 90, 8)):
        s += sparkle(cx, cy, r)
    return s


def lucky_effect():
    return (rays(50, 50, 24, 49, 8, 0.3, 0.55) + rays(50, 50, 22, 40, 8, 0.12, 0.9).replace(
        "<path", '<path transform="rotate(22.5 50 50)"')
            + poly(star_points(50, 50, 24, 11), "#ffffff", sw=0)
            + circle(50, 50, 34, "none", sw=4, stroke="#ffffff", extra='opacity="0.6"'))


def main():
    for key, draw in (("DoubleParticle", double_particle), ("DoubleEffect", double_effect),
                      ("LuckyParticle", lucky_particle), ("LuckyEffect", lucky_effect)):
        svg = Svg(S, S)
        svg.add(draw())
        svg.write("Stage", key)


if __name__ == "__main__":
    main()
