#!/usr/bin/env python3
"""Writes source/modules/FourLaneExpTables.cpp: the powers of two the four-lane exponentials use.

The double exponential splits 2^(i/128) into its nearest double `scale` and the remainder
`tail` = (2^(i/128) - scale) / scale rounded to the nearest double; the single-precision one
needs 2^(i/32) rounded to the nearest double. Each scale is stored with i / N already taken
out of its exponent field, so adding k << (52 - log2 N) puts 2^(k/N) together.
The powers are worked out exactly with integers (a 128th root of 2^(i + 128 * 300)), so every
entry is correctly rounded; nothing here is copied from anywhere.
"""
import struct
import sys
from fractions import Fraction
from pathlib import Path

EXTRA_BITS = 300


def integer_root(n, k):
    x = 1 << ((n.bit_length() + k - 1) // k)
    while True:
        y = ((k - 1) * x + n // x ** (k - 1)) // k
        if y >= x:
            return x
        x = y


def power_of_two(i, n):
    """2^(i/n) to EXTRA_BITS fractional bits, as a fraction."""
    return Fraction(integer_root(1 << (i + n * EXTRA_BITS), n), 1 << EXTRA_BITS)


def bits(value):
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def double_table():
    entries = []
    for i in range(128):
        exact = power_of_two(i, 128)
        scale = float(exact)  # int / int division in Python rounds correctly
        tail = float((exact - Fraction(scale)) / Fraction(scale))
        entries += [bits(tail), (bits(scale) - (i << 45)) % 2**64]
    return entries


def single_table():
    return [(bits(float(power_of_two(i, 32))) - (i << 47)) % 2**64 for i in range(32)]


def as_cpp(name, entries):
    lines = [f"alignas (32) const std::uint64_t {name}[{len(entries)}] = {{"]
    for row in range(0, len(entries), 4):
        lines.append("    " + ", ".join(f"0x{e:016x}" for e in entries[row:row + 4]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "source/modules/FourLaneExpTables.cpp"
    text = "\n".join([
        "// Written by tools/exptables/make_exp_tables.py; run it again rather than editing by hand.",
        '#include "modules/FourLaneExpTables.h"',
        "",
        "namespace FourLaneExpTables",
        "{",
        "// Pairs (tail, scale bits - (i << 45)) for 2^(i/128), i = 0..127.",
        as_cpp("doubleTable", double_table()),
        "",
        "// Bits of 2^(i/32) - (i << 47), i = 0..31.",
        as_cpp("singleTable", single_table()),
        "} // namespace FourLaneExpTables",
        "",
    ])
    out.write_text(text)


if __name__ == "__main__":
    main()
