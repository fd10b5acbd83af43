"""Pairs of a misspelling and its correction for the suggestion benchmark.

  suggest_pairs.py codespell DICTIONARY_TXT WORDS STEP   real misspellings
  suggest_pairs.py made WORDS STEP                       German slips made here
  suggest_pairs.py score PAIRS OUTPUT FORMAT             top-1 and top-5

Pairs are written "misspelling<TAB>correction", one a line: the correction is
a word of WORDS (compared in small letters), the misspelling is not.
"""
import random
import re
import sys


def words_of(path):
    with open(path, encoding="utf-8") as f:
        return {w.strip().lower() for w in f if w.strip()}


def codespell(dictionary_txt, words_path, step):
    known = words_of(words_path)
    plain = re.compile(r"^[a-z]+('[a-z]+)?$")
    kept = []
    with open(dictionary_txt, encoding="utf-8") as f:
        for line in f:
            wrong, _, right = line.rstrip("\n").partition("->")
            wrong, right = wrong.strip().lower(), right.strip().lower()
            # Only misspellings with one correction: a list of choices has
            # no single right answer.
            if "," in right or not plain.match(wrong) or wrong in known or right not in known:
                continue
            kept.append((wrong, right))
    for i, (wrong, right) in enumerate(kept):
        if i % step == step - 1:
            print(f"{wrong}\t{right}")


# The keys of a German keyboard (QWERTZ), for slips onto a neighbour.
ROWS = ["qwertzuiopü", "asdfghjklöä", "yxcvbnm"]


def neighbours(c):
    near = []
    for r, row in enumerate(ROWS):
        k = row.find(c)
        if k < 0:
            continue
        near += [row[j] for j in (k - 1, k + 1) if 0 <= j < len(row)]
        if r > 0:
            near += [ROWS[r - 1][j] for j in (k, k + 1) if 0 <= j < len(ROWS[r - 1])]
        if r + 1 < len(ROWS):
            near += [ROWS[r + 1][j] for j in (k - 1, k) if 0 <= j < len(ROWS[r + 1])]
    return near


UMLAUTS = {"ä": "a", "ö": "o", "ü": "u", "ß": "ss"}


def slip(word, kind, rnd):
    n = len(word)
    i = rnd.randrange(1, n - 1)
    if kind == "swap":
        return word[:i] + word[i + 1] + word[i] + word[i + 2:]
    if kind == "drop":
        return word[:i] + word[i + 1:]
    if kind == "double":
        return word[:i] + word[i] + word[i:]
    if kind == "neighbour":
        near = neighbours(word[i])
        return word[:i] + rnd.choice(near) + word[i + 1:] if near else None
    if kind == "umlaut":
        spots = [k for k, c in enumerate(word) if c in UMLAUTS]
        if not spots:
            return None
        k = rnd.choice(spots)
        return word[:k] + UMLAUTS[word[k]] + word[k + 1:]
    return None


def made(words_path, step):
    known = words_of(words_path)
    with open(words_path, encoding="utf-8") as f:
        original = sorted({w.strip() for w in f if w.strip()})
    rnd = random.Random(865)
    kinds = ["swap", "drop", "double", "neighbour", "umlaut"]
    # Words as the list spells them (nouns with their capital), the slip
    # made in the small letters behind the first.
    letters = re.compile(r"^[A-ZÄÖÜa-zäöüß][a-zäöüß]{4,}$")
    candidates = [w for w in original if letters.match(w)]
    for i, word in enumerate(candidates):
        if i % step != step - 1:
            continue
        wrong = slip(word, kinds[(i // step) % len(kinds)], rnd)
        if wrong and wrong.lower() not in known and wrong != word:
            print(f"{wrong}\t{word}")


def suggestions(output, fmt):
    """The suggestion lists in input order."""
    with open(output, encoding="utf-8", errors="replace") as f:
        text = f.read()
    lists = []
    if fmt == "qvdict":
        for line in text.splitlines():
            _, _, rest = line.partition(":")
            rest = rest.strip()
            lists.append([] if rest == "correct" else [s.strip().lower() for s in rest.split(",") if s.strip()])
        return lists
    # ispell pipe answers: a block of lines for each input line, ended by an
    # empty line; the first line of the block tells about its first word.
    for block in text.split("\n\n"):
        lines = [l for l in block.splitlines() if l and l[0] in "&#*+-?"]
        if not lines:
            continue
        first = lines[0]
        lists.append([s.strip().lower() for s in first.split(":", 1)[1].split(",")] if first[0] in "&?" else [])
    return lists


def score(pairs_path, output, fmt):
    with open(pairs_path, encoding="utf-8") as f:
        pairs = [l.rstrip("\n").lower().split("\t") for l in f if l.strip()]
    lists = suggestions(output, fmt)
    if len(lists) != len(pairs):
        print(f"answers for {len(lists)} of {len(pairs)} words", file=sys.stderr)
    top1 = top5 = 0
    for (wrong, right), got in zip(pairs, lists):
        top1 += got[:1] == [right]
        top5 += right in got[:5]
    print(f"{100.0 * top1 / len(pairs):.1f} {100.0 * top5 / len(pairs):.1f}")


if __name__ == "__main__":
    if sys.argv[1] == "codespell":
        codespell(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    elif sys.argv[1] == "made":
        made(sys.argv[2], int(sys.argv[3]))
    else:
        score(sys.argv[2], sys.argv[3], sys.argv[4])
