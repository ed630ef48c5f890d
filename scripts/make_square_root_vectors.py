#!/usr/bin/env python3
"""Writes tests/data/decimal/sqrt.tsv: values and their square roots, rounded once to
38 digits with halves away from zero (precision 38, ROUND_HALF_UP), from Python's
decimal module, whose square root is correctly rounded. Run from the repository root:
    python3 scripts/make_square_root_vectors.py
"""

import decimal
import random
from decimal import Decimal

CONTEXT = decimal.Context(prec=38, rounding=decimal.ROUND_HALF_UP, Emax=10**6, Emin=-10**6)


def values():
    rng = random.Random(26)
    fixed = ["1", "2", "3", "4", "5.25", "7.29", "35", "0.01", "0.02", "1e-30", "2e-31", "1e40",
             "2.9166666666666666666666666666666666667", "5.8333333333333333333333333333333333333",
             "99999999999999999999999999999999999999", "0.99999999999999999999999999999999999999",
             "10000000000000000000000000000000000001", "1.0000000000000000000000000000000000001"]
    yield from fixed
    # Roots just below and above a power of ten, where the 38 digits change place.
    for nines in range(30, 39):
        for exponent in (-41, -40, -2, -1, 0, 1, 2, 40):
            yield str(Decimal(10**nines - 1).scaleb(exponent))
            yield str(Decimal(10**nines + 1).scaleb(exponent))
    for _ in range(400):
        digits = rng.randint(1, 38)
        coefficient = rng.randrange(1, 10**digits)
        exponent = rng.randint(-80, 60)
        yield str(Decimal(coefficient).scaleb(exponent))
    for _ in range(100):  # squares and their neighbours
        root = rng.randrange(1, 10**19)
        square = root * root + rng.choice([-1, 0, 1])
        if square > 0 and square < 10**38:
            yield str(Decimal(square).scaleb(rng.randint(-40, 40) * 2))


def main():
    with open("tests/data/decimal/sqrt.tsv", "w") as out:
        out.write("# value\tsquare root, 38 digits, halves away from zero\n")
        for text in values():
            value = CONTEXT.create_decimal(text)
            root = value.sqrt(CONTEXT)
            out.write(f"{format(value, 'f')}\t{format(root, 'f')}\n")


main()
