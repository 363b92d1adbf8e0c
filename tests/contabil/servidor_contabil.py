#!/usr/bin/python3
"""Accounting server for the tests: the wire format of docs/integracao-contabil.md over HTTPS.

Prints "PORTA <n>" once it accepts connections and stops by itself after --limite seconds.
After every request it writes estado.json in --pasta (atomically): tokens_emitidos,
documentos (by key: id, status, modelo, serie, cnpj, numero, emissao, xml, envios), cartas
(in order of arrival) and pedidos (method, path, HTTP status answered).

Options: --pasta DIR, --certificado PEM --chave KEY, --usuario U --senha S, --validade SEG
(token lifetime), --recusa CHAVE (documents of that key get 422, repeatable), --sem-id (documents
are answered 200 without an id), --limite SEG.
"""
import argparse
import base64
import datetime
import http.server
import json
import os
import re
import secrets
import ssl
import sys
import threading
import urllib.parse

CHAVE = re.compile(r"^[0-9]{44}$")


def argumentos():
    p = argparse.ArgumentParser()
    p.add_argument("--pasta", required=True)
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--certificado", required=True)
    p.add_argument("--chave", required=True)
    p.add_argument("--usuario", default="contador")
    p.add_argument("--senha", default="segredo")
    p.add_argument("--validade", type=int, default=3600)
    p.add_argument("--recusa", action="append", default=[])
    p.add_argument("--sem-id", action="store_true")
    p.add_argument("--limite", type=int, default=120)
    return p.parse_args()


class Estado:
    def __init__(self, opcoes):
        self.opcoes = opcoes
        self.trava = threading.Lock()
        self.tokens = {}
        self.tokens_emitidos = 0
        self.documentos = {}
        self.cartas = []
        self.pedidos = []
        self.proximo_id = 1000

    def novo_id(self):
        self.proximo_id += 1
        return self.proximo_id

    def grava(self):
        destino = os.path.join(self.opcoes.pasta, "estado.json")
        with open(destino + ".tmp", "w", encoding="utf-8") as f:
            json.dump({"tokens_emitidos": self.tokens_emitidos, "documentos": self.documentos,
                       "cartas": self.cartas, "pedidos": self.pedidos}, f, ensure_ascii=False)
        os.replace(destino + ".tmp", destino)


class Tratador(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def responde(self, codigo, corpo):
        dados = json.dumps(corpo, ensure_ascii=False).encode("utf-8")
        self.send_response(codigo)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(dados)))
        self.end_headers()
        self.wfile.write(dados)
        estado = self.server.estado
        estado.pedidos.append({"metodo": self.command, "caminho": self.path, "http": codigo})
        estado.grava()

    def corpo(self):
        tamanho = int(self.headers.get("Content-Length", "0"))
        try:
            return json.loads(self.rfile.read(tamanho).decode("utf-8"))
        except ValueError:
            return None

    def token_valido(self):
        autorizacao = self.headers.get("Authorization", "")
        if not autorizacao.startswith("Bearer "):
            return False
        validade = self.server.estado.tokens.get(autorizacao[len("Bearer "):])
        return validade is not None and validade > datetime.datetime.now(datetime.timezone.utc)

    def do_POST(self):
        with self.server.estado.trava:
            corpo = self.corpo()
            if not isinstance(corpo, dict):
                return self.responde(400, {"erro": "corpo JSON inválido"})
            caminho = urllib.parse.urlparse(self.path).path
            if caminho == "/api/token":
                return self.token(corpo)
            if not self.token_valido():
                return self.responde(401, {"erro": "token expirado"})
            if caminho == "/api/documentos":
                return self.documento(corpo)
            if caminho == "/api/cartas-correcao":
                return self.carta(corpo)
            return self.responde(404, {"erro": "recurso desconhecido"})

    def do_GET(self):
        with self.server.estado.trava:
            url = urllib.parse.urlparse(self.path)
            if not self.token_valido():
                return self.responde(401, {"erro": "token expirado"})
            documentos = self.server.estado.documentos
            if url.path == "/api/documentos":
                chave = urllib.parse.parse_qs(url.query).get("chave", [""])[0]
                if chave in documentos:
                    return self.responde(200, {"id": documentos[chave]["id"]})
                return self.responde(404, {"erro": "chave não encontrada"})
            m = re.fullmatch(r"/api/documentos/([0-9]+)", url.path)
            if m:
                for chave, d in documentos.items():
                    if d["id"] == int(m.group(1)):
                        return self.responde(200, {"mensagem": "Documento %s integrado, status %d" % (chave, d["status"])})
                return self.responde(404, {"erro": "id não encontrado"})
            return self.responde(404, {"erro": "recurso desconhecido"})

    def token(self, corpo):
        estado = self.server.estado
        if corpo.get("usuario") != estado.opcoes.usuario or corpo.get("senha") != estado.opcoes.senha:
            return self.responde(401, {"erro": "usuário ou senha inválidos"})
        valor = secrets.token_hex(16)
        validade = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(seconds=estado.opcoes.validade)
        estado.tokens[valor] = validade
        estado.tokens_emitidos += 1
        return self.responde(200, {"token": valor, "validade": validade.strftime("%Y-%m-%dT%H:%M:%SZ")})

    def xml(self, corpo):
        try:
            return base64.b64decode(corpo.get("xml", ""), validate=True).decode("utf-8")
        except ValueError:
            return None

    def documento(self, corpo):
        estado = self.server.estado
        chave = corpo.get("chave", "")
        xml = self.xml(corpo)
        if not CHAVE.match(chave) or not xml or chave not in xml:
            return self.responde(400, {"erro": "documento incompleto: chave ou XML ausente"})
        if chave in estado.opcoes.recusa:
            return self.responde(422, {"erro": "CNPJ %s não cadastrado no escritório contábil" % corpo.get("cnpj")})
        if estado.opcoes.sem_id:
            return self.responde(200, {"mensagem": "recebido"})
        anterior = estado.documentos.get(chave)
        documento = {"id": anterior["id"] if anterior else estado.novo_id(), "envios": (anterior or {}).get("envios", 0) + 1}
        for campo in ("status", "modelo", "serie", "cnpj", "numero", "emissao"):
            documento[campo] = corpo.get(campo)
        documento["xml"] = xml
        estado.documentos[chave] = documento
        return self.responde(200, {"id": documento["id"]})

    def carta(self, corpo):
        estado = self.server.estado
        xml = self.xml(corpo)
        if not CHAVE.match(corpo.get("chave", "")) or not xml:
            return self.responde(400, {"erro": "carta incompleta"})
        carta = {k: corpo.get(k) for k in ("empresa", "serie", "chave", "cnpj", "numero", "data_evento", "sequencia",
                                           "correcao")}
        carta["id"] = estado.novo_id()
        estado.cartas.append(carta)
        return self.responde(200, {"id": carta["id"]})


def main():
    opcoes = argumentos()
    os.makedirs(opcoes.pasta, exist_ok=True)
    servidor = http.server.ThreadingHTTPServer((opcoes.host, 0), Tratador)
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(opcoes.certificado, opcoes.chave)
    servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)
    servidor.estado = Estado(opcoes)
    servidor.estado.grava()
    threading.Timer(opcoes.limite, servidor.shutdown).start()
    print("PORTA %d" % servidor.server_address[1], flush=True)
    servidor.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
