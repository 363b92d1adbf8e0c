#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing.
set -euo pipefail

pacotes=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-translations-l10n
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  libxml2-dev libxml2-utils libssl-dev openssl libcurl4-openssl-dev zlib1g-dev libzip-dev libzint-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils zbar-tools fonts-dejavu-core fonts-droid-fallback
  xmlsec1 python3 python3-lxml python3-xmlsec python3-cryptography python3-aiosmtpd
  libp11-dev opensc softhsm2 libp11-kit-dev
)
if [ "${TARVO_SERVIDOR_FIREBIRD:-0}" = "1" ]; then
  pacotes+=(firebird3.0-server)
fi

faltando=()
for p in "${pacotes[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    faltando+=("$p")
  fi
done

if [ ${#faltando[@]} -gt 0 ]; then
  echo "Instalando pacotes: ${faltando[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${faltando[@]}" >/dev/null
fi
