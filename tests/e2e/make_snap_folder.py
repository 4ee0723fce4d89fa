#!/usr/bin/env python3
"""Makes a folder of many empty snapshot files, PREFIX-1.jpg to PREFIX-COUNT.jpg, for the
end-to-end tests of long listings; any other file in it goes.

Under Wine every new name in a folder costs a search of the whole folder, so that a test that
made 50,000 files itself would take many minutes; made here, on the Linux side, they take a second.

    make_snap_folder.py FOLDER PREFIX COUNT
"""
import os
import sys


def main():
    folder, prefix, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    os.makedirs(folder, exist_ok=True)
    wanted = {f"{prefix}-{number}.jpg" for number in range(1, count + 1)}
    present = set(os.listdir(folder))
    for name in present - wanted:
        os.remove(os.path.join(folder, name))
    for name in wanted - present:
        with open(os.path.join(folder, name), "wb"):
            pass


if __name__ == "__main__":
    main()
