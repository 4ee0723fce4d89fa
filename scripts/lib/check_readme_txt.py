#!/usr/bin/env python3
"""Checks the README.txt of a release archive against the user guide: it names every setting of
the guide's Settings table (each as an entry of its list of settings) and tells of X-Plane.
  check_readme_txt.py ARCHIVE.zip docs/guide.md      exit code 1, with what is missing, when not"""
import re
import sys
import zipfile

text = zipfile.ZipFile(sys.argv[1]).read('README.txt').decode('utf-8')
with open(sys.argv[2], encoding='utf-8') as f:
    table = f.read().split('\n## Settings\n', 1)[1].split('\n## ', 1)[0]
settings = [name for row in table.splitlines() if row.startswith('| `')
            for name in re.findall(r'`([A-Za-z]+)`', row.split('|')[1])]
# Each setting as an entry of the list of settings: at a line's start, after two spaces.
missing = [name for name in settings if not re.search(r'^  (?:[A-Za-z]+, )*%s\b' % name, text, re.MULTILINE)]
missing += [word for word in ['X-Plane'] if word not in text]
if len(settings) < 10 or missing:
    print(f'release-check: README.txt: {len(settings)} settings in {sys.argv[2]}; not mentioned: {missing}', file=sys.stderr)
    sys.exit(1)
