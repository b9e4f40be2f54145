#!/usr/bin/env bash
# Installs the Debian packages Quilmark needs to build, test and run, where they are missing.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
          libspng-dev libcli11-dev nlohmann-json3-dev fonts-liberation2)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

command=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  apt-get update
  "${command[@]}"
  exit 0
fi
if command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
  # sudo asks for the password where one is needed and someone is there to type it. A user whom
  # sudo refuses (not in the sudoers file) is shown the line below all the same.
  sudo apt-get update && sudo "${command[@]}" && exit 0
fi
echo "Quilmark needs these Debian packages: ${missing[*]}" >&2
echo "Install them as root (or with sudo) with:" >&2
echo "  apt-get update && ${command[*]}" >&2
exit 1
