#!/usr/bin/python3
"""HTTPS file server of the download tests.

Usage: servidor_download.py PKI_DIR PASTA [--somente-tls13]

Prints "PORTA n" once listening on 127.0.0.1 with the "servidor" certificate of the test PKI.
GET /NAME sends PASTA/NAME with its Content-Length; GET /pausa/MS/NAME waits MS
milliseconds after each 16 KiB block. Unknown names answer 404. --somente-tls13 refuses every TLS version
below 1.3.
"""
import http.server
import os
import ssl
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "engine", "seguranca"))
import servidor_https  # noqa: E402


class Tratador(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    pasta = "."

    def log_message(self, *args):
        pass

    def do_GET(self):
        partes = urllib.parse.unquote(urllib.parse.urlparse(self.path).path).strip("/").split("/")
        pausa = 0
        if len(partes) == 3 and partes[0] == "pausa":
            pausa = int(partes[1]) / 1000
            partes = partes[2:]
        nome = os.path.basename(partes[-1])
        caminho = os.path.join(self.pasta, nome)
        if not nome or not os.path.isfile(caminho):
            self.send_error(404)
            return
        with open(caminho, "rb") as arquivo:
            dados = arquivo.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/zip")
        self.send_header("Content-Length", str(len(dados)))
        self.end_headers()
        try:
            for inicio in range(0, len(dados), 16384):
                self.wfile.write(dados[inicio:inicio + 16384])
                self.wfile.flush()
                if pausa:
                    time.sleep(pausa)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


def main():
    pki, pasta = sys.argv[1], sys.argv[2]
    Tratador.pasta = pasta
    contexto = servidor_https.contexto_servidor(pki, "servidor")
    if "--somente-tls13" in sys.argv[3:]:
        contexto.minimum_version = ssl.TLSVersion.TLSv1_3
    servidor_https.serve(contexto, Tratador)


if __name__ == "__main__":
    main()
