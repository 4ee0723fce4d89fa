"""Checks the package manager manifests that scripts/release.sh wrote into dist/ against the
files they describe: winget's three manifests name the installer with its SHA-256 and the user
scope and silent switches of a nullsoft installer; Scoop's names the 64-bit zip with its SHA-256,
the exe as bin and shortcut, notes the settings key, and keeps the screenshots out of its app
folder (see check_scoop_keeps_screenshots).
   check_manifests.py DIST VERSION
Prints each mismatch and exits with 1 when there is one."""

import hashlib
import json
import os
import re
import sys
from urllib.parse import urlparse

import yaml


def sha256(path):
    with open(path, 'rb') as f:
        return hashlib.sha256(f.read()).hexdigest()


def file_name_of(url):
    return os.path.basename(urlparse(url).path)


def check_winget(dist, version, problems):
    def load(name):
        with open(os.path.join(dist, 'winget', name), encoding='utf-8') as f:
            return yaml.safe_load(f)

    version_manifest = load('Glimpso.Glimpso.yaml')
    installer = load('Glimpso.Glimpso.installer.yaml')
    locale = load('Glimpso.Glimpso.locale.en-US.yaml')
    for name, manifest, kind in (('version', version_manifest, 'version'),
                                 ('installer', installer, 'installer'),
                                 ('locale', locale, 'defaultLocale')):
        if manifest.get('PackageIdentifier') != 'Glimpso.Glimpso':
            problems.append(f'winget {name}: PackageIdentifier {manifest.get("PackageIdentifier")!r}')
        if str(manifest.get('PackageVersion')) != version:
            problems.append(f'winget {name}: PackageVersion {manifest.get("PackageVersion")!r}, not {version}')
        if manifest.get('ManifestType') != kind:
            problems.append(f'winget {name}: ManifestType {manifest.get("ManifestType")!r}, not {kind}')
    if version_manifest.get('DefaultLocale') != locale.get('PackageLocale'):
        problems.append('winget: DefaultLocale and the locale manifest disagree')
    for field, wanted in (('InstallerType', 'nullsoft'), ('Scope', 'user')):
        if installer.get(field) != wanted:
            problems.append(f'winget installer: {field} {installer.get(field)!r}, not {wanted!r}')
    if (installer.get('InstallerSwitches') or {}).get('Silent') != '/S':
        problems.append('winget installer: the silent switch is not /S')
    codes = {entry.get('InstallerReturnCode'): entry.get('ReturnResponse')
             for entry in installer.get('ExpectedReturnCodes') or []}
    if codes != {2: 'packageInUse', 3: 'invalidParameter'}:
        problems.append(f'winget installer: the installer\'s exit codes 2 and 3 are mapped as {codes}')
    entries = installer.get('Installers') or []
    if len(entries) != 1:
        problems.append(f'winget installer: {len(entries)} installers, not 1')
        return
    entry = entries[0]
    setup = f'Glimpso-{version}-setup.exe'
    if entry.get('Architecture') != 'x64':
        problems.append(f'winget installer: Architecture {entry.get("Architecture")!r}')
    if file_name_of(entry.get('InstallerUrl', '')) != setup:
        problems.append(f'winget installer: InstallerUrl {entry.get("InstallerUrl")!r} does not name {setup}')
    if entry.get('InstallerSha256') != sha256(os.path.join(dist, setup)).upper():
        problems.append(f'winget installer: InstallerSha256 is not that of {setup}')


def check_scoop(dist, version, problems):
    with open(os.path.join(dist, 'scoop', 'glimpso.json'), encoding='utf-8') as f:
        manifest = json.load(f)
    zip_name = f'Glimpso-{version}-win64.zip'
    if manifest.get('version') != version:
        problems.append(f'scoop: version {manifest.get("version")!r}, not {version}')
    architectures = manifest.get('architecture') or {}
    if set(architectures) != {'64bit'}:
        problems.append(f'scoop: architectures {sorted(architectures)}, not 64bit alone')
    package = architectures.get('64bit') or {}
    if file_name_of(package.get('url', '')) != zip_name:
        problems.append(f'scoop: url {package.get("url")!r} does not name {zip_name}')
    if package.get('hash') != sha256(os.path.join(dist, zip_name)):
        problems.append(f'scoop: hash is not that of {zip_name}')
    if manifest.get('bin') != 'Glimpso.exe':
        problems.append(f'scoop: bin {manifest.get("bin")!r}')
    if manifest.get('shortcuts') != [['Glimpso.exe', 'Glimpso']]:
        problems.append(f'scoop: shortcuts {manifest.get("shortcuts")!r}')
    if not any('HKEY_CURRENT_USER\\Software\\Glimpso' in note for note in manifest.get('notes') or []):
        problems.append('scoop: the notes do not name the settings key')
    check_scoop_keeps_screenshots(manifest, problems)


# PowerShell that deletes or empties, aliases included: no hook of Glimpso's may run any of it.
REMOVING = re.compile(r'(?<![\w-])(remove-item|remove-itemproperty|clear-item|clear-itemproperty|clear-content|'
                      r'ri|rm|rmdir|rd|del|erase|rp|cli|clp|clc)(?![\w-])|\.delete\s*\(|::delete', re.IGNORECASE)


def check_scoop_keeps_screenshots(manifest, problems):
    """Scoop's app folder is versioned: 'scoop cleanup' removes the old ones, 'scoop uninstall'
    all. Glimpso's default screenshot folder is its own, so post_install must store
    Pictures\\Glimpso as the folder when none (no string) is stored, without replacing a folder of
    the user's, never naming the app folder, and no script may remove anything."""
    hooks = {name: manifest.get(name) for name in ('pre_install', 'post_install', 'pre_uninstall', 'post_uninstall')}
    uninstaller = manifest.get('uninstaller') or {}
    hooks['uninstaller.script'] = uninstaller.get('script') if isinstance(uninstaller, dict) else uninstaller
    scripts = {}
    for name, lines in hooks.items():
        if lines is None:
            continue
        if isinstance(lines, str):
            lines = [lines]
        if not isinstance(lines, list) or not all(isinstance(line, str) for line in lines):
            problems.append(f'scoop: {name} is not a list of lines')
            continue
        scripts[name] = [line.split('#', 1)[0].strip() for line in lines]
    for name, lines in scripts.items():
        for line in lines:
            if REMOVING.search(line):
                problems.append(f'scoop: {name} removes something: {line!r}')
    lines = scripts.get('post_install')
    if not lines:
        problems.append('scoop: no post_install stores a screenshot folder')
        return
    code = [line for line in lines if line]
    # The folder it stores: Pictures\Glimpso and nothing derived from the app's folders.
    pictures = [line for line in code if re.match(r'\$pictures\s*=', line, re.IGNORECASE)]
    if len(pictures) != 1 or not re.fullmatch(
            r"\$pictures\s*=\s*Join-Path\s+\(\[Environment\]::GetFolderPath\('MyPictures'\)\)\s+'Glimpso'",
            pictures[0], re.IGNORECASE):
        problems.append(f'scoop: post_install does not set $pictures to Pictures\\Glimpso alone: {pictures}')
    writes = [i for i, line in enumerate(code) if re.search(r'(New|Set)-ItemProperty\b.*-Name\s+Folder\b', line, re.IGNORECASE)]
    if len(writes) != 1:
        problems.append(f'scoop: post_install writes the Folder value {len(writes)} times, not once')
        return
    write = code[writes[0]]
    if not re.search(r"-Value\s+\(\$pictures \+ '\\'\)", write) or not re.search(r"-LiteralPath\s+\$key\b", write):
        problems.append(f'scoop: post_install writes something else than Pictures\\Glimpso\\ as Folder: {write!r}')
    if not any(re.fullmatch(r"\$key\s*=\s*'HKCU:\\Software\\Glimpso'", line) for line in code):
        problems.append('scoop: post_install does not write under HKCU:\\Software\\Glimpso')
    # Only when no string is stored (or one in the app folders): the innermost open "if" above
    # the write tests for that, and the write is its own block's.
    depth, guard = 0, None
    for line in reversed(code[:writes[0]]):
        depth += line.count('}') - line.count('{')
        if depth < 0:
            guard = line
            break
    if not guard or not re.match(r"if\s*\(\s*-not\s*\(\$stored -is \[string\]\)\s*(-or\s+\$inApps\s*)?\)\s*\{$", guard):
        problems.append(f'scoop: the Folder value is not written only when none is stored: guard {guard!r}')
    if not any(re.fullmatch(r"\$stored\s*=\s*Get-ItemProperty -LiteralPath \$key -Name Folder\b.*\{ \$_\.Folder \}", line)
               for line in code):
        problems.append('scoop: post_install does not read the stored Folder value first')
    if not any(re.search(r'New-Item\b.*-ItemType\s+Directory\b.*-Path\s+\$pictures\b', line) for line in code):
        problems.append('scoop: post_install does not make the Pictures\\Glimpso folder')
    # New-Item -Force on an existing registry key empties it: every setting would be lost.
    for line in code:
        if re.search(r'New-Item\b', line) and '$key' in line and re.search(r'-Force\b', line):
            problems.append(f'scoop: post_install recreates the settings key, emptying it: {line!r}')
    if 'persist' in manifest:
        problems.append('scoop: persist is not needed, the screenshots live in Pictures')
    if not any('Pictures\\Glimpso' in note for note in manifest.get('notes') or []):
        problems.append('scoop: the notes do not say where the screenshots go')


def main():
    dist, version = sys.argv[1], sys.argv[2]
    problems = []
    for check in (check_winget, check_scoop):
        try:
            check(dist, version, problems)
        except (OSError, ValueError, yaml.YAMLError, AttributeError) as error:
            problems.append(f'{check.__name__}: {error}')
    for problem in problems:
        print(f'check_manifests: {problem}', file=sys.stderr)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
