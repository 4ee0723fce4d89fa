#!/usr/bin/env python3
"""Checks the source layout: includes run only down the layers, and portable files (those
added with glimpso_portable) include no Windows header.
  python3 tests/layout_check.py SOURCE_DIR"""
import pathlib
import re
import sys

# From the top layer down; a folder may include from its own layer and the layers below it.
LAYERS = [["app"], ["forms"], ["components"], ["capture", "maps"], ["simulator", "position"],
          ["imaging", "util"], ["vcl"]]
WINDOWS_HEADERS = re.compile(r'#include\s*<(windows|commctrl|shlobj|shellapi|mmsystem|winuser)\.h>', re.I)
INCLUDE = re.compile(r'#include\s*"([a-z]+)/[^"]+"')


def layer_of(folder):
    for depth, layer in enumerate(LAYERS):
        if folder in layer:
            return depth
    return None


def main():
    src = pathlib.Path(sys.argv[1]) / "src"
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(src).parts[0]
        own = layer_of(folder)
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line.strip())
            if m and own is not None:
                target = layer_of(m.group(1))
                if target is not None and target < own:
                    problems.append(f"{path}:{number}: {folder}/ includes up the layers: {line.strip()}")
    portable = set()
    for cmake in src.rglob("CMakeLists.txt"):
        for call in re.findall(r"glimpso_portable\(([^)]*)\)", cmake.read_text()):
            for name in call.split():
                portable.add(cmake.parent / name)
    for cpp in sorted(portable):
        for path in [cpp, cpp.with_suffix(".h")]:
            if path.exists():
                for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                    if WINDOWS_HEADERS.search(line):
                        problems.append(f"{path}:{number}: a portable file includes a Windows header")
    for p in problems:
        print(p)
    print(f"layout: {len(problems)} problem(s) in {src}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
