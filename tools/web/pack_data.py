#!/usr/bin/env python3
"""Packs the web build's data: the hand-made content, the generated textures and the generated sounds
as Ogg Vorbis (oggenc) in /content, the UI font cut down to the glyphs of the game's texts
(pyftsubset) in /fonts, all in one Emscripten data file (pigfarm.data + pigfarm-data.js)."""
import argparse
import os
import shutil
import subprocess
import sys

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
TEXT_SUFFIXES = (".json", ".txt")


def fail(message):
    sys.exit("pack_data: " + message)


def copy_tree(source, target):
    for root, _, files in os.walk(source):
        for name in files:
            path = os.path.join(root, name)
            out = os.path.join(target, os.path.relpath(path, source))
            os.makedirs(os.path.dirname(out), exist_ok=True)
            shutil.copy2(path, out)


def encode_sounds(generated, target):
    """Every generated WAV becomes an Ogg Vorbis file of the same name (encoded again only when newer)."""
    for root, _, files in os.walk(generated):
        for name in sorted(files):
            path = os.path.join(root, name)
            relative = os.path.relpath(path, generated)
            if name.endswith(".wav"):
                out = os.path.join(target, relative[:-4] + ".ogg")
                os.makedirs(os.path.dirname(out), exist_ok=True)
                if not os.path.exists(out) or os.path.getmtime(out) < os.path.getmtime(path):
                    subprocess.run(["oggenc", "--quiet", "-q", "3", "-o", out, path], check=True)
            else:
                out = os.path.join(target, relative)
                os.makedirs(os.path.dirname(out), exist_ok=True)
                shutil.copy2(path, out)


def game_text(folders):
    """Every character of the content's text files (the translations, the scenes' labels) and of the
    game's sources (texts made in code)."""
    characters = set(chr(c) for c in range(0x20, 0x7F))
    characters.update("\u2026\u2014\u2013\u00b7\u00d7\u2019\u201c\u201d")
    for root, _, files in (entry for folder in folders for entry in os.walk(folder)):
        for name in files:
            if name.endswith(TEXT_SUFFIXES + (".cpp", ".h")):
                with open(os.path.join(root, name), encoding="utf-8", errors="replace") as text:
                    characters.update(text.read())
    return "".join(sorted(c for c in characters if c.isprintable()))


def subset_font(folders, target):
    os.makedirs(target, exist_ok=True)
    text_file = os.path.join(target, "..", "font-text.txt")
    with open(text_file, "w", encoding="utf-8") as out:
        out.write(game_text(folders))
    subprocess.run(["pyftsubset", FONT, "--font-number=0", "--text-file=" + text_file,
                    "--output-file=" + os.path.join(target, "ui.ttf"), "--no-hinting",
                    "--layout-features=*", "--drop-tables+=DSIG"], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--content", required=True, help="the source tree's content folder")
    parser.add_argument("--generated", required=True, help="a native build's generated content folder")
    parser.add_argument("--sources", action="append", default=[],
                        help="a source folder whose texts the font must show too (repeatable)")
    parser.add_argument("--stage", required=True, help="a scratch folder for the packed tree")
    parser.add_argument("--out", required=True, help="where pigfarm.data and pigfarm-data.js go")
    args = parser.parse_args()
    for folder, what in ((args.content, "content"), (args.generated, "generated content")):
        if not os.path.isdir(folder):
            fail(f"no {what} folder at {folder} (build the native release preset first: scripts/build release)")
    content_stage = os.path.join(args.stage, "content")
    fonts_stage = os.path.join(args.stage, "fonts")
    shutil.rmtree(content_stage, ignore_errors=True)
    copy_tree(args.content, content_stage)
    encode_sounds(args.generated, os.path.join(args.stage, "generated"))
    copy_tree(os.path.join(args.stage, "generated"), content_stage)
    subset_font([args.content] + args.sources, fonts_stage)
    os.makedirs(args.out, exist_ok=True)
    subprocess.run([sys.executable, PACKAGER, os.path.join(args.out, "pigfarm.data"),
                    "--preload", content_stage + "@/content", fonts_stage + "@/fonts",
                    "--js-output=" + os.path.join(args.out, "pigfarm-data.js")],
                   check=True, env=dict(os.environ, NODE_PATH="/usr/share/nodejs"))


if __name__ == "__main__":
    main()
