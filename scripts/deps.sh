#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (only those missing):
# the tool chain (with lld, which links the many test programs fast) and libraries; Xvfb for a
# window without a desktop; CUPS (scheduler, clients, the socket backend, the PDF queue's
# filters), poppler's PDF tools and the Liberation fonts (metric-compatible with Courier New)
# for the print tests; Qt's Portuguese translations; and xdg-open, through which the program
# opens its browser and spreadsheet exports; Qt's Firebird driver, through which the country
# table is read from the maker's remote database, and the Firebird server and tools, which the
# tests of that read start on their own; Qt's web engine, the browser of the CNPJ inquiry;
# xclip, which hands the tax-registry lookup's clipboard answer in when trying the register by hand;
# libxlsxwriter for the reports' spreadsheet export, and xlsx2csv and unrtf, with which the tests
# read the spreadsheet and RTF exports back; ImageMagick's import, which takes screenshots of the
# program under Xvfb when its forms are looked at.
set -euo pipefail
packages=(
  cmake g++ ninja-build pkg-config lld
  qt6-base-dev libqt6sql6-sqlite libgl-dev libsqlite3-dev
  libqt6sql6-psql libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick
  cups cups-daemon cups-client cups-filters poppler-utils fonts-liberation
  qt6-translations-l10n
  xdg-utils
  libqt6sql6-ibase firebird3.0-server firebird3.0-utils
  qt6-webengine-dev xclip
  libxlsxwriter-dev xlsx2csv unrtf
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  # Without a running init system (a container, a build machine) the database servers' and CUPS's
  # packages could fail installing while they try to start their services; the tests start their
  # own servers, so service starts are refused for the time of the install.
  policy=/usr/sbin/policy-rc.d
  own_policy=""
  if [ ! -e "$policy" ] && [ ! -d /run/systemd/system ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo_cmd tee "$policy" >/dev/null
    $sudo_cmd chmod 755 "$policy"
    own_policy=1
  fi
  $sudo_cmd apt-get update
  status=0
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}" || status=$?
  [ -n "$own_policy" ] && $sudo_cmd rm -f "$policy"
  exit $status
fi
