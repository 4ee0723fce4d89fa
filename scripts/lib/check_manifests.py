"""Checks the package manager manifests that scripts/release.sh wrote into dist/ against the
files they describe: winget's three manifests name the installer with its SHA-256 and the user
scope and silent switches of a nullsoft installer; Scoop's names the 64-bit zip with its SHA-256,
the exe as bin and shortcut, and notes the settings key.
   check_manifests.py DIST VERSION
Prints each mismatch and exits with 1 when there is one."""

import hashlib
import json
import os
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
