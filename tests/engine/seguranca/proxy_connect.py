#!/usr/bin/python3
"""HTTP proxy of the transport tests: tunnels CONNECT requests that carry the expected
Basic credentials and answers 407 to the others.

Usage: proxy_connect.py USER PASSWORD     Prints "PORTA n" once listening on 127.0.0.1.
"""
import base64
import select
import socket
import socketserver
import sys


class Tunel(socketserver.StreamRequestHandler):
    def handle(self):
        linha = self.rfile.readline().decode("latin-1")
        cabecalhos = {}
        while True:
            cabecalho = self.rfile.readline().decode("latin-1").strip()
            if not cabecalho:
                break
            nome, _, valor = cabecalho.partition(":")
            cabecalhos[nome.strip().lower()] = valor.strip()
        metodo, destino, _ = linha.split(" ", 2)
        if metodo != "CONNECT" or cabecalhos.get("proxy-authorization") != self.server.credencial:
            self.wfile.write(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                             b"Proxy-Authenticate: Basic realm=\"teste\"\r\nContent-Length: 0\r\n\r\n")
            return
        host, porta = destino.rsplit(":", 1)
        with socket.create_connection((host, int(porta))) as remoto:
            self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
            self.wfile.flush()
            pontas = [self.connection, remoto]
            while True:
                prontos, _, _ = select.select(pontas, [], [], 30)
                if not prontos:
                    return
                for origem in prontos:
                    dados = origem.recv(65536)
                    if not dados:
                        return
                    (remoto if origem is self.connection else self.connection).sendall(dados)


def main():
    servidor = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Tunel)
    servidor.daemon_threads = True
    servidor.credencial = "Basic " + base64.b64encode(("%s:%s" % (sys.argv[1], sys.argv[2])).encode()).decode()
    print("PORTA %d" % servidor.server_address[1], flush=True)
    servidor.serve_forever()


if __name__ == "__main__":
    main()
