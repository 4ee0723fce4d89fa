#!/usr/bin/env python3
"""The layout check on small source trees: what it must refuse, and what it must let through.
  python3 tests/layout_check_test.py"""
import pathlib
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).parent))
import layout_check  # noqa: E402


def project(files):
    """A project folder (src/, tests/, docs/) holding the given {relative path: text} files,
    removed at the end."""
    root = pathlib.Path(tempfile.mkdtemp())
    TREES.append(root)
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    return root


def tree(files):
    """A src/ folder holding the given {relative path: text} files, removed at the end."""
    return project({f"src/{name}": text for name, text in files.items()}) / "src"


TREES = []


# Three folders, a layer each, with the includes the table below describes, and a folder of
# resources without sources.
SOURCES = {"src/forms/Main.cpp": '#include "forms/Main.h"\n#include "imaging/Jpeg.h"\n#include "base/Bitmap.h"\n',
           "src/imaging/Jpeg.h": '#include "base/Bitmap.h"\n#include "pictures/Pattern.h"\n#include <jpeglib.h>\n',
           "src/base/Bitmap.h": "#include <vector>\n",
           "src/resources/Glimpso.rc": ""}
TABLE = """# Development

| folder | what | depends on |
|---|---|---|
| `forms/` | the windows | imaging (the JPEG glue), `base` |
| `imaging/` | JPEG and the bitmap | base |
| `base/` | the portable base | - |
| `resources/` | sounds | - |

Text after the table, | not a row |
"""


class LayoutCheckTest(unittest.TestCase):
    def tearDown(self):
        while TREES:
            shutil.rmtree(TREES.pop())

    def test_includes_down_the_layers_and_within_a_folder_pass(self):
        src = tree({"simulator/Link.h": '#include "position/Reading.h"\n#include "simulator/Other.h"\n',
                    "position/Reading.h": '#include "util/Text.h"\n',
                    "app/Main.cpp": '#include "forms/MainForm.h"\n#include "vcl/Form.h"\n'})
        self.assertEqual(layout_check.layer_problems(src), [])

    def test_two_folders_that_include_each_other_fail(self):
        # Every pair of folders: the include from the lower one is refused.
        for upper, lower in [(a, b) for i, a in enumerate(layout_check.LAYERS)
                             for b in layout_check.LAYERS[i + 1:]]:
            src = tree({f"{upper}/A.h": f'#include "{lower}/B.h"\n', f"{lower}/B.h": f'#include "{upper}/A.h"\n'})
            problems = layout_check.layer_problems(src)
            self.assertEqual(len(problems), 1, (upper, lower, problems))
            self.assertIn(f"{lower}/B.h:1: {lower}/ includes up the layers", problems[0])

    def test_files_of_a_folder_that_include_each_other_fail(self):
        # Form.cpp and Application.cpp including each other's headers, as vcl/ once had them.
        src = tree({"vcl/Form.h": "", "vcl/Form.cpp": '#include "vcl/Form.h"\n#include "vcl/Application.h"\n',
                    "vcl/Application.h": "", "vcl/Application.cpp": '#include "vcl/Form.h"\n',
                    "vcl/Control.h": '#include "vcl/Handles.h"\n', "vcl/Handles.h": ""})
        self.assertEqual(layout_check.cycle_problems(src),
                         ["include cycle: vcl/Application -> vcl/Form -> vcl/Application"])
        in_order = tree({"vcl/Form.cpp": '#include "vcl/Control.h"\n', "vcl/Control.cpp": '#include "vcl/Handles.h"\n'})
        self.assertEqual(layout_check.cycle_problems(in_order), [])

    def test_a_folder_without_a_place_fails(self):
        src = tree({"newthing/Thing.cpp": '#include "vcl/Form.h"\n'})
        self.assertIn("newthing/ has no place", layout_check.layer_problems(src)[0])

    def test_a_portable_file_with_a_windows_header_fails(self):
        src = tree({"util/CMakeLists.txt": "glimpso_portable(Text.cpp)\nglimpso_win32(Reg.cpp)\n",
                    "util/Text.h": "#include <Windows.h>\n",
                    "util/Reg.cpp": "#include <windows.h>\n"})
        problems = layout_check.portable_problems(src)
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("util/Text.h:1: a portable file includes a Windows header", problems[0])


class LayoutTableTest(unittest.TestCase):
    def tearDown(self):
        while TREES:
            shutil.rmtree(TREES.pop())

    def problems(self, table):
        return layout_check.table_problems(project({**SOURCES, "docs/development.md": table}))

    def test_a_table_that_names_what_each_folder_includes_passes(self):
        self.assertEqual(self.problems(TABLE), [])

    def test_a_table_that_differs_from_the_includes_fails(self):
        good = TABLE
        base_row = "| `base/` | the portable base | - |\n"
        cases = [
            ("a folder's include left out", good.replace("imaging (the JPEG glue), `base`", "imaging"),
             "forms/ includes from base, which its row does not name"),
            ("a folder named that is never included", good.replace("| JPEG and the bitmap | base |", "| JPEG and the bitmap | base, forms |"),
             "imaging/: its row names forms, which its files never include"),
            ("a folder without a row", good.replace("| `imaging/` | JPEG and the bitmap | base |\n", ""),
             "src/imaging/ has no row in the layout table"),
            ("a row for no folder", good.replace("| `base/` |", "| `maps/` | maps | - |\n| `base/` |"),
             "maps/ has a row, but src/ holds no such folder"),
            ("a row twice", good.replace("| `base/` |", "| `resources/` | - | - |\n| `base/` |"),
             "resources/ has a second row"),
            ("rows out of the layers' order", good.replace(base_row, "").replace("| `forms/` |", base_row + "| `forms/` |"),
             "the rows are not in the order of the layers"),
            ("a dependency that is no folder's name", good.replace("| JPEG and the bitmap | base |", "| JPEG and the bitmap | base, Win32 |"),
             "\"depends on\" names no folder in: Win32"),
            ("no table", "# Development\n\nNo table here.\n", "no table with the columns"),
        ]
        for name, table, expected in cases:
            problems = self.problems(table)
            self.assertTrue(any(expected in p for p in problems), (name, problems))

    def test_the_table_file_must_be_there(self):
        self.assertIn("docs/development.md: missing", layout_check.table_problems(project(SOURCES))[0])


class TestNameTest(unittest.TestCase):
    def tearDown(self):
        while TREES:
            shutil.rmtree(TREES.pop())

    def test_unit_tests_are_named_after_a_unit_of_src(self):
        root = project({"src/simulator/XPlanePackets.cpp": "", "src/util/SnapDeletePlan.cpp": "",
                        "src/capture/CaptureSettings.h": "", "src/imaging/Jpegvclglue.cpp": "",
                        "tests/core/xplane_packets_test.cpp": "", "tests/core/snap_delete_plan_test.cpp": "",
                        "tests/core/capture_settings_test.cpp": "", "tests/win/snap_delete_plan_test.cpp": "",
                        "tests/core/jpegvclglue_test.cpp": "", "tests/core/sound_resources_test.cpp": "",
                        "tests/core/test_pattern_test.cpp": "", "tests/core/support/Helper.cpp": "",
                        "tests/e2e/glimpso_capture_test.cpp": ""})
        self.assertEqual(layout_check.test_name_problems(root), [])

    def test_a_test_named_after_no_unit_fails_and_so_does_a_stale_list(self):
        root = project({"src/imaging/JpegBandReader.cpp": "", "tests/core/jpeg_bands_test.cpp": "",
                        "tests/win/app_rules_test.cpp": "", "tests/core/sound_resources_test.cpp": ""})
        problems = layout_check.test_name_problems(root)
        self.assertEqual(len(problems), 3, problems)
        self.assertIn("tests/core/jpeg_bands_test.cpp: named after no unit of src/", problems[0])
        self.assertIn("tests/win/app_rules_test.cpp: named after no unit", problems[1])
        self.assertIn("lists test_pattern_test.cpp, which no test folder holds", problems[2])


if __name__ == "__main__":
    unittest.main()
