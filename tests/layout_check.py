#!/usr/bin/env python3
"""Checks the source layout: includes run only down the layers; the files of an ordered folder
include each other in one order (no cycle); portable files (those added with glimpso_portable)
include no Windows header; every unit test is named after the unit it tests; and the layout
table of docs/development.md says which folder includes which, as the includes do.
  python3 tests/layout_check.py SOURCE_DIR"""
import pathlib
import re
import sys

# From the top layer down, one folder to a layer: a folder includes from itself and the folders
# below it, never from one above, so that no two folders include each other. A folder with
# sources that is not listed here is a problem too: a new folder takes its place in this order.
LAYERS = ["app", "forms", "settings", "components", "capture", "maps", "track", "simulator", "position", "imaging", "background", "util", "vcl", "base"]
WINDOWS_HEADERS = re.compile(r'#include\s*<(windows|commctrl|shlobj|shellapi|mmsystem|winuser)\.h>', re.I)
# Folders whose files include each other in one order, with no cycle. The others still hold
# cycles (forms: LastSnapPage, ScreenGlimpsoForm, MainForm; imaging: Jpegvclglue, ShrinkToFit;
# position: AirportIndex, AirportTable) and join this list once those are broken.
ORDERED_FOLDERS = ["vcl", "base"]
INCLUDE = re.compile(r'#include\s*"([a-z]+)/[^"]+"')

# The test folders whose files are each named after a unit of src/: src/X/Y.cpp (or Y.h) is
# tested in tests/core/y_test.cpp or tests/win/y_test.cpp. The few that test a behaviour or
# something outside src/ rather than one unit are listed here with what they test.
UNIT_TEST_FOLDERS = ["core", "win"]
BEHAVIOUR_TESTS = {
    "sound_resources_test.cpp": "the sounds built into the program (src/resources)",
    "test_pattern_test.cpp": "tests/pictures/TestPattern, the pictures the tests share",
}
LAYOUT_TABLE = pathlib.Path("docs") / "development.md"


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


def cycle_problems(src):
    """Within a folder, a file's .h and .cpp are one unit; the units' includes form no cycle."""
    units = {}
    for path in sources(src):
        unit = path.relative_to(src).with_suffix("").as_posix()
        if unit.split("/")[0] not in ORDERED_FOLDERS:
            continue
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            m = re.match(r'#include\s*"([a-z]+/\w+)\.h"', line.strip())
            if m and m.group(1) != unit and m.group(1).split("/")[0] == unit.split("/")[0]:
                units.setdefault(unit, set()).add(m.group(1))
    problems, state = [], {}

    def visit(unit, path):
        state[unit] = "open"
        for included in sorted(units.get(unit, ())):
            if state.get(included) == "open":
                cycle = path[path.index(included):] + [included]
                problems.append("include cycle: " + " -> ".join(cycle))
            elif included not in state:
                visit(included, path + [included])
        state[unit] = "done"

    for unit in sorted(units):
        if unit not in state:
            visit(unit, [unit])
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


def unit_names(src):
    """Each unit of src/ (a .cpp or .h file's name), lower-cased, without underscores."""
    return {path.stem.lower() for path in sources(src)}


def named_unit(test_name):
    """The unit a test file is named after: snap_delete_plan_test.cpp -> snapdeleteplan. The
    underscores are left out, so that XPlanePackets may be xplane_packets as well as x_plane_packets."""
    return test_name[: -len("_test.cpp")].replace("_", "").lower()


def test_name_problems(root):
    problems = []
    units = unit_names(root / "src")
    seen = set()
    for folder in UNIT_TEST_FOLDERS:
        for test in sorted((root / "tests" / folder).glob("*_test.cpp")):
            seen.add(test.name)
            if test.name not in BEHAVIOUR_TESTS and named_unit(test.name) not in units:
                problems.append(f"{test}: named after no unit of src/: the tests of src/X/Y.cpp go into "
                                f"tests/{folder}/y_test.cpp; a test of a behaviour rather than of one unit "
                                f"takes its place in BEHAVIOUR_TESTS of layout_check.py")
    for name in sorted(set(BEHAVIOUR_TESTS) - seen):
        problems.append(f"BEHAVIOUR_TESTS of layout_check.py lists {name}, which no test folder holds")
    return problems


def units_with_tests(root):
    """How many units of src/ have a test named after them, of how many."""
    named = {named_unit(test.name) for folder in UNIT_TEST_FOLDERS + ["e2e"]
             for test in (root / "tests" / folder).glob("*_test.cpp")}
    units = {path.stem.lower() for path in (root / "src").rglob("*.cpp")}
    return len(units & named), len(units)


def cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def layout_table(text):
    """The rows of the table whose header has the columns "folder" and "depends on", as
    (line number, folder, the folders its row names, the words it could not read)."""
    rows, columns = [], None
    for number, line in enumerate(text.splitlines(), 1):
        if not line.lstrip().startswith("|"):
            if columns and rows:
                break
            columns = None
            continue
        row = cells(line)
        names = [cell.lower() for cell in row]
        if columns is None:
            if "folder" in names and "depends on" in names:
                columns = (names.index("folder"), names.index("depends on"))
            continue
        if set(line.strip()) <= set("|-: "):
            continue  # the line under the header
        folder_cell, depends_cell = row[columns[0]], row[columns[1]] if columns[1] < len(row) else ""
        folder = folder_cell.strip("`").rstrip("/")
        # "position (the reading type and its texts), util, `vcl`": names, with what a
        # parenthesis says of them left out; "-" for none.
        listed, unreadable = set(), []
        for item in re.split(r",|\band\b", re.sub(r"\([^)]*\)", "", depends_cell)):
            item = item.strip().strip("`").rstrip("/").strip()
            if item in ("", "-", "\u2013", "\u2014", "none"):
                continue
            (listed.add if re.fullmatch(r"[a-z]+", item) else unreadable.append)(item)
        rows.append((number, folder, listed, unreadable))
    return rows


def includes_between_folders(src):
    """For each folder of src/, the other folders of src/ its files include."""
    folders = {path.name for path in src.iterdir() if path.is_dir()}
    graph = {folder: set() for folder in folders}
    for path in sources(src):
        folder = path.relative_to(src).parts[0]
        for _, line in numbered_lines(path):
            m = INCLUDE.match(line.strip())
            if m and m.group(1) in folders and m.group(1) != folder:
                graph[folder].add(m.group(1))
    return graph


def table_problems(root):
    path = root / LAYOUT_TABLE
    if not path.exists():
        return [f"{path}: missing; it holds the layout table (folder, what, depends on)"]
    rows = layout_table(path.read_text(encoding="utf-8"))
    if not rows:
        return [f"{path}: no table with the columns \"folder\" and \"depends on\""]
    graph = includes_between_folders(root / "src")
    problems, seen = [], []
    for number, folder, listed, unreadable in rows:
        where = f"{path}:{number}: {folder}/"
        if folder in seen:
            problems.append(f"{where} has a second row")
        seen.append(folder)
        if folder not in graph:
            problems.append(f"{where} has a row, but src/ holds no such folder")
            continue
        if unreadable:
            problems.append(f"{where}: \"depends on\" names no folder in: {', '.join(unreadable)}")
        if graph[folder] - listed:
            problems.append(f"{where} includes from {', '.join(sorted(graph[folder] - listed))}, "
                            f"which its row does not name")
        if listed - graph[folder]:
            problems.append(f"{where}: its row names {', '.join(sorted(listed - graph[folder]))}, "
                            f"which its files never include")
    for folder in sorted(set(graph) - set(seen)):
        problems.append(f"{path}: src/{folder}/ has no row in the layout table")
    layered = [folder for folder in seen if folder in LAYERS]
    if layered != sorted(layered, key=LAYERS.index):
        problems.append(f"{path}: the rows are not in the order of the layers, top down: "
                        f"{', '.join(f for f in LAYERS if f in layered)}")
    return problems


def main():
    root = pathlib.Path(sys.argv[1])
    src = root / "src"
    problems = (layer_problems(src) + cycle_problems(src) + portable_problems(src) + test_name_problems(root) +
                table_problems(root))
    for p in problems:
        print(p)
    tested, units = units_with_tests(root)
    print(f"layout: {tested} of {units} units of src/ have a test named after them")
    print(f"layout: {len(problems)} problem(s) in {root}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
