#!/usr/bin/env python3
"""Checks that every source folder includes only its own headers and those of
the folders below it, and that the Core-only folders include no Qt Widgets or
Gui header. Usage: check_layers.py SOURCE_ROOT"""
import pathlib
import re
import sys

# From the bottom; a folder may use the folders before it.
LAYERS = ["base", "rules", "protocol", "net", "host", "client", "art", "chat", "dialogs", "tally", "table"]
CORE_ONLY = {"base", "rules", "protocol", "net", "host", "client"}
# Files of an upper folder that are Core-only although the folder is not.
CORE_ONLY_FILES = {"chat/colourtext.h", "chat/colourtext.cpp"}
GUI_MODULES = ("QtWidgets", "QtGui")
GUI_CLASSES = re.compile(r"^Q(Widget|Application|Label|Pixmap|Image|Painter|Color|Font|Menu|Action|"
                         r"MainWindow|Dialog|PushButton|AbstractButton|Icon|Guiapplication)\b")


def main(root):
    root = pathlib.Path(root)
    owner = {}
    for layer in LAYERS:
        for f in (root / layer).glob("*.h"):
            owner.setdefault(f.name, layer)
    owner["version.h"] = "base"  # generated into the build tree
    faults = []
    for rank, layer in enumerate(LAYERS):
        for f in sorted((root / layer).glob("*.[ch]*")):
            rel = f"{layer}/{f.name}"
            for n, line in enumerate(f.read_text(encoding="utf-8").splitlines(), 1):
                m = re.match(r'\s*#\s*include\s+([<"])([^>"]+)[>"]', line)
                if not m:
                    continue
                header = m.group(2)
                if m.group(1) == '"':
                    home = owner.get(pathlib.PurePath(header).name)
                    if home is None:
                        faults.append(f"{rel}:{n}: {header} belongs to no source folder")
                    elif LAYERS.index(home) > rank:
                        faults.append(f"{rel}:{n}: {header} is in {home}/, above {layer}/")
                elif layer in CORE_ONLY or rel in CORE_ONLY_FILES:
                    if header.startswith(GUI_MODULES) or GUI_CLASSES.match(header):
                        faults.append(f"{rel}:{n}: <{header}> in a Core-only file")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} layering faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
