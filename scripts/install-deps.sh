#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the benchmarks and the fuzz targets need.
# Quiet and quick when everything is there already; asks apt only for what is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  python3 python3-pyftpdlib python3-openssl openssl libssl-dev
  libnss-wrapper e2fsprogs
  vsftpd libmemcached11 libmemcachedutil2 libpcre2-posix3 libhiredis0.14 libsodium23
  xvfb xauth
  fonts-dejavu-core fonts-dejavu-extra
  poppler-utils printemf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  updated=1
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The ordering tests also run proftpd with its TLS module, and pure-ftpd. Debian's proftpd, pure-ftpd
# and vsftpd packages conflict (each is the machine's "ftp-server"), so the other two are unpacked from
# Debian's packages into folders of their own instead of installed; their libraries are in the list
# above. Without them those tests are skipped, so a failure here is only reported.
unpack_server() {  # folder, a file that shows it is there, the packages
  local dir="$1" check="$2"
  shift 2
  if [ -e "$dir/$check" ]; then return; fi
  echo "Unpacking $* into $dir"
  local download
  download="$(mktemp -d)"
  chmod 755 "$download"
  fetch() { (cd "$download" && apt-get download -qq "$@" >/dev/null 2>&1); }
  if ! fetch "$@" && [ "$updated" = 0 ]; then
    "${sudo_cmd[@]}" apt-get update -qq && updated=1 && fetch "$@" || true
  fi
  if ls "$download"/*.deb >/dev/null 2>&1; then
    "${sudo_cmd[@]}" mkdir -p "$dir"
    for deb in "$download"/*.deb; do "${sudo_cmd[@]}" dpkg-deb -x "$deb" "$dir"; done
  else
    echo "$* could not be fetched; its ordering tests will be skipped" >&2
  fi
  rm -rf "$download"
}
unpack_server /opt/tracemill-ftp/proftpd usr/lib/proftpd/mod_tls.so proftpd-core proftpd-mod-crypto
unpack_server /opt/tracemill-ftp/pure-ftpd usr/bin/pure-pw pure-ftpd pure-ftpd-common
