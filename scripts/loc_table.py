#!/usr/bin/env python3
"""Builds the localisation table data/Loc_Strings.tsv from one text file per language.

    scripts/loc_table.py SOURCE_DIR [OUTPUT]

SOURCE_DIR holds <Language>.txt for each language column (English.txt is required): one text per line, in
the order of the text ids of game/ui/LocIDs.h. A language whose file is missing gets the English texts.
Each table line is the id's name followed by one cell per language; a line break inside a text is
written as backslash and "n". Tabs are refused.
"""
import os
import re
import sys

LANGUAGES = ["English", "French", "German", "Spanish", "Brazilian_Portuguese", "Italian", "Russian",
             "Japanese", "Chinese_Simplified", "Chinese_Traditional", "Korean", "Thai", "Arabic"]


def text_ids(repo):
    source = open(os.path.join(repo, "game", "ui", "LocIDs.h"), encoding="utf-8").read()
    pairs = [(name, int(value)) for name, value in re.findall(r"X\((\w+), (\d+)\)", source)]
    ids = [(name, value) for name, value in pairs if name != "None"]
    for position, (name, value) in enumerate(ids):
        if value != position + 2:
            sys.exit(f"LocIDs.h: {name} has value {value}, expected {position + 2}")
    return [name for name, _ in ids]


def read_language(path, count):
    lines = open(path, encoding="utf-8").read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) != count:
        sys.exit(f"{path}: {len(lines)} texts, expected {count}")
    for number, text in enumerate(lines, 1):
        if "\t" in text:
            sys.exit(f"{path}:{number}: a tab inside a text")
        if not text.strip():
            sys.exit(f"{path}:{number}: empty text")
    return [text.replace("\r", "").replace("\n", "\\n") for text in lines]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    source_dir = sys.argv[1]
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(repo, "data", "Loc_Strings.tsv")
    names = text_ids(repo)
    english = read_language(os.path.join(source_dir, "English.txt"), len(names))
    columns = []
    for language in LANGUAGES:
        path = os.path.join(source_dir, language + ".txt")
        columns.append(read_language(path, len(names)) if os.path.exists(path) else english)
    rows = ["\t".join(["Key"] + LANGUAGES)]
    for index, name in enumerate(names):
        rows.append("\t".join([name] + [column[index] for column in columns]))
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(rows) + "\n")
    print(f"{output}: {len(names)} texts")


if __name__ == "__main__":
    main()
