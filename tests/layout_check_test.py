#!/usr/bin/env python3
"""The layout check on small source trees: what it must refuse, and what it must let through.
  python3 tests/layout_check_test.py"""
import pathlib
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import layout_check  # noqa: E402


def tree(files):
    """A src/ folder holding the given {relative path: text} files, removed at the end."""
    work = tempfile.mkdtemp()
    TREES.append(work)
    root = pathlib.Path(work) / "src"
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    return root


TREES = []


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


if __name__ == "__main__":
    unittest.main()
