#!/usr/bin/env python3
"""Helpers of bench/real_words.sh.

  prose MO_TEXT...         the translations (msgstr) of msgunfmt outputs as
                           plain lines of prose on standard output
  long TEXT                the distinct words of 9 letters or more of TEXT
  slips WORDS WORDLIST N LANG
                           N one-slip misspellings of the words of WORDS (a
                           letter swapped with the next, dropped, doubled, a
                           neighbour key, another vowel), none a word of
                           WORDLIST; a fixed seed
"""
import random
import re
import sys

KEYS = {
    'nb': ["qwertyuiopå", "asdfghjkløæ", "zxcvbnm"],
    'de': ["qwertzuiopü", "asdfghjklöä", "yxcvbnm"],
}
VOWELS = {'nb': "aeiouyæøå", 'de': "aeiouäöü"}


def prose(paths):
    out = []
    for path in paths:
        text = open(path, encoding='utf-8', errors='replace').read()
        # msgstr "..." and msgstr[n] "...", with their continuation lines.
        for block in re.finditer(r'^msgstr(?:\[\d+\])? ((?:"(?:[^"\\]|\\.)*"\s*)+)', text, re.M):
            s = ''.join(re.findall(r'"((?:[^"\\]|\\.)*)"', block.group(1)))
            s = re.sub(r'\\[nt]', ' ', s).replace('\\"', '"').replace('\\\\', '\\')
            # Format directives and markup are not prose.
            s = re.sub(r'%[-+ #0-9.*$]*[a-zA-Z]', ' ', s)
            s = re.sub(r'<[^>]*>', ' ', s)
            s = s.replace('_', '').replace('&', '')
            if s.strip():
                out.append(s.strip())
    sys.stdout.write('\n'.join(out) + '\n')


def neighbours(rows):
    n = {}
    for r, row in enumerate(rows):
        for i, c in enumerate(row):
            near = set()
            if i > 0: near.add(row[i - 1])
            if i + 1 < len(row): near.add(row[i + 1])
            for rr in (r - 1, r + 1):
                if 0 <= rr < len(rows):
                    for j in (i - 1, i, i + 1):
                        if 0 <= j < len(rows[rr]): near.add(rows[rr][j])
            n[c] = sorted(near)
    return n


def long(text_path, shortest=9):
    text = open(text_path, encoding='utf-8').read()
    sys.stdout.write('\n'.join(sorted({w for w in re.findall(r"[^\W\d_]+", text) if len(w) >= shortest})) + '\n')


def slips(words_path, list_path, count, lang):
    words = set()
    for line in open(list_path, encoding='utf-8', errors='replace'):
        words.add(line.strip().lower())
    long_words = sorted({w.strip() for w in open(words_path, encoding='utf-8') if w.strip()})
    near = neighbours(KEYS[lang])
    vowels = VOWELS[lang]
    rng = random.Random(33)
    made = set()
    tries = 0
    while len(made) < count and tries < 100 * count:
        tries += 1
        w = rng.choice(long_words)
        i = rng.randrange(1, len(w))  # the first letter is seldom the slip
        kind = rng.randrange(5)
        low = w[i].lower()
        if kind == 0 and i + 1 < len(w) and w[i] != w[i + 1]:
            s = w[:i] + w[i + 1] + w[i] + w[i + 2:]
        elif kind == 1:
            s = w[:i] + w[i + 1:]
        elif kind == 2:
            s = w[:i] + w[i] + w[i:]
        elif kind == 3 and low in near:
            s = w[:i] + rng.choice(near[low]) + w[i + 1:]
        elif kind == 4 and low in vowels:
            s = w[:i] + rng.choice([v for v in vowels if v != low]) + w[i + 1:]
        else:
            continue
        if s.lower() in words or s == w:
            continue
        made.add(s)
    sys.stdout.write('\n'.join(sorted(made)) + '\n')


if __name__ == '__main__':
    if sys.argv[1] == 'prose':
        prose(sys.argv[2:])
    elif sys.argv[1] == 'long':
        long(sys.argv[2])
    elif sys.argv[1] == 'slips':
        slips(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5])
