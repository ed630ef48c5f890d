#!/usr/bin/env python3
"""Writes the decimal test vectors under tests/data/decimal/ from Python's decimal module.

Kestro's Decimal is coefficient x 10^exponent with a coefficient below 10^38 and an
exponent from -999999999 to 127, rounded half away from zero. In Python's terms that
is precision 38, ROUND_HALF_UP, clamp=1 with Emax = 127 + 37 (the largest exponent of a
38-digit coefficient) and Emin = -999999999 + 37 (so that Etiny, where subnormal results
lose digits, is -999999999). Python's overflow (Infinity) and division
by zero are Kestro's not-a-number; a zero of either sign is "0".

Results are written in Kestro's text form, except those whose text would be longer than
LONGEST_TEXT characters (values near the exponent limits): they are written as the
coefficient without trailing zeros, "E" and the exponent, which the test compares with
the result's own coefficient and exponent, digit for digit.

Every expected result is computed exactly and rounded once in that context (sums by
the module itself, which rounds them once), so the vectors agree with Kestro digit for
digit. Run from the repository root:
    python3 scripts/make_decimal_vectors.py
"""

import decimal
import os
import random
import re
import sys
from decimal import Decimal

sys.set_int_max_str_digits(0)

PREC = 38
MIN_EXP = -999999999
MAX_EXP = 127
LONGEST_TEXT = 400
OURS = decimal.Context(prec=PREC, rounding=decimal.ROUND_HALF_UP, Emin=MIN_EXP + PREC - 1,
                       Emax=MAX_EXP + PREC - 1, clamp=1, traps=[])
EXACT = decimal.Context(prec=decimal.MAX_PREC, Emin=decimal.MIN_EMIN, Emax=decimal.MAX_EMAX, traps=[])
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "decimal")
NAN = "NaN"

rng = random.Random(20261218)


# ---- Formatting -----------------------------------------------------------------------

def text(value):
    """Kestro's text form: positional, no exponent, no trailing zeros, "NaN"."""
    if value is None or value.is_nan() or value.is_infinite():
        return NAN
    if value.is_zero():
        return "0"
    sign, digits, exponent = value.as_tuple()
    coefficient = "".join(map(str, digits)).rstrip("0")
    exponent += len(digits) - len(coefficient)
    if max(abs(exponent), len(coefficient)) + len(coefficient) > LONGEST_TEXT:
        return f"{'-' if sign else ''}{coefficient}E{exponent}"
    digits = format(value, "f")
    if "." in digits:
        digits = digits.rstrip("0").rstrip(".")
    return digits


def operand(sign, coefficient, exponent):
    return f"{'-' if sign else ''}{coefficient}E{exponent}"


def as_decimal(op):
    return None if op == NAN else Decimal(op)


def rounded(exact):
    """The exact value rounded once into Kestro's range."""
    return OURS.plus(exact)


# ---- Operands -------------------------------------------------------------------------

def random_coefficient(digits=None):
    digits = digits or rng.randint(1, PREC)
    return rng.randint(10 ** (digits - 1), 10 ** digits - 1)


def random_operand(exp_lo=MIN_EXP, exp_hi=MAX_EXP, digits=None):
    return operand(rng.random() < 0.5, random_coefficient(digits), rng.randint(exp_lo, exp_hi))


def typical_operand():
    """Values the dice code meets: small integers, halves, probabilities like 1/6."""
    kind = rng.randrange(4)
    if kind == 0:
        return str(rng.randint(-1000, 1000))
    if kind == 1:
        return text(rounded(Decimal(rng.randint(-50, 50)) / Decimal(2)))
    return from_decimal(OURS.divide(Decimal(rng.randint(1, 20)), Decimal(rng.randint(1, 216))))


def from_decimal(value):
    sign, digits, exponent = value.as_tuple()
    return operand(sign, int("".join(map(str, digits))), exponent)


def full_operand(exp_lo=-60, exp_hi=60):
    return random_operand(exp_lo, exp_hi, PREC)


def pair_with_gap(gap):
    e = rng.randint(MIN_EXP, MAX_EXP - gap)
    return (operand(rng.random() < 0.5, random_coefficient(PREC), e + gap),
            operand(rng.random() < 0.5, random_coefficient(), e))


def carry_pair():
    """Sums whose carry ripples into a 39th digit, and differences that lose digits."""
    e = rng.randint(-100, 80)
    nines = 10 ** rng.randint(30, PREC) - 1
    return operand(False, nines, e), operand(rng.random() < 0.3, rng.randint(1, 10 ** rng.randint(1, 5)), e - rng.randint(0, 3))


def half_pair():
    """a + b where b lands exactly on half a unit of the 39th digit of a."""
    e = rng.randint(-90, 60)
    a = random_coefficient(PREC)
    shift = rng.randint(1, 30)
    b = 5 * 10 ** (shift - 1)
    return operand(False, a, e), operand(rng.random() < 0.5, b, e - shift)


def limit_operand(low):
    if low:
        return operand(rng.random() < 0.5, random_coefficient(), rng.randint(MIN_EXP, MIN_EXP + 40))
    return operand(rng.random() < 0.5, random_coefficient(), rng.randint(MAX_EXP - 40, MAX_EXP))


def operand_pairs(count):
    pairs = []
    makers = [
        lambda: (random_operand(), random_operand()),
        lambda: (random_operand(-40, 40), random_operand(-40, 40)),
        lambda: (full_operand(), full_operand()),
        lambda: (typical_operand(), typical_operand()),
        lambda: pair_with_gap(rng.randint(1, 80)),
        carry_pair,
        half_pair,
        lambda: (limit_operand(True), limit_operand(rng.random() < 0.5)),
        lambda: (limit_operand(False), limit_operand(rng.random() < 0.5)),
    ]
    for i in range(count):
        a, b = makers[i % len(makers)]()
        if rng.random() < 0.5:
            a, b = b, a
        pairs.append((a, b))
    return pairs


# ---- Vector files ---------------------------------------------------------------------

def arithmetic_vectors():
    rows = []
    specials = ["0", "1", "-1", NAN, f"1E{MAX_EXP}", f"99999999999999999999999999999999999999E{MAX_EXP}",
                f"1E{MIN_EXP}", f"-5E{MIN_EXP}", f"99999999999999999999999999999999999999E{MIN_EXP}",
                "1E-128", "1E-800", "-7E-3000"]
    pairs = operand_pairs(1800) + [(a, b) for a in specials for b in specials]
    for a, b in pairs:
        x, y = as_decimal(a), as_decimal(b)
        defined = x is not None and y is not None
        # The decimal module rounds sums and products once from the exact result; written
        # out exactly, a sum across the exponent range would have two billion digits.
        rows.append(("add", a, b, text(OURS.add(x, y)) if defined else NAN))
        rows.append(("subtract", a, b, text(OURS.subtract(x, y)) if defined else NAN))
        rows.append(("multiply", a, b, text(rounded(EXACT.multiply(x, y))) if defined else NAN))
        quotient = NAN if not defined or y.is_zero() else text(OURS.divide(x, y))
        rows.append(("divide", a, b, quotient))
        if x is None or y is None:
            order = 0 if x is None and y is None else (-1 if x is None else 1)
        else:
            order = int(x.compare(y))
        rows.append(("compare", a, b, str(order)))
    return rows


def divide_hard_cases():
    """Quotients of exactly 39 digits ending in 5 (a tie at the rounding digit), and
    quotients near the exponent limits."""
    rows = []
    for _ in range(300):
        j = rng.randint(1, 5)
        while True:
            t = rng.randint(10 ** 37 // 5 ** j, 10 ** 38 - 1) | 1
            if 10 ** PREC <= 5 ** j * t < 10 ** (PREC + 1) and t < 10 ** PREC:
                break
        e, f = rng.randint(-60, 60), rng.randint(-60, 60)
        a, b = operand(rng.random() < 0.5, t, e + j), operand(rng.random() < 0.5, 2 ** j, f)
        rows.append(("divide", a, b, text(OURS.divide(Decimal(a), Decimal(b)))))
    for _ in range(200):
        a, b = limit_operand(rng.random() < 0.5), limit_operand(rng.random() < 0.5)
        rows.append(("divide", a, b, text(OURS.divide(Decimal(a), Decimal(b)))))
    return rows


def product_ties():
    """Products of 75 or 76 digits whose dropped part is exactly half a unit: a = 5^(k+1) s,
    b = 2^k t with s t odd make a b = s t * 5 * 10^k."""
    rows = []
    while len(rows) < 200:
        k = rng.choice([36, 37])
        s = rng.randint(0, 10 ** PREC // 5 ** (k + 1) // 2) * 2 + 1
        lo, hi = -(-2 * 10 ** 37 // s), min(2 * 10 ** 38 // s, 10 ** PREC // 2 ** k - 1)
        if lo > hi:
            continue
        t = rng.randint(lo, hi) | 1
        if t > hi:
            continue
        a = operand(rng.random() < 0.5, 5 ** (k + 1) * s, rng.randint(-40, 40))
        b = operand(rng.random() < 0.5, 2 ** k * t, rng.randint(-40, 40))
        rows.append(("multiply", a, b, text(rounded(EXACT.multiply(Decimal(a), Decimal(b))))))
    return rows


def power_vectors():
    rows = []

    def add(sign, coefficient, exponent, n):
        a = operand(sign, coefficient, exponent)
        if n == 0:
            expected = "1"
        else:
            exact = Decimal((1 if sign and n % 2 else 0, tuple(map(int, str(coefficient ** n))), exponent * n))
            expected = text(rounded(exact))
        rows.append(("power", a, str(n), expected))

    for _ in range(500):
        add(rng.random() < 0.5, random_coefficient(), rng.randint(-40, 40), rng.randint(0, 12))
    for _ in range(250):
        add(rng.random() < 0.5, random_coefficient(PREC), rng.randint(-45, -30), rng.randint(2, 300))
    for _ in range(150):
        digits = rng.randint(1, 4)
        add(rng.random() < 0.5, random_coefficient(digits), rng.randint(-6, 3), rng.randint(2, 1500))
    for base in [2, 3, 5, 7, 11, 15, 25, 125, 9999]:
        for n in [1, 2, 13, 54, 55, 56, 57, 100, 127, 128, 400]:
            add(False, base, 0, n)
    for n in [1000, 4000, 20000]:
        add(False, 10 ** 37 + 1, -37, n)
        add(False, 10 ** 37 - 1, -37, n)
    add(False, 1, 0, 4294967295)
    add(True, 1, 0, 4294967295)
    add(False, 11, -1, 0)
    add(False, 1, 100, 2)
    add(False, 1, -100, 2)
    rows.append(("power", NAN, "0", NAN))
    rows.append(("power", NAN, "3", NAN))
    rows.append(("power", "0", "0", "1"))
    rows.append(("power", "0", "5", "0"))
    return rows


ROUNDING = {"0": decimal.ROUND_HALF_UP, "1": decimal.ROUND_FLOOR, "2": decimal.ROUND_CEILING,
            "3": decimal.ROUND_HALF_EVEN}


def round_vectors():
    rows = []
    for i in range(2400):
        if i % 3 == 0:
            a = random_operand(-50, 20)
        elif i % 3 == 1:
            a = typical_operand()
        else:
            digits = rng.randint(2, PREC)
            a = operand(rng.random() < 0.5, random_coefficient(digits - 1) * 10 + 5, -rng.randint(1, 30))
        scale = rng.randint(-40, 45)
        mode = rng.choice(list(ROUNDING))
        x = Decimal(a)
        if x.as_tuple().exponent >= -scale:
            expected = x
        else:
            expected = rounded(x.quantize(Decimal(f"1E{-scale}"), rounding=ROUNDING[mode], context=EXACT))
        rows.append(("round", a, str(scale), mode, text(expected)))
    for a in ["1E127", "5E126", "-99999999999999999999999999999999999999E127", "1E-128", "-5E-3000",
              f"1E{MIN_EXP}", f"5E{MIN_EXP + 1}"]:
        for scale in [-200, -160, -128, 0, 127, 200, 3000, -MIN_EXP - 1, -MIN_EXP, -MIN_EXP + 1]:
            x = Decimal(a)
            if x.as_tuple().exponent >= -scale:
                expected = x
            else:
                expected = rounded(x.quantize(Decimal(f"1E{-scale}"), rounding=decimal.ROUND_HALF_UP, context=EXACT))
            rows.append(("round", a, str(scale), "0", text(expected)))
    return rows


NUMBER = re.compile(r"^[ ]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ ]*$")


def parse_vectors():
    rows = []
    odd = ["", " ", ".", "+", "-", "e5", ".e5", "1e", "1e+", "1E-", "--1", "+-1", "1.2.3", "1..2",
           "12abc", "abc", "1x", "0x10", "1,5", "inf", "Infinity", "NaN", "nan", "1 2", "1_000",
           "1e5.5", "1e5e5", "١", ".5", "7.", "-.5", "+7.", "  42  ", "007", "-0", "+0.000",
           "0e999999999999", "1e999999999999", "1e-999999999999", "1e-166", "5e-129", "4.9e-129",
           "1e165", "9.99999999999999999999999999999999999999e164", "9.999999999999999999999999999999999999995e164",
           "0.0000000000000000000000000000000000000000000000000000000001",
           "123456789012345678901234567890123456785", "123456789012345678901234567890123456784999999",
           "-99999999999999999999999999999999999999.5", "1" + "0" * 200, "0." + "0" * 127 + "15",
           "0." + "0" * 127 + "149999999999999999", "0." + "0" * 128 + "5", "0." + "0" * 128 + "4999", "1e-800", "-2.5e-3000",
           f"1e{MIN_EXP}", f"1e{MIN_EXP - 1}",
           f"5e{MIN_EXP - 1}", f"4.9e{MIN_EXP - 1}", f"12345e{MIN_EXP - 2}"]
    texts = list(odd)
    for _ in range(1500):
        sign = rng.choice(["", "", "-", "+"])
        lead = "0" * rng.choice([0, 0, 0, 1, 3])
        whole = str(random_coefficient(rng.randint(1, 45))) if rng.random() < 0.8 else ""
        fraction = ""
        if rng.random() < 0.6 or not whole:
            fraction = "." + "0" * rng.choice([0, 0, 2, 10]) + str(random_coefficient(rng.randint(1, 45)))
        exponent = ""
        if rng.random() < 0.5:
            exponent = rng.choice("eE") + rng.choice(["", "+", "-"]) + str(rng.randint(0, 170))
        texts.append(sign + lead + whole + fraction + exponent)
    for t in texts:
        expected = text(OURS.create_decimal(t.strip())) if NUMBER.match(t) else NAN
        rows.append(("parse", t, expected))
    return rows


def double_vectors():
    import struct
    rows = []
    doubles = [0.1, 0.2, 0.3, 1 / 3, 2 / 3, 1 / 6, 1e-7, 1e22, 1e23, 5e-324, 2.2250738585072014e-308,
               1.7976931348623157e308, 123456789.125, -2.5, 0.5, 1e-128, 1e-129, 4.9e-129, 1e165, 1e166,
               9007199254740993.0, 3.5, -0.0, 0.0]
    for _ in range(700):
        bits = rng.getrandbits(64)
        x = struct.unpack("<d", struct.pack("<Q", bits))[0]
        if x == x and abs(x) != float("inf"):
            doubles.append(x)
    for _ in range(500):
        doubles.append(rng.randint(-10 ** 6, 10 ** 6) / rng.choice([1, 2, 3, 6, 7, 10, 36, 216, 1000]))
    for x in doubles:
        rows.append(("fromdouble", repr(x), text(OURS.create_decimal(repr(x)))))
    for _ in range(1000):
        a = random_operand(-140 + PREC, 120) if rng.random() < 0.5 else random_operand(-30, 10)
        rows.append(("todouble", a, repr(float(Decimal(a)))))
    for a in ["1E127", "99999999999999999999999999999999999999E127", "1E-128", "9007199254740993E0",
              "9007199254740992E0", "5E-1", "1E22", "1E23", "-3E-5", "1E-330", "-1E-800", f"-1E{MIN_EXP}", f"1E{MIN_EXP}"]:
        rows.append(("todouble", a, repr(float(Decimal(a)))))
    return rows


def write(name, rows, header):
    path = os.path.join(OUT, name)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(f"# {header}\n# Generated by scripts/make_decimal_vectors.py; do not edit.\n")
        for row in rows:
            out.write("\t".join(row) + "\n")
    print(f"{path}: {len(rows)} rows, {os.path.getsize(path)} bytes")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("arithmetic.tsv", arithmetic_vectors() + divide_hard_cases() + product_ties(), "operation\ta\tb\texpected")
    write("power.tsv", power_vectors(), "power\tbase\texponent\texpected")
    write("round.tsv", round_vectors(), "round\tvalue\tscale\tmode\texpected")
    write("parse.tsv", parse_vectors(), "parse\ttext\texpected")
    write("double.tsv", double_vectors(), "fromdouble (double -> text) or todouble (text -> double)")


if __name__ == "__main__":
    main()
