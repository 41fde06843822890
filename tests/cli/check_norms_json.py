#!/usr/bin/env python3
"""Checks `polvec-cli norms build` and `analyze --norms` against a computation of
their own from the data files (unscrambled and read here): per concept and
factor N, mean, sample SD and the percentiles at position (N - 1) p of the
subjects' factor means, the same by a header label, and for other subjects z,
T = 50 + 10z, sten = 6 + floor(2z) within 1..10 and the percentile rank between
the stored percentiles, as the report prints them.

Usage: check_norms_json.py POLVEC_CLI WORK_FOLDER
"""

import csv
import io
import json
import math
import os
import random
import shutil
import subprocess
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_compare_json import KEY, CONCEPTS, SCALES, FACTORS, scramble

LEVELS = (5, 10, 25, 50, 75, 90, 95)
TOLERANCE = 1e-9


def write_subject(path, code, sex, date, ratings):
    lines = [date, code, "Испытуемый", "Пол", sex, "Возраст", "30", "", ""]
    lines += ["".join("%2d" % v for v in row) for row in ratings]
    with open(path, "wb") as f:
        f.write(scramble("".join(line + "\r\n" for line in lines).encode("cp1251"), KEY))


def means_of(ratings):
    return [[Fraction(sum(row[k] for k in range(SCALES) if k % 3 == f), 6) for f in range(FACTORS)] for row in ratings]


def quantile(values, p):
    s = sorted(values)
    h = (len(s) - 1) * Fraction(p)
    i = math.floor(h)
    if i + 1 >= len(s):
        return s[-1]
    return s[i] + (h - i) * (s[i + 1] - s[i])


def figures(values):
    n = len(values)
    mean = sum(values) / n
    sd = math.sqrt(sum((v - mean) ** 2 for v in values) / (n - 1)) if n > 1 else None
    out = {"n": n, "mean": float(mean), "sd": sd}
    for p in LEVELS:
        out["p%d" % p] = float(quantile(values, Fraction(p, 100)))
    return out


def expected_concepts(subject_means):
    concepts = []
    for c in range(CONCEPTS):
        item = {"concept": c + 1}
        for f in range(FACTORS):
            item["F%d" % (f + 1)] = figures([m[c][f] for m in subject_means])
        concepts.append(item)
    return concepts


def compare(expected, actual, where, problems):
    for c, (e, a) in enumerate(zip(expected, actual)):
        for f in ("F1", "F2", "F3"):
            for key, value in e[f].items():
                got = a[f][key]
                if value is None or got is None:
                    if value != got:
                        problems.append("%s concept %d %s %s: %r, expected %r" % (where, c + 1, f, key, got, value))
                elif abs(value - got) > TOLERANCE * max(1, abs(value)):
                    problems.append("%s concept %d %s %s: %r, expected %r" % (where, c + 1, f, key, got, value))


def rank(value, norm):
    q = [norm["p%d" % p] for p in LEVELS]
    if value < q[0]:
        return "ниже 5"
    if value > q[-1]:
        return "выше 95"
    equal = [LEVELS[i] for i in range(len(q)) if q[i] == value]
    if equal:
        return (equal[0] + equal[-1]) / 2
    i = next(i for i in range(len(q)) if q[i] > value)
    return LEVELS[i - 1] + (value - q[i - 1]) / (q[i] - q[i - 1]) * (LEVELS[i] - LEVELS[i - 1])


def check_report(cli, work, path, ratings, norm_file, norms, problems):
    run = subprocess.run([cli, "analyze", path, "--key", KEY.decode(), "--norms", norm_file, "--results",
                          os.path.join(work, "results"), "--format", "text"], capture_output=True)
    if run.returncode != 0:
        problems.append("analyze --norms: exit %d: %s" % (run.returncode, run.stderr.decode(errors="replace")))
        return 0
    lines = run.stdout.decode("utf-8").split("\n")
    start = lines.index("Сравнение с нормой")
    rows = [l for l in lines[start:] if len(l) > 56 and l[53:55].strip().isdigit() and l[55] == "."]
    means = means_of(ratings)
    checked = 0
    for f in range(FACTORS):
        for c in range(CONCEPTS):
            fields = rows[f * CONCEPTS + c][:51].split()
            norm = norms["concepts"][c]["F%d" % (f + 1)]
            value = float(means[c][f])
            z = (value - norm["mean"]) / norm["sd"]
            sten = min(10, max(1, 6 + math.floor(2 * z)))
            expected_rank = rank(value, norm)
            got_rank = " ".join(fields[6:])
            ok = (abs(float(fields[0]) - value) <= 0.005 + 1e-12 and abs(float(fields[3]) - z) <= 0.005 + 1e-9
                  and abs(float(fields[4]) - (50 + 10 * z)) <= 0.05 + 1e-9 and int(fields[5]) == sten
                  and (got_rank == expected_rank if isinstance(expected_rank, str)
                       else abs(float(got_rank) - expected_rank) <= 0.05 + 1e-9))
            if not ok:
                problems.append("%s F%d concept %d: %s; expected z %.6f sten %d rank %s"
                                % (os.path.basename(path), f + 1, c + 1, fields, z, sten, expected_rank))
            checked += 1
    return checked


def main():
    cli, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    rng = random.Random(20261225)
    group = os.path.join(work, "group")
    os.makedirs(group)
    subjects = []
    for i in range(300):
        levels = [[rng.randint(1, 7) for _ in range(FACTORS)] for _ in range(CONCEPTS)]
        ratings = [[min(7, max(1, levels[r][k % 3] + rng.choice((-1, 0, 0, 1)))) for k in range(SCALES)]
                   for r in range(CONCEPTS)]
        sex = rng.choice(("муж", "жен"))
        write_subject(os.path.join(group, "s%03d.cry" % i), "N%03d" % i, sex, "%02d.03.2024" % (1 + i % 28), ratings)
        subjects.append((sex, ratings))
    norm_file = os.path.join(work, "norms.json")
    run = subprocess.run([cli, "norms", "build", group, "--name", "Проверка", "--by", "Пол", "--out", norm_file,
                          "--key", KEY.decode()], capture_output=True)
    if run.returncode != 0:
        print("norms build: exit %d: %s" % (run.returncode, run.stderr.decode(errors="replace")))
        return 1
    with open(norm_file, encoding="utf-8") as f:
        norms = json.load(f)
    problems = []
    if norms["sample"]["n"] != len(subjects):
        problems.append("sample n %d" % norms["sample"]["n"])
    compare(expected_concepts([means_of(r) for _, r in subjects]), norms["concepts"], "all", problems)
    for group_figures in norms["groups"]:
        sex = group_figures["values"][0]
        members = [means_of(r) for s, r in subjects if s == sex]
        if group_figures["n"] != len(members):
            problems.append("group %s n %d, expected %d" % (sex, group_figures["n"], len(members)))
        compare(expected_concepts(members), group_figures["concepts"], "group " + sex, problems)
    # Other subjects read against the whole set (no Пол line: the whole sample applies).
    checked = 0
    for i in range(12):
        ratings = [[rng.randint(1, 7) for _ in range(SCALES)] for _ in range(CONCEPTS)]
        path = os.path.join(work, "other%02d.cry" % i)
        lines = ["01.01.2025", "X%02d" % i, "Другой", "", "", "", "", "", ""]
        lines += ["".join("%2d" % v for v in row) for row in ratings]
        with open(path, "wb") as f:
            f.write(scramble("".join(line + "\r\n" for line in lines).encode("cp1251"), KEY))
        checked += check_report(cli, work, path, ratings, norm_file, norms, problems)
    # A norm set is never changed in place, and a norm file that cannot be used writes nothing.
    before = open(norm_file, "rb").read()
    again = subprocess.run([cli, "norms", "build", group, "--name", "x", "--out", norm_file, "--key", KEY.decode()],
                           capture_output=True)
    if again.returncode != 2 or open(norm_file, "rb").read() != before:
        problems.append("norms build over an existing file: exit %d" % again.returncode)
    cut = os.path.join(work, "cut.json")
    with open(cut, "wb") as f:
        f.write(before[:len(before) // 2])
    results = os.path.join(work, "cut-results")
    bad = subprocess.run([cli, "analyze", os.path.join(group, "s000.cry"), "--key", KEY.decode(), "--norms", cut,
                          "--results", results], capture_output=True, env=dict(os.environ, LANG="C", LC_ALL="C"))
    if bad.returncode != 1 or b"cut.json" not in bad.stderr or os.path.exists(results) or bad.stdout:
        problems.append("analyze with a cut norm file: exit %d, %r" % (bad.returncode, bad.stderr[:200]))
    check_exchange(cli, work, norm_file, norms, problems)
    for line in problems[:20]:
        print(line)
    print("%d subjects in the norm set, %d groups, %d report rows checked, %d differences"
          % (len(subjects), len(norms["groups"]), checked, len(problems)))
    return 1 if problems else 0


def check_exchange(cli, work, norm_file, norms, problems):
    """norms export as CSV and as a workbook, read here as the README lays the
    table out, and norms import back to the very same norm file; neither ever
    writes over a file."""
    before = open(norm_file, "rb").read()
    for ending in ("csv", "xlsx"):
        table = os.path.join(work, "exchange." + ending)
        back = os.path.join(work, "back-%s.json" % ending)
        run = subprocess.run([cli, "norms", "export", norm_file, "--out", table], capture_output=True)
        imported = subprocess.run([cli, "norms", "import", table, "--out", back], capture_output=True)
        if run.returncode != 0 or imported.returncode != 0:
            problems.append("%s: export exit %d, import exit %d: %r" % (ending, run.returncode, imported.returncode,
                                                                       (run.stderr + imported.stderr)[:300]))
            continue
        if open(back, "rb").read() != before:
            problems.append("%s: the imported norm file differs from the exported one" % ending)
        table_bytes = open(table, "rb").read()
        for args in (["export", norm_file, "--out", table], ["import", table, "--out", back]):
            kept = open(args[-1], "rb").read()
            again = subprocess.run([cli, "norms"] + args, capture_output=True)
            if again.returncode != 2 or open(args[-1], "rb").read() != kept:
                problems.append("norms %s over an existing file: exit %d" % (args[0], again.returncode))
        if ending == "csv":
            check_csv_layout(table_bytes.decode("utf-8"), norms, problems)


def check_csv_layout(text, norms, problems):
    rows = list(csv.reader(io.StringIO(text)))
    about = {r[0]: r[1:] for r in rows if r and r[0] not in ("", "label", "group") and len(r) > 1}
    if about.get("version") != ["1"] or about.get("name") != [norms["name"]] or about.get("sample_n") != [str(norms["sample"]["n"])]:
        problems.append("csv: About holds %r" % {k: about.get(k) for k in ("version", "name", "sample_n")})
    heading = next(i for i, r in enumerate(rows) if r and r[0] == "group")
    columns = rows[heading]
    seen = 0
    for r in rows[heading + 1:]:
        if not any(r):
            continue
        row = dict(zip(columns, r))
        group = int(row["group"])
        figures = norms if group == 0 else norms["groups"][group - 1]
        if row["figure"] == "wide_sd_share":
            want = figures["reliability"]["wide_sd_share"]
        else:
            want = figures["concepts"][int(row["concept"]) - 1][row["figure"]]
        got = {"n": int(row["n"]), "mean": float(row["mean"]), "sd": float(row["sd"]) if row["sd"] else None}
        got.update({"p%d" % p: float(row["p%d" % p]) for p in LEVELS})
        if got != want:
            problems.append("csv: group %d %s %s: %r, the norm file %r" % (group, row["concept"], row["figure"], got, want))
        seen += 1
    if seen != (1 + len(norms["groups"])) * (1 + CONCEPTS * FACTORS):
        problems.append("csv: %d rows of figures" % seen)


if __name__ == "__main__":
    sys.exit(main())
