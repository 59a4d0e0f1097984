#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking Vorn
# need, only those that are missing. Works as root or through sudo.
set -euo pipefail

packages=(
	g++ make cmake ninja-build pkg-config
	libx11-dev libxext-dev libcairo2-dev libfontconfig-dev libfreetype-dev libpng-dev
	libjpeg62-turbo-dev
	libgtest-dev libgmock-dev libbenchmark-dev
	clang libclang-rt-14-dev
	zip unzip fonts-dejavu-core
	xvfb xdotool imagemagick x11-utils poppler-utils
	desktop-file-utils
)

missing=()
for package in "${packages[@]}"; do
	status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
	if [[ "$status" != "install ok installed" ]]; then
		missing+=("$package")
	fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "install-deps: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
	as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
	as_root=(sudo)
elif command -v sudo >/dev/null 2>&1 && [[ -t 0 ]]; then
	as_root=(sudo)
else
	echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
	echo "install-deps: run this script as root, or give this user sudo, or install them with:" >&2
	echo "  apt-get install ${missing[*]}" >&2
	exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
