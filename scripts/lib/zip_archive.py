#!/usr/bin/env python3
"""The release's zip archives, for the shell scripts:
  zip_archive.py write ZIP STAMP FOLDER NAME...  writes FOLDER's files NAME... into ZIP, dated STAMP
                                                 (seconds since 1970), so the same files give the
                                                 same archive
  zip_archive.py list ZIP                        the names it holds, sorted, on one line
  zip_archive.py read ZIP NAME                   one file's contents on stdout
  zip_archive.py extract ZIP NAME FOLDER         one file into FOLDER"""
import os
import sys
import time
import zipfile


def write(out, stamp, folder, names):
    when = time.gmtime(max(int(stamp), 315532800))[:6]  # zip dates start in 1980
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name in names:
            info = zipfile.ZipInfo(name, when)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(os.path.join(folder, name), 'rb') as f:
                z.writestr(info, f.read())


def main(command, archive, *rest):
    if command == 'write':
        write(archive, rest[0], rest[1], rest[2:])
    elif command == 'list':
        print(' '.join(sorted(zipfile.ZipFile(archive).namelist())))
    elif command == 'read':
        sys.stdout.buffer.write(zipfile.ZipFile(archive).read(rest[0]))
    elif command == 'extract':
        zipfile.ZipFile(archive).extract(rest[0], rest[1])
    else:
        sys.exit(f'zip_archive.py: no command {command!r}')


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
