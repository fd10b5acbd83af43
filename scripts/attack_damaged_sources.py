#!/usr/bin/env python3
"""Damaged dictionaries through qvlex and qvdict salvage.

A dictionary of 3,000 made words, damaged N ways (one bit flipped anywhere,
or cut at a length), each given to qvlex's add run as its source and to
qvdict salvage. Counts:
  - qvlex runs that completed although qvdict verify finds the source
    damaged, or that refused a sound one, or lost a word of a sound one;
  - salvage runs that kept fewer words than the damaged file still holds
    whole (every word whose record, and every record before it in its
    chain, the damage did not touch), or kept a word the original lacks.
Usage: attack_damaged_sources.py BUILD_BIN_DIR [COUNT]   (exit 1 on a failure)
"""
import os
import random
import subprocess
import sys
import tempfile

BIN = sys.argv[1]
COUNT = int(sys.argv[2]) if len(sys.argv) > 2 else 750
QVDICT = os.path.join(BIN, "qvdict")
QVLEX = os.path.join(BIN, "qvlex")
DATA = 16452


def run(args, cwd, stdin=b""):
    return subprocess.run(args, cwd=cwd, input=stdin, capture_output=True, timeout=120)


def words_of(path, cwd):
    r = run([QVDICT, "list", "--encoding", "cp865", path], cwd)
    return r.returncode, r.stdout.split(b"\n")[:-1]


def records(data):
    """(bin, record start, record end, chain end) for every word in file order."""
    entries = [int.from_bytes(data[64 + 4 * b:68 + 4 * b], "little") for b in range(4097)]
    out = []
    for b in range(4096):
        at = entries[b]
        if at == 0:
            continue
        first = at
        recs = []
        while data[at] & 0x1F:
            n = data[at] & 0x1F
            recs.append((at, at + n))
            at += n + 1
        for r in recs:
            out.append((b, first, r[0], r[1], at))
    return out


def held(original_words, recs, damage):
    """The words the damaged file still holds whole."""
    kind, where = damage
    kept = set()
    if kind == "flip" and where < DATA:
        return set(original_words)
    for w, (b, first, start, end, chain_end) in zip(original_words, recs):
        if kind == "cut":
            if end < where:
                kept.add(w)
        elif not (first <= where <= chain_end) or end < where:
            kept.add(w)
    return kept


def main():
    work = tempfile.mkdtemp(prefix="qv-attack-")
    random.seed(31)
    words = set()
    while len(words) < 3000:
        words.add("".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(3, 11))))
    with open(os.path.join(work, "words.txt"), "w") as f:
        f.write("\n".join(sorted(words)) + "\n")
    run([QVDICT, "add", "ORIG.LEX", "words.txt"], work)
    original = open(os.path.join(work, "ORIG.LEX"), "rb").read()
    _, original_words = words_of("ORIG.LEX", work)
    recs = records(original)
    assert len(recs) == len(original_words) == 3000
    change = b"zzqx\r\n"
    counts = dict(cases=0, verify_damaged=0, qvlex_refused=0, qvlex_completed=0, qvlex_bad=0,
                  salvage_runs=0, salvage_short=0, salvage_foreign=0, salvage_foreign_in_damaged=0, salvage_exit1=0, salvage_bad=0,
                  words_held=0, words_kept=0)
    for n in range(COUNT):
        data = bytearray(original)
        if n % 5 == 4:
            where = random.randint(0, len(original) - 1)
            data = data[:where]
            damage = ("cut", where)
        else:
            where = random.randrange(len(original))
            data[where] ^= 1 << random.randrange(8)
            damage = ("flip", where)
        counts["cases"] += 1
        d = tempfile.mkdtemp(dir=work)
        with open(os.path.join(d, "QV_MAIN.LEX"), "wb") as f:
            f.write(data)
        with open(os.path.join(d, "QV_AUX.DIC"), "wb") as f:
            f.write(change)
        v = run([QVDICT, "verify", "QV_MAIN.LEX"], d)
        damaged = v.returncode != 0
        counts["verify_damaged"] += damaged
        # salvage first: qvlex may replace the file
        s = run([QVDICT, "salvage", "QV_MAIN.LEX", "NEW.LEX"], d)
        counts["salvage_runs"] += 1
        if s.returncode not in (0, 1) or open(os.path.join(d, "QV_MAIN.LEX"), "rb").read() != bytes(data):
            counts["salvage_bad"] += 1
            print("salvage failed", damage, s.returncode, s.stderr.decode(errors="replace"))
        else:
            counts["salvage_exit1"] += s.returncode == 1
            _, kept = words_of("NEW.LEX", d)
            expected = held(original_words, recs, damage)
            counts["words_held"] += len(expected)
            counts["words_kept"] += len(set(kept) & expected)
            if not expected <= set(kept):
                counts["salvage_short"] += 1
                print("salvage short", damage, len(expected - set(kept)), "of", len(expected))
            if not set(kept) <= set(original_words):
                # A flip inside a word's bytes can give another word whose
                # record is as sound as the one it was.
                counts["salvage_foreign"] += 1
                counts["salvage_foreign_in_damaged"] += damaged
        _, before = words_of("QV_MAIN.LEX", d)
        q = run([QVLEX], d, stdin=b"\r\r\r\r\r")
        screen = q.stdout.decode("utf-8", errors="replace")
        completed = " written with " in screen
        if completed:
            counts["qvlex_completed"] += 1
            _, after = words_of("QV_MAIN.LEX", d)
            if damaged or not set(before) | {b"zzqx"} <= set(after):
                counts["qvlex_bad"] += 1
                print("qvlex completed over", damage, v.stdout.decode().strip())
        else:
            counts["qvlex_refused"] += 1
            now = open(os.path.join(d, "QV_MAIN.LEX"), "rb").read()
            if not damaged or "is damaged at offset" not in screen.replace("\u2551\n\u2551", "") and \
                    "is damaged" not in screen or now != bytes(data) or os.path.exists(os.path.join(d, "QV_MAIN.BAK")):
                counts["qvlex_bad"] += 1
                print("qvlex refused wrongly", damage, damaged)
        subprocess.run(["rm", "-rf", d])
    for k, v in counts.items():
        print(f"{k}: {v}")
    subprocess.run(["rm", "-rf", work])
    return 1 if counts["qvlex_bad"] or counts["salvage_short"] or counts["salvage_bad"] else 0


if __name__ == "__main__":
    sys.exit(main())
