#!/usr/bin/env python3
"""Times `qvdict lsp` as an editor meets it: a 100 KB Markdown document's
diagnostics after a whole-text didChange, after a one-character change, a
code action's answer at a misspelt word, and the server's resident memory
with ten such documents open. Prints the median and range of each over the
rounds, in milliseconds.

usage: lsp_latency.py QVDICT DICT WORDLIST ROUNDS"""
import json
import os
import random
import statistics
import subprocess
import sys
import time


def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


class Server:
    def __init__(self, program, dictionary):
        env = dict(os.environ)
        env["HOME"] = env["XDG_CONFIG_HOME"] = os.path.dirname(os.path.abspath(dictionary))
        self.proc = subprocess.Popen([program, "lsp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
        self.next_id = 0
        self.request("initialize", {"capabilities": {}, "initializationOptions": {"dictionary": dictionary}})
        self.notify("initialized", {})

    def send(self, message):
        self.proc.stdin.write(frame(message))
        self.proc.stdin.flush()

    def read(self):
        length = None
        while True:
            line = self.proc.stdout.readline()
            if line in (b"\r\n", b""):
                break
            name, _, value = line.decode().partition(":")
            if name.lower() == "content-length":
                length = int(value)
        return json.loads(self.proc.stdout.read(length))

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def request(self, method, params):
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        while True:
            m = self.read()
            if m.get("id") == self.next_id:
                return m

    def diagnostics(self, uri):
        while True:
            m = self.read()
            if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri:
                return m["params"]["diagnostics"]

    def resident_kb(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def close(self):
        self.request("shutdown", None)
        self.notify("exit", None)
        self.proc.wait(10)


def document(words, seed, size=100_000):
    rng = random.Random(seed)
    out = []
    n = 0
    while n < size:
        if rng.random() < 0.03:
            block = "```\ncode here = %d\n```\n" % rng.randrange(1000)
        else:
            line = []
            for _ in range(12):
                w = rng.choice(words)
                if rng.random() < 0.02:
                    w = w[:-1] + "q"  # a slip
                line.append(w)
            block = " ".join(line) + "\n"
        out.append(block)
        n += len(block)
    return "".join(out)


def ms(seconds):
    return seconds * 1000.0


def summary(name, values):
    values = sorted(values)
    print("%-44s %9.2f ms  (%.2f-%.2f)" % (name, statistics.median(values), values[0], values[-1]))


def main():
    program, dictionary, wordlist, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    with open(wordlist, encoding="utf-8", errors="replace") as f:
        words = [w.strip() for w in f if w.strip().isalpha() and w.strip().isascii()]
    server = Server(program, dictionary)
    docs = [document(words, seed) for seed in range(10)]
    start = time.perf_counter()
    uri = "file:///bench/doc0.md"
    server.notify("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": "markdown", "version": 1,
                                                            "text": docs[0]}})
    marks = server.diagnostics(uri)
    first = time.perf_counter() - start
    print("dictionary %s, document of %d bytes, %d marks" % (os.path.basename(dictionary), len(docs[0]), len(marks)))
    summary("didOpen to diagnostics (first)", [ms(first)])
    whole, one, action = [], [], []
    version = 1
    for r in range(rounds):
        version += 1
        text = docs[(r + 1) % len(docs)]
        start = time.perf_counter()
        server.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": version},
                                                 "contentChanges": [{"text": text}]})
        marks = server.diagnostics(uri)
        whole.append(ms(time.perf_counter() - start))
        version += 1
        line = len(text.split("\n")) // 2
        start = time.perf_counter()
        server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": version},
            "contentChanges": [{"range": {"start": {"line": line, "character": 0}, "end": {"line": line, "character": 0}},
                                "text": "x"}]})
        server.diagnostics(uri)
        one.append(ms(time.perf_counter() - start))
        if marks:
            m = marks[(r * 7) % len(marks)]["range"]
            start = time.perf_counter()
            server.request("textDocument/codeAction", {"textDocument": {"uri": uri}, "range": m,
                                                       "context": {"diagnostics": []}})
            action.append(ms(time.perf_counter() - start))
    summary("didChange (whole text) to diagnostics", whole)
    summary("didChange (one character) to diagnostics", one)
    summary("codeAction (suggestions) to answer", action[1:] or action)
    if action:
        summary("  the first codeAction (index built or mapped)", action[:1])
    for i, text in enumerate(docs[1:], 1):
        u = "file:///bench/doc%d.md" % i
        server.notify("textDocument/didOpen", {"textDocument": {"uri": u, "languageId": "markdown", "version": 1,
                                                                "text": text}})
        server.diagnostics(u)
    print("%-44s %9.1f MB" % ("resident memory, ten documents open", server.resident_kb() / 1024.0))
    server.close()


if __name__ == "__main__":
    main()
