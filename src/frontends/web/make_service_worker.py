#!/usr/bin/python3
"""Writes the site's service worker: every file of the site folder with its SHA-256, and a
version made from them. The page itself is listed once, as "./" (the address it is opened
by). usage: make_service_worker.py SITE_DIR TEMPLATE OUT"""
import hashlib
import json
import os
import sys


def main():
    site, template, out = sys.argv[1:4]
    files = sorted(f for f in os.listdir(site)
                   if os.path.isfile(os.path.join(site, f)) and f != "sw.js" and not f.startswith("."))
    hashes = {}
    digest = hashlib.sha256()
    for f in files:
        with open(os.path.join(site, f), "rb") as fh:
            h = hashlib.sha256(fh.read()).hexdigest()
        digest.update(f.encode())
        digest.update(bytes.fromhex(h))
        hashes["./" if f == "index.html" else f] = h
    with open(template, encoding="utf-8") as fh:
        text = fh.read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(hashes, indent=1, sort_keys=True))
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(text)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
