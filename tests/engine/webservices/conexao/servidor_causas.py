#!/usr/bin/python3
"""HTTPS peer of the connection tests: the transport tests' peer with a chosen client CA.

Usage: servidor_causas.py PKI_DIR SERVER_NAME CLIENT_CA_NAME

Serves the paths of tests/engine/seguranca/servidor_https.py (/ok, /falha, /lento, /maximo) with
the certificate SERVER_NAME, accepting only client certificates issued by CLIENT_CA_NAME, and
adds /conexoes: how many TLS connections were accepted so far.
"""
import os
import ssl
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "seguranca"))
import servidor_https  # noqa: E402

trava = threading.Lock()
conexoes = 0


class Tratador(servidor_https.Tratador):
    def setup(self):
        global conexoes
        with trava:
            conexoes += 1
        super().setup()

    def trata(self):
        if self.path == "/conexoes":
            with trava:
                return self.responde(200, str(conexoes), "text/plain")
        return super().trata()

    do_GET = trata
    do_POST = trata


def main():
    pki, nome, ca_clientes = sys.argv[1:4]
    contexto = servidor_https.contexto_servidor(pki, nome)
    contexto.load_verify_locations(os.path.join(pki, ca_clientes + ".pem"))
    contexto.verify_mode = ssl.CERT_REQUIRED
    servidor_https.serve(contexto, Tratador)


if __name__ == "__main__":
    main()
