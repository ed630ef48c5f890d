#!/usr/bin/env python3
"""Writes exact distributions of dice whose count and sides are dice, under tests/data/mixtures/.

«(1dC)ℓ(1dS)» is, for every count c and every number y, that many dice of the letter's
die weighted 1/(C S). Each count's dice are counted in whole numbers on their own, by
adding one die at a time to the ways of the count below; the mixture is the sum of the
fractions ways / total^c, rounded once to 38 digits half away from zero, so the test
can measure Kestro's relative error against the exact fraction. Run from the
repository root:
    python3 scripts/make_mixture_vectors.py
"""

import decimal
import os
from decimal import Decimal
from fractions import Fraction

OURS = decimal.Context(prec=38, rounding=decimal.ROUND_HALF_UP, Emin=-999999999 + 37, Emax=127 + 37, clamp=1)
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "mixtures")


def die(letter, y):
    """(weight of 0, weight of each face, faces) of one die «1ℓy»."""
    if letter == "d":
        return 0, 1, y
    if letter == "v":
        faces = min(y, 10)
        return 10 - faces, 1, faces
    raise ValueError(letter)


def mixture(letter, counts, sides):
    """counts: the values of a uniform count; sides: (value, weight), weights summing to 1."""
    result = {}
    largest = max(abs(c) for c in counts)
    for y, side_weight in sides:
        zero, face, faces = die(letter, y)
        total = zero + face * faces
        # The ways of each count, over total^largest: whole numbers throughout.
        mixed = {}
        ways = [1]
        for c in range(0, largest + 1):
            if c > 0:
                # grown[k] = zero ways[k] + face (ways[k - faces] + ... + ways[k - 1]),
                # the window summed as it slides (whole numbers, so nothing is lost).
                grown = [0] * (len(ways) + faces)
                window = 0
                for k in range(len(grown)):
                    if 0 < k <= len(ways):
                        window += ways[k - 1]
                    if k - faces - 1 >= 0:
                        window -= ways[k - faces - 1]
                    grown[k] = face * window + (zero * ways[k] if k < len(ways) else 0)
                ways = grown
            scale = total ** (largest - c)
            for negative in (False, True):
                if (-c if negative else c) not in counts or (negative and c == 0):
                    continue
                for k, v in enumerate(ways):
                    if v:
                        key = -k if negative else k
                        mixed[key] = mixed.get(key, 0) + v * scale
        for key, v in mixed.items():
            result[key] = result.get(key, 0) + side_weight * Fraction(v, total**largest)
    return sorted((k, w / len(counts)) for k, w in result.items())


def uniform(low, high):
    return [(v, Fraction(1, high - low + 1)) for v in range(low, high + 1)]


def write(name, rows, keep=None):
    with open(os.path.join(OUT, name), "w") as out:
        out.write("# sum\texact weight, rounded once to 38 digits\n")
        for quantity, weight in rows:
            if keep is not None and quantity not in keep:
                continue
            value = OURS.divide(Decimal(weight.numerator), Decimal(weight.denominator))
            out.write(f"{quantity}\t{value:f}\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("d-40-40", mixture("d", range(1, 41), uniform(1, 40)))
    write("v-60-25", mixture("v", range(1, 61), uniform(1, 25)))
    write("d-signed-31-17", mixture("d", range(-15, 16), uniform(1, 17)))
    # Of the 10,000 sums, the ends, the middle and a few between.
    write("d-100-100", mixture("d", range(1, 101), uniform(1, 100)),
          keep={1, 2, 3, 50, 100, 101, 1000, 2550, 5050, 7777, 9999, 10000})


if __name__ == "__main__":
    main()
