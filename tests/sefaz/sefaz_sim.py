#!/usr/bin/python3
"""Tax-authority simulator (CT-e 4.00, MDF-e 3.00) for tests, demonstrations and training.

  sefaz_sim.py servir  --pasta DIR [--porta N] [--porta-controle N] [--pki DIR] [--refdata DIR] [--novo]
  sefaz_sim.py iniciar --pasta DIR ...   (starts "servir" in the background and waits until it is ready)
  sefaz_sim.py parar   --pasta DIR

DIR receives servicos.ini (the service table pointing at the simulator), ambiente.txt
(PORTA, URL, CONTROLE, SERVICOS, ESTADO, PID), estado.sqlite3 and, when started in the
background, simulador.log. The PKI folder holds servidor.pem, servidor.key and ca.pem.
"""
import argparse
import json
import os
import signal
import subprocess
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from simulador import tabela_servicos  # noqa: E402
from simulador.contexto import Contexto  # noqa: E402
from simulador.controle import Controle  # noqa: E402
from simulador.servidor import Simulador  # noqa: E402

AMBIENTE = "ambiente.txt"
ESTADO = "estado.sqlite3"
ESPERA_INICIO = 60


def _argumentos():
    leitor = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    leitor.add_argument("acao", choices=("servir", "iniciar", "parar"))
    leitor.add_argument("--pasta", required=True, help="state folder")
    leitor.add_argument("--porta", type=int, default=0, help="HTTPS port (0 = a free one)")
    leitor.add_argument("--porta-controle", type=int, default=0, help="control port (0 = a free one)")
    leitor.add_argument("--pki", default=os.environ.get("TARVO_TEST_PKI"), help="folder of servidor.pem/.key, ca.pem")
    leitor.add_argument("--refdata", default=os.environ.get("TARVO_REFDATA"), help="reference-data folder")
    leitor.add_argument("--vigiar-pid", type=int, help="stop when this process is gone")
    leitor.add_argument("--ocioso", type=float, help="stop after this many seconds without requests")
    leitor.add_argument("--vida", type=float, help="stop after this many seconds in total")
    leitor.add_argument("--novo", action="store_true", help="start with an empty state")
    argumentos = leitor.parse_args()
    if argumentos.acao != "parar" and not (argumentos.pki and argumentos.refdata):
        leitor.error("--pki e --refdata (ou TARVO_TEST_PKI e TARVO_REFDATA) são obrigatórios")
    return argumentos


def le_ambiente(pasta):
    with open(os.path.join(pasta, AMBIENTE), encoding="utf-8") as f:
        return dict(linha.rstrip("\n").split("=", 1) for linha in f if "=" in linha)


def _grava(caminho, texto):
    temporario = caminho + ".tmp"
    with open(temporario, "w", encoding="utf-8") as f:
        f.write(texto)
    os.replace(temporario, caminho)


def servir(a):
    os.makedirs(a.pasta, exist_ok=True)
    if a.novo and os.path.exists(os.path.join(a.pasta, ESTADO)):
        os.remove(os.path.join(a.pasta, ESTADO))
    pasta_servicos = os.path.join(a.refdata, "data", "servicos")
    ctx = Contexto.cria(a.refdata, os.path.join(a.pasta, ESTADO), os.path.join(a.pki, "ca.pem"))
    simulador = Simulador(ctx, Controle(lambda cstat: any(ctx.codigos.existe(f, cstat) for f in ("cte", "mdfe"))),
                          tabela_servicos.autorizadores(pasta_servicos, ctx.ufs),
                          os.path.join(a.pki, "servidor.pem"), os.path.join(a.pki, "servidor.key"),
                          os.path.join(a.pki, "ca.pem"), a.porta, a.porta_controle)
    url = f"https://127.0.0.1:{simulador.porta}"
    servicos = os.path.join(os.path.abspath(a.pasta), "servicos.ini")
    _grava(servicos, tabela_servicos.reescrita(pasta_servicos, url))
    _grava(os.path.join(a.pasta, AMBIENTE),
           f"PORTA={simulador.porta}\nURL={url}\nCONTROLE=http://127.0.0.1:{simulador.porta_controle}\n"
           f"SERVICOS={servicos}\nESTADO={os.path.join(os.path.abspath(a.pasta), ESTADO)}\n"
           f"PID={os.getpid()}\n")
    print(f"Simulador em {url}; tabela de serviços em {servicos}", flush=True)
    for sinal in (signal.SIGINT, signal.SIGTERM):
        signal.signal(sinal, lambda *_: simulador.para())
    try:
        simulador.executa(a.vigiar_pid, a.ocioso, a.vida)
    finally:
        if os.path.exists(os.path.join(a.pasta, AMBIENTE)) and le_ambiente(a.pasta).get("PID") == str(os.getpid()):
            os.remove(os.path.join(a.pasta, AMBIENTE))


def iniciar(a):
    os.makedirs(a.pasta, exist_ok=True)
    ambiente = os.path.join(a.pasta, AMBIENTE)
    if os.path.exists(ambiente):
        os.remove(ambiente)
    comando = [sys.executable, "-B", os.path.abspath(__file__), "servir", "--pasta", a.pasta, "--porta", str(a.porta),
               "--porta-controle", str(a.porta_controle), "--pki", a.pki, "--refdata", a.refdata,
               "--vigiar-pid", str(a.vigiar_pid or os.getppid())]
    for opcao, valor in (("--ocioso", a.ocioso), ("--vida", a.vida)):
        if valor:
            comando += [opcao, str(valor)]
    if a.novo:
        comando.append("--novo")
    with open(os.path.join(a.pasta, "simulador.log"), "ab") as log:
        processo = subprocess.Popen(comando, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    start_new_session=True)
    limite = time.monotonic() + ESPERA_INICIO
    while not os.path.exists(ambiente):
        if processo.poll() is not None or time.monotonic() > limite:
            sys.exit(f"O simulador não iniciou; veja {os.path.join(a.pasta, 'simulador.log')}")
        time.sleep(0.1)
    print(open(ambiente, encoding="utf-8").read(), end="")


def parar(a):
    try:
        ambiente = le_ambiente(a.pasta)
    except FileNotFoundError:
        print("Nenhum simulador registrado nesta pasta")
        return
    pedido = urllib.request.Request(ambiente["CONTROLE"] + "/parar", data=b"", method="POST")
    try:
        urllib.request.urlopen(pedido, timeout=10).read()
    except OSError:
        print("O simulador já estava parado")
    pid = int(ambiente["PID"])
    limite = time.monotonic() + 15
    while time.monotonic() < limite:
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            break
        time.sleep(0.1)
    print(json.dumps({"parado": pid}))


if __name__ == "__main__":
    argumentos = _argumentos()
    {"servir": servir, "iniciar": iniciar, "parar": parar}[argumentos.acao](argumentos)
