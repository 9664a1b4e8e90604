#!/usr/bin/env python3
"""Shows where two recordings of the same play part: the first checkpoints whose state differs.

    scripts/recording_diff.py OLD.vzr NEW.vzr [--all]

Each checkpoint holds what changed since the one before (docs/recording.md); both files are
read to the full state at each checkpoint frame, and the fields that differ are listed. The
inputs of the two plays are compared too: the first input that differs is named.
"""
import sys
import zlib


def unescape(word):
    if word == "~":
        return ""
    out = bytearray()
    i = 0
    raw = word.encode("utf-8", "surrogateescape")
    while i < len(raw):
        if raw[i] == 0x25 and i + 2 < len(raw):
            out.append(int(raw[i + 1:i + 3], 16))
            i += 3
        else:
            out.append(raw[i])
            i += 1
    return out.decode("utf-8", "replace")


def entries(path):
    """(frame, kind, args) of every whole entry; a torn last line is left out."""
    data = open(path, "rb").read()
    out = []
    for line in data.split(b"\n")[:-1]:
        parts = line.split(b" ", 2)
        if len(parts) < 3:
            break
        payload = parts[2]
        if len(payload) != int(parts[1]) or zlib.crc32(payload) != int(parts[0], 16):
            break
        words = payload.decode("utf-8", "surrogateescape").split(" ")
        frame = -1
        if words[0].startswith("@"):
            frame = int(words[0][1:])
            words = words[1:]
        out.append((frame, words[0], words[1:]))
    return out[1:]  # the magic line


def states(ents):
    """{frame: state} at each checkpoint, and the inputs in order."""
    state, result, inputs = {}, {}, []
    for frame, kind, args in ents:
        if kind == "check":
            for w in args:
                if w.startswith("g=") or w.startswith("s="):
                    continue
                name, _, value = w.partition("=")
                name = unescape(name)
                if name.startswith("p."):
                    name = "pref " + name[2:]
                state[name] = value if name.startswith("pref ") else unescape(value)
            result[frame] = dict(state)
        elif frame >= 0 and kind not in ("clock", "at", "end", "dt"):
            inputs.append((frame, kind, " ".join(unescape(a) for a in args)))
    return result, inputs


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    show_all = "--all" in sys.argv[3:]
    old, old_in = states(entries(sys.argv[1]))
    new, new_in = states(entries(sys.argv[2]))
    for i, (a, b) in enumerate(zip(old_in, new_in)):
        if a != b:
            print("first different input (#%d): @%d %s %s -> @%d %s %s" % ((i,) + a + b))
            break
    else:
        if len(old_in) != len(new_in):
            print("inputs: %d -> %d" % (len(old_in), len(new_in)))
    shown = 0
    for frame in sorted(set(old) | set(new)):
        a, b = old.get(frame), new.get(frame)
        if a is None or b is None:
            continue
        changed = [k for k in sorted(set(a) | set(b)) if a.get(k) != b.get(k)]
        if not changed:
            continue
        print("frame %d:" % frame)
        for k in changed[:12]:
            print("  %s: %s -> %s" % (k, a.get(k, "absent"), b.get(k, "absent")))
        if len(changed) > 12:
            print("  ... and %d more" % (len(changed) - 12))
        shown += 1
        if shown >= 3 and not show_all:
            print("(later checkpoints not shown; --all shows every one)")
            break
    if shown == 0:
        print("same checkpoints (%d)" % len(new))
    return 0


if __name__ == "__main__":
    sys.exit(main())
