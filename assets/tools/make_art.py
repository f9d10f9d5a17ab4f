#!/usr/bin/env python3
"""Writes every drawing of the game under assets/ and the manifest that indexes them.

Run from anywhere: python3 assets/tools/make_art.py. The SVG files are the art the game ships;
this script is how they were made, kept so a change of style stays one edit away.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)) + "/art")
from common import Art  # noqa: E402
import towers  # noqa: E402
import enemies  # noqa: E402
import base  # noqa: E402
import maps  # noqa: E402
import fx  # noqa: E402
import ui  # noqa: E402
import ads  # noqa: E402
import skills  # noqa: E402
import offers  # noqa: E402
import dialogs  # noqa: E402
import icon  # noqa: E402
import tutorial  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def main():
    art = Art(ROOT)
    towers.build(art)
    extra = {}
    for mod in MODULES:
        extra.update(mod.build(art) or {})
    art.save_manifest(extra)
    print(f"{len(art.entries)} drawings")


MODULES = [enemies, base, maps, fx, ui, ads, skills, offers, dialogs, icon, tutorial]

if __name__ == "__main__":
    main()
