# shellcheck shell=bash
# Installs the Debian packages that are missing, with apt, as root.
#   install_missing_packages NAME PACKAGE...   NAME starts the message when root is needed but
#                                              this is not root (then it returns 1)
install_missing_packages() {
  local name=$1 p missing=()
  shift
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "$name: need root to install: ${missing[*]}" >&2
    return 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
