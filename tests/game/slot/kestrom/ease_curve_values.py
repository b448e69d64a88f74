#!/usr/bin/env python3
"""Expected values of the package's 31 easing curves at u = 0.25, 0.5 and 0.75, computed from the
curve definitions (Penner's equations normalised to f(0) = 0, f(1) = 1; the package's own three
elastic curves) in double precision. The test does not run this script; its table is pasted into
TweenEngineTest.cpp. Run: python3 ease_curve_values.py
"""
import math

PI = math.pi


def out_bounce(u):
    if u < 1 / 2.75:
        return 7.5625 * u * u
    if u < 2 / 2.75:
        u -= 1.5 / 2.75
        return 7.5625 * u * u + 0.75
    if u < 2.5 / 2.75:
        u -= 2.25 / 2.75
        return 7.5625 * u * u + 0.9375
    u -= 2.625 / 2.75
    return 7.5625 * u * u + 0.984375


def in_bounce(u):
    return 1 - out_bounce(1 - u)


def in_out(fin, fout):
    return lambda u: 0.5 * fin(2 * u) if u < 0.5 else 0.5 + 0.5 * fout(2 * u - 1)


def power_in(p):
    return lambda u: u ** p


def power_out(p):
    return lambda u: 1 - (1 - u) ** p


def back_in(s):
    return lambda u: u * u * ((s + 1) * u - s)


def back_out(s):
    return lambda u: 1 + (u - 1) ** 2 * ((s + 1) * (u - 1) + s)


def expo_in(u):
    return 0 if u == 0 else 2 ** (10 * (u - 1))


def expo_out(u):
    return 1 if u == 1 else 1 - 2 ** (-10 * u)


def circ_in(u):
    return 1 - math.sqrt(1 - u * u)


def circ_out(u):
    return math.sqrt(1 - (u - 1) ** 2)


def in_elastic(u):
    return 0 if u == 0 else (0.04 - 0.04 / u) * math.sin(25 * u) + 1


def out_elastic(u):
    return 0 if u == 1 else 0.04 * u / (u - 1) * math.sin(25 * (u - 1))


def in_out_elastic(u):
    v = u - 0.5
    if v == 0:
        return 0
    if v < 0:
        return math.sin(50 * v) * (0.02 + 0.01 / v)
    return (0.02 - 0.01 / v) * math.sin(50 * v) + 1


S = 1.70158
S2 = 2.5949095
CURVES = [
    ("EaseLinear", lambda u: u),
    ("EaseInSine", lambda u: 1 - math.cos(u * PI / 2)),
    ("EaseOutSine", lambda u: math.sin(u * PI / 2)),
    ("EaseInOutSine", lambda u: -0.5 * (math.cos(PI * u) - 1)),
    ("EaseInQuad", power_in(2)), ("EaseOutQuad", power_out(2)), ("EaseInOutQuad", in_out(power_in(2), power_out(2))),
    ("EaseInCubic", power_in(3)), ("EaseOutCubic", power_out(3)), ("EaseInOutCubic", in_out(power_in(3), power_out(3))),
    ("EaseInQuart", power_in(4)), ("EaseOutQuart", power_out(4)), ("EaseInOutQuart", in_out(power_in(4), power_out(4))),
    ("EaseInQuint", power_in(5)), ("EaseOutQuint", power_out(5)), ("EaseInOutQuint", in_out(power_in(5), power_out(5))),
    ("EaseInExpo", expo_in), ("EaseOutExpo", expo_out), ("EaseInOutExpo", in_out(expo_in, expo_out)),
    ("EaseInCirc", circ_in), ("EaseOutCirc", circ_out), ("EaseInOutCirc", in_out(circ_in, circ_out)),
    ("EaseInBack", back_in(S)), ("EaseOutBack", back_out(S)), ("EaseInOutBack", in_out(back_in(S2), back_out(S2))),
    ("EaseInElastic", in_elastic), ("EaseOutElastic", out_elastic), ("EaseInOutElastic", in_out_elastic),
    ("EaseInBounce", in_bounce), ("EaseOutBounce", out_bounce), ("EaseInOutBounce", in_out(in_bounce, out_bounce)),
]

for name, f in CURVES:
    a, b, c = (f(u) for u in (0.25, 0.5, 0.75))
    print(f"      {{EaseAnim::{name}, {{{a:.9g}, {b:.9g}, {c:.9g}}}}},")
