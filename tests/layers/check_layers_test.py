#!/usr/bin/env python3
"""The layer check on a small tree: what it flags, what it lets pass, what it refuses to judge."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers")

TABLE = """\
0 low
1 mid
2 top/a top/b
allow top/a -> top/b
"""

# Each file: its includes. One of each kind the check must tell apart.
TREE = {
    "low/L.h": [],
    "low/C1.h": [],
    "low/C1.cpp": ["low/C1.h", "low/C2.h"],
    "low/C2.h": [],
    "low/C2.cpp": ["low/C2.h", "low/C1.h"],
    "mid/M.h": ["low/L.h"],
    "mid/M.cpp": ["mid/M.h", "top/a/A.h"],
    "top/a/A.h": ["top/b/B.h", "mid/M.h"],
    "top/b/B.h": [],
    "top/b/B.cpp": ["top/b/B.h", "top/a/A.h"],
    "low/R.cpp": ["../mid/M.h"],
}


def make_tree(root, tree, table=TABLE):
    os.makedirs(os.path.join(root, "scripts"))
    with open(os.path.join(root, "scripts", "layers.txt"), "w") as f:
        f.write(table)
    for path, includes in tree.items():
        full = os.path.join(root, "src", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write("#pragma once\n#include <string>\n")
            for inc in includes:
                f.write(f'#include "{inc}"\n')


def run(tree, table=TABLE):
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, tree, table)
        p = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return p.returncode, p.stdout.splitlines()


class CheckLayersTest(unittest.TestCase):
    def test_flags_exactly_the_includes_the_table_forbids(self):
        code, lines = run(TREE)
        self.assertEqual(code, 1, lines)
        flagged = sorted(line.split(" (")[0] for line in lines if not line.startswith("include circle"))
        self.assertEqual(flagged, [
            "src/low/R.cpp:3: low -> mid",          # a relative path is resolved before it is judged
            "src/mid/M.cpp:4: mid -> top/a",        # up a row
            "src/top/b/B.cpp:4: top/b -> top/a",    # same row, allowed one way only
        ])

    def test_names_circles_without_failing_on_them(self):
        tree = {k: v for k, v in TREE.items() if k in ("low/C1.h", "low/C1.cpp", "low/C2.h", "low/C2.cpp")}
        code, lines = run(tree)
        self.assertEqual(code, 0, lines)
        self.assertEqual(lines, ["include circle: low/C1 -> low/C2 -> low/C1"])

    def test_refuses_what_it_cannot_place(self):
        cases = [
            ("a folder in no row", {"other/X.h": []}, TABLE),
            ("an include of no file", {"low/L.h": ["low/Gone.h"]}, TABLE),
            ("an allowance naming no row", {"low/L.h": []}, TABLE + "allow low -> nowhere\n"),
            ("a unit in two rows", {"low/L.h": []}, TABLE + "3 low\n"),
        ]
        for what, tree, table in cases:
            with self.subTest(what):
                code, _ = run(tree, table)
                self.assertEqual(code, 2)


if __name__ == "__main__":
    unittest.main()
