#!/usr/bin/env python3
"""Zips one folder with its name as the top folder of the archive.

Names outside ASCII are stored as UTF-8 with the flag that says so, which
Windows Explorer and every current unzip program read.
Usage: zip_folder.py FOLDER OUT.zip
"""
import pathlib
import sys
import zipfile


def main(folder, out):
    folder = pathlib.Path(folder)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path in sorted(folder.rglob("*")):
            archive.write(path, path.relative_to(folder.parent).as_posix())


if __name__ == "__main__":
    main(*sys.argv[1:])
