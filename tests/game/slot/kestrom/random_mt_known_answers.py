#!/usr/bin/env python3
"""Known answers for the slot package's Mersenne Twister, computed from its rules alone.

Seeding: x = (seed | 1) mod 2^32; state words 624 down to 0 take successive values of
x <- 69069 x mod 2^32 (the first goes to the extra word 624). Then the standard MT19937 step
regenerates all 624 words before the first output and after every 624 outputs, and each output
is the next word, tempered with shifts 11, 7, 15, 18 and masks 0x9D2C5680, 0xEFC60000.

RandomRange(lo, hi) = lo + |v rem (hi - lo + 1)|, v the output as a signed 32-bit number and rem
the remainder with the dividend's sign. The test does not run this script; its numbers are pasted
into RandomGeneratorsTest.cpp. Run: python3 random_mt_known_answers.py
"""

N, M, K = 624, 397, 0x9908B0DF
MASK = 0xFFFFFFFF


class Mt:
    def __init__(self, seed=4357):
        x = (seed | 1) & MASK
        self.state = [0] * (N + 1)
        for j in range(N, -1, -1):
            x = (x * 69069) & MASK
            self.state[j] = x
        self.next = N

    def reload(self):
        s = self.state
        for i in range(N):
            y = (s[i] & 0x80000000) | (s[(i + 1) % N] & 0x7FFFFFFF)
            s[i] = s[(i + M) % N] ^ (y >> 1) ^ (K if y & 1 else 0)
        self.next = 0

    def next_int(self):
        if self.next >= N:
            self.reload()
        y = self.state[self.next]
        self.next += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        y ^= y >> 18
        return y & MASK

    def signed(self):
        v = self.next_int()
        return v - (1 << 32) if v & 0x80000000 else v

    def range(self, lo, hi):
        span = hi - lo + 1
        if span <= 0:
            return lo
        v = self.signed()
        r = abs(v) % span  # |v rem span|: the magnitude does not depend on the sign rule
        return lo + r


def main():
    g = Mt()
    outs = [g.next_int() for _ in range(1000)]
    print("default seed, outputs 1..5:", outs[:5])
    print("default seed, outputs 624..626:", outs[623:626])
    print("default seed, output 1000:", outs[999])
    g = Mt()
    print("RandomRange(0, 9) x 10:", [g.range(0, 9) for _ in range(10)])
    g = Mt()
    print("RandomRange(-5, 5) x 10:", [g.range(-5, 5) for _ in range(10)])
    g = Mt(12345)
    print("seed 12345, outputs 1..3:", [g.next_int() for _ in range(3)])
    g = Mt(0x100000000 + 12345)
    print("seed 2^32 + 12345, outputs 1..3:", [g.next_int() for _ in range(3)])
    g = Mt(0)
    print("seed 0, outputs 1..3:", [g.next_int() for _ in range(3)])
    g = Mt()
    print("HeadsOrTails x 10:", [int(abs(v) % 2) * (1 if v >= 0 else -1) for v in (g.signed() for _ in range(10))])
    g = Mt()
    print("RollDice(6, 3) x 5:", [sum(g.range(1, 6) for _ in range(3)) for _ in range(5)])


if __name__ == "__main__":
    main()
