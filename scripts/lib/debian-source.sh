# Sourced by scripts/lib/libjpeg-source.sh and scripts/deps.sh. debian_source PACKAGE FOLDER sets
# source_version to the newest version of Debian's source package PACKAGE that apt offers now
# (apt-cache showsrc, as of the last apt-get update) and source_dir to that source, unpacked into
# FOLDER/<version>/ the first time (apt-get source, which applies Debian's patches). A build keyed
# by source_version is redone when Debian publishes a fixed version; whatever was fetched before
# is never taken instead. Fails when apt knows no such source (no deb-src entry: scripts/setup.sh
# adds one).
debian_source() {
  local package=$1 base=$2 version="" v dir
  for v in $(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p'); do
    if [ -z "$version" ] || dpkg --compare-versions "$v" gt "$version"; then version=$v; fi
  done
  if [ -z "$version" ]; then
    echo "$package: apt offers no source package (run scripts/setup.sh, then apt-get update)" >&2
    return 1
  fi
  dir=$base/${version//:/_}
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq -o APT::Sandbox::User=root "$package=$version" >/dev/null)
    touch "$dir/.unpacked"
  fi
  source_version=$version
  source_dir=$(cd "$dir/$package"-*/ && pwd)
}
