# Sourced by scripts/deps.sh and scripts/fuzz.sh. libjpeg_turbo_source FOLDER sets
# libjpeg_version to the newest version of Debian's libjpeg-turbo source that apt offers now
# (apt-cache showsrc, as of the last apt-get update) and libjpeg_src to that source, unpacked
# into FOLDER/<version>/ the first time (apt-get source). A build keyed by libjpeg_version is
# redone when Debian publishes a fixed version; whatever was fetched before is never taken
# instead. Fails when apt knows no such source (no deb-src entry: scripts/setup.sh adds one).
libjpeg_turbo_source() {
  local base=$1 version="" v dir
  for v in $(apt-cache showsrc libjpeg-turbo 2>/dev/null | sed -n 's/^Version: //p'); do
    if [ -z "$version" ] || dpkg --compare-versions "$v" gt "$version"; then version=$v; fi
  done
  if [ -z "$version" ]; then
    echo "libjpeg-turbo: apt offers no source package (run scripts/setup.sh, then apt-get update)" >&2
    return 1
  fi
  dir=$base/${version//:/_}
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq -o APT::Sandbox::User=root "libjpeg-turbo=$version" >/dev/null)
    touch "$dir/.unpacked"
  fi
  libjpeg_version=$version
  libjpeg_src=$(cd "$dir"/libjpeg-turbo-*/ && pwd)
}
