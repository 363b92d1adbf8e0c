#!/usr/bin/python3
"""SMTP server for the tests: receives mail over plain SMTP, STARTTLS or implicit TLS,
optionally with AUTH LOGIN/PLAIN, and writes every message it accepts to a folder.

Usage: servidor_smtp.py --pasta DIR [options]   (see README.md beside this file)

Once listening it prints "PORTA <n>" on standard output; it stops by itself after
--limite seconds.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import ssl
import sys
import time
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def argumentos():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--pasta", required=True, help="folder that receives the messages")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--porta", type=int, default=0, help="0 picks a free port")
    p.add_argument("--seguranca", choices=["nenhuma", "starttls", "implicito"], default="nenhuma")
    p.add_argument("--certificado", help="server certificate (PEM) for starttls/implicito")
    p.add_argument("--chave", help="its private key (PEM)")
    p.add_argument("--usuario", help="with --senha: AUTH is offered and required")
    p.add_argument("--senha")
    p.add_argument("--sem-mecanismo", action="append", default=[], choices=["LOGIN", "PLAIN"],
                   help="AUTH mechanism not offered (repeatable)")
    p.add_argument("--modo", default="aceita",
                   choices=["aceita", "recusa-remetente", "recusa-destinatario", "recusa-temporaria", "mudo"],
                   help="mudo accepts connections and never answers")
    p.add_argument("--atraso", type=float, default=0.0, help="seconds before answering the end of DATA")
    p.add_argument("--limite", type=float, default=120.0, help="seconds until the server stops by itself")
    return p.parse_args()


class Registro:
    """Files of the folder: conexoes.txt (one line per accepted connection, with its time)
    and, per message, NNNN.eml (as received) and NNNN.json (envelope and decoded parts)."""

    def __init__(self, pasta):
        self.pasta = pasta
        self.mensagens = 0
        os.makedirs(pasta, exist_ok=True)

    def conexao(self):
        agora = time.time()
        with open(os.path.join(self.pasta, "conexoes.txt"), "a", encoding="utf-8") as f:
            f.write(f"{agora:.6f}\n")
        return agora

    def grava_atomico(self, nome, dados):
        caminho = os.path.join(self.pasta, nome)
        with open(caminho + ".tmp", "wb") as f:
            f.write(dados)
        os.replace(caminho + ".tmp", caminho)

    def mensagem(self, resumo, bruto):
        self.mensagens += 1
        base = f"{self.mensagens:04d}"
        self.grava_atomico(base + ".eml", bruto)
        self.grava_atomico(base + ".json", json.dumps(resumo, ensure_ascii=False, indent=1).encode("utf-8"))


def enderecos(mensagem, campo):
    cabecalho = mensagem.get(campo)
    if cabecalho is None:
        return []
    return [{"nome": a.display_name, "endereco": a.addr_spec} for a in cabecalho.addresses]


def partes(mensagem):
    """Text and HTML bodies and attachments, decoded by the standard library's parser."""
    texto, html, anexos, estrutura = None, None, [], []
    for parte in mensagem.walk():
        estrutura.append(parte.get_content_type())
        if parte.is_multipart():
            continue
        conteudo = parte.get_payload(decode=True) or b""
        if parte.get_content_disposition() == "attachment":
            anexos.append({"nome": parte.get_filename(), "tipo": parte.get_content_type(),
                           "transferencia": parte.get("Content-Transfer-Encoding", ""),
                           "conteudo": base64.b64encode(conteudo).decode("ascii")})
        elif parte.get_content_type() == "text/plain" and texto is None:
            texto = conteudo.decode(parte.get_content_charset() or "us-ascii")
        elif parte.get_content_type() == "text/html" and html is None:
            html = conteudo.decode(parte.get_content_charset() or "us-ascii")
    return texto, html, anexos, estrutura


class Manipulador:
    def __init__(self, opcoes, registro):
        self.opcoes = opcoes
        self.registro = registro

    async def handle_EHLO(self, server, session, envelope, hostname, respostas):
        session.host_name = hostname
        if self.opcoes.usuario is None:  # no test user: AUTH is not offered at all
            respostas = [r for r in respostas if not r[4:].startswith("AUTH")]
        return respostas

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.opcoes.modo == "recusa-remetente":
            return "550 5.7.1 Remetente recusado"
        if self.opcoes.modo == "recusa-temporaria":
            return "451 4.3.0 Tente mais tarde"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.opcoes.modo == "recusa-destinatario":
            return "550 5.1.1 Destinatario desconhecido"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        bruto = envelope.original_content or envelope.content
        mensagem = email.message_from_bytes(bruto, policy=email.policy.default)
        texto, html, anexos, estrutura = partes(mensagem)
        autenticacao = session.auth_data if session.authenticated else None
        data = getattr(mensagem.get("Date"), "datetime", None)
        resumo = {
            "remetente_envelope": envelope.mail_from,
            "destinatarios_envelope": envelope.rcpt_tos,
            "de": enderecos(mensagem, "From"),
            "para": enderecos(mensagem, "To"),
            "cc": enderecos(mensagem, "Cc"),
            "responder_para": enderecos(mensagem, "Reply-To"),
            "assunto": str(mensagem.get("Subject", "")),
            "data": data.isoformat() if data else None,
            "id_mensagem": str(mensagem.get("Message-ID", "")),
            "defeitos": [type(d).__name__ for p in mensagem.walk() for d in p.defects],
            "estrutura": estrutura,
            "texto": texto,
            "html": html,
            "anexos": anexos,
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "usuario": autenticacao["usuario"] if autenticacao else None,
            "mecanismo": autenticacao["mecanismo"] if autenticacao else None,
            "aberta_em": getattr(server, "aberta_em", None),
            "recebida_em": time.time(),
        }
        self.registro.mensagem(resumo, bruto)
        if self.opcoes.atraso:
            await asyncio.sleep(self.opcoes.atraso)
        return "250 Mensagem aceita"


class SMTPRegistrado(SMTP):
    """Knows when its connection was accepted."""

    def __init__(self, aberta_em, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.aberta_em = aberta_em


class Mudo(asyncio.Protocol):
    """Takes the connection and never says a word."""

    def __init__(self, abertas):
        self.abertas = abertas

    def connection_made(self, transport):
        self.abertas.append(transport)


def contexto_tls(opcoes):
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(opcoes.certificado, opcoes.chave)
    return contexto


def autenticador(opcoes):
    def autentica(server, session, envelope, mecanismo, dados):
        if not isinstance(dados, LoginPassword):
            return AuthResult(success=False, handled=False)
        aceito = dados.login == opcoes.usuario.encode() and dados.password == opcoes.senha.encode()
        if not aceito:
            return AuthResult(success=False, handled=False)
        return AuthResult(success=True, auth_data={"usuario": dados.login.decode(), "mecanismo": mecanismo})
    return autentica


def fabrica(opcoes, registro, abertas):
    """Protocol of each accepted connection; it is made before any TLS handshake, so
    connections that fail the handshake are counted too."""
    if opcoes.modo == "mudo":
        def mudo():
            registro.conexao()
            return Mudo(abertas)
        return mudo
    tls = contexto_tls(opcoes) if opcoes.seguranca == "starttls" else None
    com_autenticacao = opcoes.usuario is not None

    def smtp():
        return SMTPRegistrado(
            registro.conexao(), Manipulador(opcoes, registro), hostname="localhost",
            tls_context=tls, require_starttls=tls is not None,
            auth_required=com_autenticacao, auth_require_tls=False,
            authenticator=autenticador(opcoes) if com_autenticacao else None,
            auth_exclude_mechanism=opcoes.sem_mecanismo)
    return smtp


async def principal(opcoes):
    registro = Registro(opcoes.pasta)
    abertas = []
    implicito = contexto_tls(opcoes) if opcoes.seguranca == "implicito" and opcoes.modo != "mudo" else None
    servidor = await asyncio.get_running_loop().create_server(
        fabrica(opcoes, registro, abertas), opcoes.host, opcoes.porta, ssl=implicito)
    print(f"PORTA {servidor.sockets[0].getsockname()[1]}", flush=True)
    await asyncio.sleep(opcoes.limite)
    servidor.close()
    for transporte in abertas:
        transporte.close()


if __name__ == "__main__":
    # AUTH without TLS is allowed on purpose (plain mode); keep the warnings out of the output.
    warnings.filterwarnings("ignore", message="Requiring AUTH while not requiring TLS")
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    opcoes = argumentos()
    if opcoes.seguranca != "nenhuma" and not (opcoes.certificado and opcoes.chave):
        sys.exit("--certificado e --chave são obrigatórios com TLS")
    if (opcoes.usuario is None) != (opcoes.senha is None):
        sys.exit("--usuario e --senha andam juntos")
    asyncio.run(principal(opcoes))
