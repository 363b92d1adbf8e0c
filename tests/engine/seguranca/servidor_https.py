#!/usr/bin/python3
"""HTTPS peer of the transport tests: demands a client certificate of the test CA.

Usage: servidor_https.py PKI_DIR SERVER_NAME   (SERVER_NAME: servidor or servidor_falso)

Prints "PORTA n" once listening on 127.0.0.1. Paths:
  /ok       200 with "cliente=<client CN>|tls=<version>|acao=<SOAPAction>|tipo=<Content-Type>|corpo=<body>"
  /falha    500 with a SOAP 1.2 fault
  /lento    answers after ?ms= milliseconds (default 3000)
  /maximo   the largest number of requests seen in progress at the same time
"""
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

FALHA = ('<soap12:Envelope xmlns:soap12="http://www.w3.org/2003/05/soap-envelope"><soap12:Body><soap12:Fault>'
         '<soap12:Code><soap12:Value>soap12:Receiver</soap12:Value></soap12:Code>'
         '<soap12:Reason><soap12:Text xml:lang="pt-BR">Servico indisponivel no momento</soap12:Text></soap12:Reason>'
         '</soap12:Fault></soap12:Body></soap12:Envelope>')

trava = threading.Lock()
em_andamento = 0
maximo = 0


class Tratador(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def responde(self, codigo, texto, tipo="application/soap+xml; charset=utf-8"):
        dados = texto.encode("utf-8")
        self.send_response(codigo)
        self.send_header("Content-Type", tipo)
        self.send_header("Content-Length", str(len(dados)))
        self.end_headers()
        self.wfile.write(dados)

    def trata(self):
        global em_andamento, maximo
        url = urllib.parse.urlparse(self.path)
        tamanho = int(self.headers.get("Content-Length") or 0)
        corpo = self.rfile.read(tamanho).decode("utf-8") if tamanho else ""
        if url.path == "/maximo":
            return self.responde(200, str(maximo), "text/plain")
        with trava:
            em_andamento += 1
            maximo = max(maximo, em_andamento)
        try:
            if url.path == "/lento":
                espera = int(urllib.parse.parse_qs(url.query).get("ms", ["3000"])[0])
                time.sleep(espera / 1000)
                return self.responde(200, "<lento/>")
            if url.path == "/falha":
                return self.responde(500, FALHA)
            cliente = dict(x[0] for x in self.connection.getpeercert()["subject"]).get("commonName", "")
            self.responde(200, "cliente=%s|tls=%s|acao=%s|tipo=%s|metodo=%s|corpo=%s" % (
                cliente, self.connection.version(), self.headers.get("SOAPAction", ""),
                self.headers.get("Content-Type", ""), self.command, corpo))
        finally:
            with trava:
                em_andamento -= 1

    do_GET = trata
    do_POST = trata


def contexto_servidor(pki, nome):
    """TLS context of a server with the certificate NAME of the test PKI."""
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(os.path.join(pki, nome + ".pem"), os.path.join(pki, nome + ".key"))
    return contexto


def serve(contexto, tratador):
    """Serves on a free port of 127.0.0.1, announced as "PORTA n"."""
    servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), tratador)
    servidor.daemon_threads = True
    servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)
    print("PORTA %d" % servidor.server_address[1], flush=True)
    servidor.serve_forever()


def main():
    pki, nome = sys.argv[1], sys.argv[2]
    contexto = contexto_servidor(pki, nome)
    contexto.load_verify_locations(os.path.join(pki, "ca.pem"))
    contexto.verify_mode = ssl.CERT_REQUIRED
    serve(contexto, Tratador)


if __name__ == "__main__":
    main()
