# Sourced by scripts/deps.sh and scripts/fuzz.sh. libjpeg_turbo_source FOLDER sets
# libjpeg_version to the newest version of Debian's libjpeg-turbo source that apt offers now and
# libjpeg_src to that source, unpacked into FOLDER/<version>/ (scripts/lib/debian-source.sh).
# shellcheck source=scripts/lib/debian-source.sh
. "$(dirname "${BASH_SOURCE[0]}")/debian-source.sh"

libjpeg_turbo_source() {
  debian_source libjpeg-turbo "$1" || return 1
  libjpeg_version=$source_version
  libjpeg_src=$source_dir
}
