#!/usr/bin/env python3
"""Checks the figures of `polvec-cli compare --format json` against a computation
of its own, made from the data files alone: the files are unscrambled and read
here, and every figure is worked out again with exact fractions where the data
are exact and with Python's floats elsewhere.

Usage: check_compare_json.py POLVEC_CLI WORK_FOLDER
Writes pairs of data files into WORK_FOLDER (retests with small changes,
unrelated subjects, identical files, flat subjects), runs the tool on each pair
and reports every figure that differs by more than 1e-9. Exit 0 when none does.
"""

import json
import math
import os
import random
import subprocess
import sys
from fractions import Fraction

KEY = b"abcdef"
CONCEPTS, SCALES, FACTORS = 32, 18, 3
TOLERANCE = 1e-9
largest = [0.0]  # the largest difference seen within the tolerance


def scramble(plain: bytes, key: bytes) -> bytes:
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(plain))


def write_subject(path, code, name, date, ratings):
    lines = [date, code, name, "Пол", "жен", "Возраст", "30", "Должность", "инженер"]
    for row in ratings:
        lines.append("".join("%2d" % v for v in row))
    plain = "".join(line + "\r\n" for line in lines).encode("cp1251")
    with open(path, "wb") as f:
        f.write(scramble(plain, KEY))


def read_subject(path):
    """The header texts and the 32 x 18 ratings, read the way the file format says."""
    with open(path, "rb") as f:
        plain = scramble(f.read(), KEY)
    lines = plain.split(b"\r\n")
    lines += [b""] * (41 - len(lines))
    ratings = []
    for r in range(CONCEPTS):
        row = lines[9 + r].decode("cp1251")
        ratings.append([int(row[2 * k:2 * k + 2]) for k in range(SCALES)])
    text = lambda i: lines[i].decode("cp1251")
    return {"code": text(1), "name": text(2), "date": text(0)}, ratings


def figures(ratings):
    """Concept means (exact), standardised scores, distances, dense F1 ranks."""
    means = [[Fraction(sum(row[k] for k in range(SCALES) if k % 3 == f), 6) for f in range(FACTORS)] for row in ratings]
    z = [[0.0] * FACTORS for _ in range(CONCEPTS)]
    for f in range(FACTORS):
        column = [means[c][f] for c in range(CONCEPTS)]
        mean = sum(column) / CONCEPTS
        variance = sum((m - mean) ** 2 for m in column) / CONCEPTS
        if variance:
            sd = math.sqrt(variance)
            for c in range(CONCEPTS):
                z[c][f] = float(column[c] - mean) / sd
    distances = [[math.dist(z[i], z[j]) for j in range(CONCEPTS)] for i in range(CONCEPTS)]
    printed = ["%5.2f" % float(means[c][0]) for c in range(CONCEPTS)]
    distinct = sorted(set(float(p) for p in printed), reverse=True)
    ranks = [distinct.index(float(p)) + 1 for p in printed]
    return means, z, distances, ranks


def pearson(x, y):
    if len(set(x)) < 2 or len(set(y)) < 2:
        return None
    mx, my = math.fsum(x) / len(x), math.fsum(y) / len(y)
    sxy = math.fsum((a - mx) * (b - my) for a, b in zip(x, y))
    sxx = math.fsum((a - mx) ** 2 for a in x)
    syy = math.fsum((b - my) ** 2 for b in y)
    return sxy / math.sqrt(sxx * syy)


def average_ranks(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    ranks = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            ranks[order[k]] = (i + j + 2) / 2
        i = j + 1
    return ranks


def expected_json(file_a, file_b):
    (head_a, ra), (head_b, rb) = read_subject(file_a), read_subject(file_b)
    ma, za, da, rank_a = figures(ra)
    mb, zb, db, rank_b = figures(rb)
    moved = [math.dist(za[c], zb[c]) for c in range(CONCEPTS)]
    concepts = []
    for c in range(CONCEPTS):
        item = {"concept": c + 1}
        for f in range(FACTORS):
            item["f%d_a" % (f + 1)] = float(ma[c][f])
            item["f%d_b" % (f + 1)] = float(mb[c][f])
        item.update(rank_a=rank_a[c], rank_b=rank_b[c], moved=moved[c])
        concepts.append(item)
    upper = lambda d: [d[i][j] for i in range(CONCEPTS) for j in range(i + 1, CONCEPTS)]
    ua, ub = upper(da), upper(db)
    by_factor = lambda fn: {"F%d" % (f + 1): fn([float(ma[c][f]) for c in range(CONCEPTS)],
                                                 [float(mb[c][f]) for c in range(CONCEPTS)]) for f in range(FACTORS)}
    return {
        "a": dict(head_a, file=file_a), "b": dict(head_b, file=file_b),
        "concepts": concepts,
        "spearman": by_factor(lambda x, y: pearson(average_ranks(x), average_ranks(y))),
        "pearson": by_factor(pearson),
        "distance_r": pearson(ua, ub),
        "distance_mad": math.fsum(abs(a - b) for a, b in zip(ua, ub)) / len(ua),
        # Only concepts that moved, beyond the rounding of the normalisation.
        "most_moved": [c + 1 for c in sorted(range(CONCEPTS), key=lambda c: (-moved[c], c)) if moved[c] > 1e-9][:5],
    }


def differences(expected, actual, where=""):
    """Every place where the two JSON values differ beyond the tolerance."""
    if isinstance(expected, dict):
        if not isinstance(actual, dict) or list(expected) != list(actual):
            return ["%s: keys %s, expected %s" % (where, list(actual) if isinstance(actual, dict) else actual,
                                                 list(expected))]
        return [d for k in expected for d in differences(expected[k], actual[k], where + "." + k)]
    if isinstance(expected, list):
        if not isinstance(actual, list) or len(expected) != len(actual):
            return ["%s: %r, expected %r" % (where, actual, expected)]
        return [d for i, e in enumerate(expected) for d in differences(e, actual[i], "%s[%d]" % (where, i))]
    if expected is None or actual is None or isinstance(expected, str) or isinstance(expected, int):
        return [] if expected == actual and type(expected) == type(actual) else ["%s: %r, expected %r" % (where, actual, expected)]
    if not isinstance(actual, (int, float)) or abs(actual - expected) > TOLERANCE:
        return ["%s: %r, expected %r" % (where, actual, expected)]
    largest[0] = max(largest[0], abs(actual - expected))
    return []


def pairs(rng):
    """(name, ratings A, ratings B) for each kind of pair."""
    def random_subject():
        return [[rng.randint(1, 7) for _ in range(SCALES)] for _ in range(CONCEPTS)]

    def retest(ratings, changes):
        b = [row[:] for row in ratings]
        for _ in range(changes):
            r, k = rng.randrange(CONCEPTS), rng.randrange(SCALES)
            b[r][k] = min(7, max(1, b[r][k] + rng.choice((-1, 1))))
        return b

    def profile():
        # A person's stable attitudes: each concept has a level on each factor.
        levels = [[rng.randint(1, 7) for _ in range(FACTORS)] for _ in range(CONCEPTS)]
        return [[min(7, max(1, levels[r][k % 3] + rng.choice((-1, 0, 0, 1)))) for k in range(SCALES)]
                for r in range(CONCEPTS)]

    flat4 = [[4] * SCALES for _ in range(CONCEPTS)]
    flat6 = [[6] * SCALES for _ in range(CONCEPTS)]
    for n in range(6):
        a = profile()
        yield "retest %d" % n, a, retest(a, 1 + 3 * n)
    for n in range(4):
        yield "unrelated %d" % n, random_subject(), profile()
    a = profile()
    yield "identical", a, a
    yield "flat and a person", flat4, profile()
    yield "a person and flat", profile(), flat6
    yield "two flat", flat4, flat6
    one_factor_flat = [[4 if k % 3 == 1 else rng.randint(1, 7) for k in range(SCALES)] for _ in range(CONCEPTS)]
    yield "F2 flat on one side", one_factor_flat, profile()


def main():
    cli, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    rng = random.Random(20261222)
    failures = 0
    count = 0
    for name, ra, rb in pairs(rng):
        count += 1
        file_a = os.path.join(work, "pair%02d_a.cry" % count)
        file_b = os.path.join(work, "pair%02d_b.cry" % count)
        write_subject(file_a, "A%02d" % count, "Испытуемый А", "01.02.2025", ra)
        write_subject(file_b, "B%02d" % count, "Испытуемый Б", "01.03.2025", rb)
        run = subprocess.run([cli, "compare", file_a, file_b, "--format", "json", "--key", KEY.decode()],
                             capture_output=True)
        if run.returncode != 0:
            print("%s: exit %d: %s" % (name, run.returncode, run.stderr.decode(errors="replace")))
            failures += 1
            continue
        found = differences(expected_json(file_a, file_b), json.loads(run.stdout))
        for line in found[:10]:
            print("%s: %s" % (name, line))
        failures += bool(found)
    print("%d pairs, %d with differences beyond %g; the largest difference within it: %.3g"
          % (count, failures, TOLERANCE, largest[0]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
