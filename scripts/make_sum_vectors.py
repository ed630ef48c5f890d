#!/usr/bin/env python3
"""Writes exact distributions of sums of independent copies of one profile, under tests/data/sums/.

A binomial «n copies of {low: a, high: b}» has the weight C(n, k) a^(n-k) b^k / (a + b)^n
at n·low + k·(high - low); a repeated sum of a profile with decimal weights is the
n-fold convolution of those weights as exact fractions, normalised. Each weight is
rounded once to 38 digits, halves away from zero, so the test can measure Kestro's
relative error against the exact fraction. Run from the repository root:
    python3 scripts/make_sum_vectors.py
"""

import decimal
import os
from decimal import Decimal
from fractions import Fraction

OURS = decimal.Context(prec=38, rounding=decimal.ROUND_HALF_UP, Emin=-999999999 + 37, Emax=127 + 37, clamp=1)
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "sums")


def binomial(low, high, a, b, n):
    total = (a + b) ** n
    rows = []
    ways = 1
    for k in range(n + 1):
        rows.append((low * n + k * (high - low), Fraction(ways * a ** (n - k) * b ** k, total)))
        ways = ways * (n - k) // (k + 1)
    return rows


def dice(zero, face, faces, counts):
    """n dice of weight `zero` on 0 and `face` on each of 1 to `faces`, for each n of
    counts (ascending): one die a step over a sliding window of whole numbers."""
    total = zero + face * faces
    ways = [1]
    done = 0
    results = {}
    for n in counts:
        for _ in range(n - done):
            grown = [0] * (len(ways) + faces)
            window = 0
            for k in range(len(grown)):
                if 0 < k <= len(ways):
                    window += ways[k - 1]
                if k - faces - 1 >= 0:
                    window -= ways[k - faces - 1]
                grown[k] = face * window + (zero * ways[k] if k < len(ways) else 0)
            ways = grown
        done = n
        results[n] = [(k, Fraction(v, total**n)) for k, v in enumerate(ways)]
    return results


def repeated(profile, n):
    """profile: (quantity text, weight text); the quantities on a grid of 1/10^6."""
    scale = 10 ** 6
    weights = {}
    for q, w in profile:
        weights[int(Fraction(q) * scale)] = Fraction(Decimal(w))
    total = sum(weights.values())
    base = {q: w / total for q, w in weights.items()}
    sums = {0: Fraction(1)}
    for _ in range(n):
        grown = {}
        for s, ws in sums.items():
            for q, w in base.items():
                grown[s + q] = grown.get(s + q, 0) + ws * w
        sums = grown
    return sorted((Fraction(s, scale), w) for s, w in sums.items())


def text(quantity):
    value = Fraction(quantity)
    if value.denominator == 1:
        return str(value.numerator)
    return format(Decimal(value.numerator) / Decimal(value.denominator), "f")


def write(name, rows, keep=None):
    with open(os.path.join(OUT, name), "w") as out:
        out.write("# sum\texact weight, rounded once to 38 digits\n")
        for index, (quantity, weight) in enumerate(rows):
            if keep is not None and index not in keep:
                continue
            value = OURS.divide(Decimal(weight.numerator), Decimal(weight.denominator))
            out.write(f"{text(quantity)}\t{value:f}\n")


def ends_and_between(n):
    return {0, 1, 2, n // 7, n // 3, n // 2, 2 * n // 3, n - 2, n - 1, n} | set(range(0, n + 1, max(n // 40, 1)))


def write_dice():
    # «n v6» and «n w6»: a weight on 0 besides the faces.
    for letter, zero in (("v", 4), ("w", 94)):
        for n, rows in dice(zero, 1, 6, [1000, 2000, 3000]).items():
            write(f"{n}{letter}6", rows, keep=ends_and_between(len(rows) - 1))


def main():
    os.makedirs(OUT, exist_ok=True)
    write_dice()
    # 10000c3 and successes(1d10,10000,8,10).
    write("binomial-7-3-10000", binomial(0, 1, 7, 3, 10000), keep=ends_and_between(10000))
    write("binomial-1-5-1500", binomial(1, 2, 1, 5, 1500), keep=ends_and_between(1500))
    # Weights whose products with the count leave 64 bits.
    a, b = 2**61 + 1, 2**62 - 7
    write("binomial-large-40", binomial(-3, 2, a, b, 40))
    thirds = [("1", "0.33333333333333333333333333333333333333"), ("2", "0.33333333333333333333333333333333333333"),
              ("3", "0.33333333333333333333333333333333333334")]
    write("holes-150", repeated([("0", "0.5"), ("1", "0.25"), ("3", "0.25")], 150))
    write("signed-120", repeated([("-2", "0.1"), ("0", "0.2"), ("1", "0.3"), ("2", "0.4")], 120))
    write("halves-80", repeated([("0.5", "0.3"), ("1", "0.6"), ("2", "0.1")], 80))
    write("thirds-300", repeated(thirds, 300))
    write("unnormalised-100", repeated([("0", "2"), ("1", "3"), ("2", "5"), ("4", "7")], 100))


if __name__ == "__main__":
    main()
