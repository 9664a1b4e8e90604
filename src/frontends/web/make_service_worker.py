#!/usr/bin/python3
"""Writes the site's service worker: the list of every file of the site folder and a version
made from their contents. usage: make_service_worker.py SITE_DIR TEMPLATE OUT"""
import hashlib
import json
import os
import sys


def main():
    site, template, out = sys.argv[1:4]
    files = sorted(f for f in os.listdir(site)
                   if os.path.isfile(os.path.join(site, f)) and f != "sw.js" and not f.startswith("."))
    digest = hashlib.sha256()
    for f in files:
        digest.update(f.encode())
        with open(os.path.join(site, f), "rb") as fh:
            digest.update(hashlib.sha256(fh.read()).digest())
    with open(template, encoding="utf-8") as fh:
        text = fh.read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(["./"] + files))
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(text)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
