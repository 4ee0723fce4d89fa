#!/usr/bin/env python3
"""Checks the source layout: includes run only down the layers, and portable files (those
added with glimpso_portable) include no Windows header.
  python3 tests/layout_check.py SOURCE_DIR"""
import pathlib
import re
import sys

# From the top layer down, one folder to a layer: a folder includes from itself and the folders
# below it, never from one above, so that no two folders include each other. A folder with
# sources that is not listed here is a problem too: a new folder takes its place in this order.
LAYERS = ["app", "forms", "settings", "components", "capture", "maps", "track", "simulator", "position", "imaging", "util", "vcl", "base"]
WINDOWS_HEADERS = re.compile(r'#include\s*<(windows|commctrl|shlobj|shellapi|mmsystem|winuser)\.h>', re.I)
INCLUDE = re.compile(r'#include\s*"([a-z]+)/[^"]+"')


def sources(src):
    return [p for p in sorted(src.rglob("*")) if p.suffix in (".h", ".cpp")]


def numbered_lines(path):
    return enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1)


def layer_problems(src):
    problems = []
    for path in sources(src):
        folder = path.relative_to(src).parts[0]
        if folder not in LAYERS:
            problems.append(f"{path}: {folder}/ has no place in the layers of layout_check.py")
            continue
        for number, line in numbered_lines(path):
            m = INCLUDE.match(line.strip())
            if m and m.group(1) in LAYERS and LAYERS.index(m.group(1)) < LAYERS.index(folder):
                problems.append(f"{path}:{number}: {folder}/ includes up the layers: {line.strip()}")
    return problems


def portable_problems(src):
    problems = []
    portable = set()
    for cmake in src.rglob("CMakeLists.txt"):
        for call in re.findall(r"glimpso_portable\(([^)]*)\)", cmake.read_text()):
            for name in call.split():
                portable.add(cmake.parent / name)
    for cpp in sorted(portable):
        for path in [cpp, cpp.with_suffix(".h")]:
            if path.exists():
                for number, line in numbered_lines(path):
                    if WINDOWS_HEADERS.search(line):
                        problems.append(f"{path}:{number}: a portable file includes a Windows header")
    return problems


def main():
    src = pathlib.Path(sys.argv[1]) / "src"
    problems = layer_problems(src) + portable_problems(src)
    for p in problems:
        print(p)
    print(f"layout: {len(problems)} problem(s) in {src}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
