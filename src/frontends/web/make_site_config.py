#!/usr/bin/python3
"""Writes the site's settings, site-config.js, read by the page before it starts the game:
the shared ranking's server ("" for none: the ranking window shows this device's board).
The file is rewritten only when its text changes (the service worker's version follows it).
usage: make_site_config.py OUT RANKING_URL"""
import json
import os
import re
import sys


def main():
    out, ranking = sys.argv[1], sys.argv[2].strip().rstrip("/")
    if ranking and not re.fullmatch(r"https?://[^/\s?#]+(/[^\s?#]*)?", ranking):
        sys.exit(f"make_site_config.py: the ranking address wants http(s)://host[:port], not '{ranking}'")
    text = ("// The site's settings (written by the build; docs/web.md).\n"
            "self.VADEREZ_SITE = " + json.dumps({"ranking": ranking}) + ";\n")
    try:
        with open(out, encoding="utf-8") as fh:
            if fh.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(text)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
