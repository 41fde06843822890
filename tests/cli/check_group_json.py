#!/usr/bin/env python3
"""Checks group.json of `polvec-cli batch --group-report` against a computation
of its own from the data files (unscrambled and read here): the means over the
subjects of each concept's factor means, their sample SDs (n - 1), the ranking
by the group's F1 mean, and the subjects with each of the report's signs.

Usage: check_group_json.py POLVEC_CLI WORK_FOLDER
Exit 0 when no figure differs by more than 1e-9 and every count and code agrees.
"""

import json
import math
import os
import random
import shutil
import subprocess
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_compare_json import KEY, CONCEPTS, SCALES, FACTORS, differences, largest, read_subject, write_subject


def expected_json(files, failed):
    subjects = [read_subject(f) for f in files]  # in path order, as the batch lists them
    n = len(subjects)
    concepts = []
    f1_means = []
    for c in range(CONCEPTS):
        item = {"concept": c + 1}
        for f in range(FACTORS):
            means = [Fraction(sum(r[c][k] for k in range(SCALES) if k % 3 == f), 6) for _, r in subjects]
            mean = sum(means) / n if n else None
            sd = math.sqrt(sum((m - mean) ** 2 for m in means) / (n - 1)) if n > 1 else None
            item["mean_f%d" % (f + 1)] = float(mean) if mean is not None else None
            item["sd_f%d" % (f + 1)] = sd
            if f == 0:
                f1_means.append(mean)
        concepts.append(item)
    ranking = sorted(range(1, CONCEPTS + 1), key=lambda c: (-f1_means[c - 1], c)) if n else []
    signs = {k: [] for k in ("mean_f1_above_5", "mean_f1_below_4_4", "wide_spread_over_50", "validity_lines",
                             "ratings_outside")}
    for head, r in subjects:
        mean_f1 = sum(Fraction(sum(row[k] for k in range(0, SCALES, 3)), 6) for row in r) / CONCEPTS
        wide = 0
        for row in r:
            for f in range(FACTORS):
                values = [row[k] for k in range(SCALES) if k % 3 == f]
                s, q = sum(values), sum(v * v for v in values)
                wide += (6 * q - s * s) > 81  # SD = sqrt((6Q - S^2) / 36) > 1.5
        flags = {
            "mean_f1_above_5": mean_f1 > 5,
            "mean_f1_below_4_4": mean_f1 < Fraction(44, 10),
            "wide_spread_over_50": wide * 100 > 50 * 96,
            "validity_lines": any(len(set(row)) == 1 and 1 <= row[0] <= 7 for row in r),
            "ratings_outside": any(not 1 <= v <= 7 for row in r for v in row),
        }
        for key, flag in flags.items():
            if flag:
                signs[key].append(head["code"])
    return {"subjects": n, "failed": failed, "concepts": concepts, "ranking": ranking,
            "screening": {k: {"count": len(v), "codes": v} for k, v in signs.items()}}


def groups(rng):
    def random_subject():
        return [[rng.randint(1, 7) for _ in range(SCALES)] for _ in range(CONCEPTS)]

    def profile(level_range=(1, 7)):
        levels = [[rng.randint(*level_range) for _ in range(FACTORS)] for _ in range(CONCEPTS)]
        return [[min(7, max(1, levels[r][k % 3] + rng.choice((-1, 0, 1)))) for k in range(SCALES)]
                for r in range(CONCEPTS)]

    flat = lambda v: [[v] * SCALES for _ in range(CONCEPTS)]
    yield "twenty people", [profile() for _ in range(20)]
    yield "random choices", [random_subject() for _ in range(7)]
    one = profile()
    yield "one subject", [one]
    yield "the same subject three times", [one, one, one]
    yield "flat subjects", [flat(4), flat(4), flat(6)]
    yield "positive people", [profile((5, 7)) for _ in range(5)] + [profile((1, 3))]
    bad = profile()
    bad[3][5] = 0
    bad[30][17] = 9
    yield "ratings outside", [bad, profile()]


def main():
    cli, work = sys.argv[1], sys.argv[2]
    rng = random.Random(1222)
    failures = count = 0
    for name, subjects in groups(rng):
        count += 1
        folder = os.path.join(work, "group%02d" % count)
        out = os.path.join(work, "out%02d" % count)
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(folder)
        files = []
        for i, ratings in enumerate(subjects):
            path = os.path.join(folder, "s%03d.cry" % i)
            write_subject(path, "G%02d-%03d" % (count, i), "Испытуемый %d" % i, "01.02.2025", ratings)
            files.append(path)
        missing = os.path.join(folder, "missing.cry")  # named but absent: one failure
        run = subprocess.run([cli, "batch", folder, missing, "--out", out, "--group-report", "--key", KEY.decode(),
                              "--jobs", "3"], capture_output=True)
        if run.returncode not in (0, 1):
            print("%s: exit %d: %s" % (name, run.returncode, run.stderr.decode(errors="replace")))
            failures += 1
            continue
        with open(os.path.join(out, "group.json"), encoding="utf-8") as f:
            actual = json.load(f)
        found = differences(expected_json(sorted(files), 1), actual)
        for line in found[:10]:
            print("%s: %s" % (name, line))
        failures += bool(found)
    print("%d groups, %d with differences beyond 1e-9; the largest difference within it: %.3g"
          % (count, failures, largest[0]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
