#!/usr/bin/env bash
# Firebird server on loopback for the tests that need two workstations.
#   servidor.sh inicia PASTA   starts the server when it is not running and writes PASTA/servidor.ini
#                              (host, a folder the server may write databases in, SYSDBA password)
#   servidor.sh para PASTA     stops it when this script started it
set -euo pipefail
acao="$1"
pasta="$2"
mkdir -p "$pasta"
pid_arquivo=/run/firebird3.0/firebird.pid
senhas=/etc/firebird/3.0/SYSDBA.password

escutando() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

case "$acao" in
inicia)
  if ! command -v /usr/sbin/fbguard >/dev/null || [ ! -r "$senhas" ]; then
    echo "Servidor Firebird não instalado (pacote firebird3.0-server)." >&2
    exit 1
  fi
  if ! escutando; then
    install -d -o firebird -g firebird /run/firebird3.0
    runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile "$pid_arquivo"
    touch "$pasta/iniciado_aqui"
    for _ in $(seq 1 50); do escutando && break; sleep 0.2; done
    escutando || { echo "O servidor Firebird não respondeu na porta 3050." >&2; exit 1; }
  fi
  bancos=$(mktemp -d /tmp/tarvo-firebird.XXXXXX)
  chmod 777 "$bancos"
  # shellcheck disable=SC1090
  . "$senhas"
  umask 077
  printf '[Servidor]\nhost=localhost\nbancos=%s\nsenha=%s\n' "$bancos" "$ISC_PASSWORD" > "$pasta/servidor.ini"
  ;;
para)
  if [ -f "$pasta/servidor.ini" ]; then
    bancos=$(sed -n 's/^bancos=//p' "$pasta/servidor.ini")
    case "$bancos" in /tmp/tarvo-firebird.*) rm -rf "$bancos" ;; esac
  fi
  if [ -f "$pasta/iniciado_aqui" ] && [ -f "$pid_arquivo" ]; then
    kill "$(cat "$pid_arquivo")" 2>/dev/null || true
    pkill -u firebird -x firebird 2>/dev/null || true
    rm -f "$pasta/iniciado_aqui"
  fi
  ;;
esac
