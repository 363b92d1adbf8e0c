"""HTTPS server of the SOAP services (client certificate required) and the plain-HTTP control endpoint."""
import json
import os
import re
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from cryptography import x509
from . import soap
from .consulta import Consulta
from .evento import Evento
from .familias import SERVICOS
from .naoenc import NaoEncerrados
from .recepcao import Recepcao
from .status import Status
from .tabela_servicos import uf_do_autorizador
from .tratador import Pedido

TRATADORES = {"status": Status, "recepcao": Recepcao, "consulta": Consulta, "evento": Evento,
              "naoenc": NaoEncerrados}
CAMINHO = re.compile(r"^/(?P<familia>cte|mdfe)/(?P<autorizador>[A-Z-]+)_(?P<amb>[PH])/(?P<servico>\w+)$")
TIPO_SOAP12 = "application/soap+xml"
# OpenSSL's X509_V_FLAG_NO_CHECK_TIME: an expired client certificate still completes the
# handshake so that the service can answer "Certificado Transmissor Data Validade".
SEM_VERIFICAR_DATA = 0x200000
LIMITE_CORPO = 8 * 1024 * 1024
TEMPO_CONEXAO = 30


def registra(texto):
    print(time.strftime("%H:%M:%S"), texto, file=sys.stderr, flush=True)


def envia_de_uma_vez(tratador, corpo):
    """Headers and body in one write, so the reply leaves in as few segments as it can."""
    tratador._headers_buffer.append(b"\r\n" + corpo)
    tratador.flush_headers()


class ServidorTLS(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, endereco, simulador, contexto_tls):
        super().__init__(endereco, ServicoSoap)
        self.simulador = simulador
        self.contexto_tls = contexto_tls

    def finish_request(self, request, client_address):
        # the handshake runs in the connection's own thread, not in the accepting one
        request.settimeout(TEMPO_CONEXAO)
        try:
            conexao = self.contexto_tls.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as erro:
            registra(f"TLS recusado de {client_address[0]}: {erro}")
            return
        try:
            super().finish_request(conexao, client_address)
        finally:
            conexao.close()

    def handle_error(self, request, client_address):
        registra(f"conexão de {client_address[0]} encerrada com erro: {sys.exc_info()[1]!r}")


class ServicoSoap(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "SimuladorSEFAZ/1.0"
    # TCP_NODELAY: the reply's last segment must not wait for the client's delayed acknowledgement
    disable_nagle_algorithm = True

    def log_message(self, formato, *args):
        registra(formato % args)

    def _envia(self, status, corpo, tipo=TIPO_SOAP12 + "; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", tipo)
        self.send_header("Content-Length", str(len(corpo)))
        envia_de_uma_vez(self, corpo)

    def _falha(self, texto, codigo="Sender", status=500):
        self._envia(status, soap.falha(codigo, texto))

    def _servico(self):
        achado = CAMINHO.match(self.path)
        if not achado:
            return None, None
        servico = SERVICOS.get((achado["familia"], achado["servico"]))
        chave = (achado["familia"], achado["autorizador"], achado["amb"])
        if servico is None or chave not in self.server.simulador.autorizadores:
            return None, None
        return servico, achado

    def _acao_confere(self, servico):
        tipo = self.headers.get("Content-Type", "")
        acao = re.search(r'action\s*=\s*"?([^";]+)"?', tipo)
        acao = acao.group(1) if acao else (self.headers.get("SOAPAction") or "").strip('"')
        return not acao or acao == f"{servico.namespace}/{servico.operacao}"

    def do_GET(self):
        self._falha("Use POST com um envelope SOAP 1.2", status=405)

    def do_POST(self):
        simulador = self.server.simulador
        simulador.marca_atividade()
        corpo = self._corpo()
        if corpo is None:
            return
        servico, achado = self._servico()
        if servico is None:
            return self._falha(f"Serviço não encontrado: {self.path}", status=404)
        forcado = simulador.controle.proximo(servico.nome)
        if forcado and self._falha_de_transporte(forcado):
            return
        pedido = self._pedido(servico, achado, corpo)
        if pedido is None:
            return
        tratador = TRATADORES[servico.tipo](simulador.ctx, pedido)
        if forcado and forcado.cStat and not simulador.ctx.codigos.existe(servico.familia.nome, forcado.cStat):
            return self._falha(f"cStat {forcado.cStat} não existe para {servico.familia.sigla}", "Receiver")
        try:
            retorno = tratador.forcado(forcado.cStat) if forcado and forcado.cStat else tratador.executa()
        except Exception as erro:
            registra(f"erro interno em {servico.nome}: {erro!r}")
            return self._falha(f"Erro interno do simulador: {erro}", "Receiver")
        erro = simulador.ctx.esquemas.erro_resposta(servico.familia.nome, servico.familia.versao, retorno)
        if erro:
            registra(f"resposta de {servico.nome} fora do schema: {erro}")
            return self._falha(f"Resposta do simulador fora do schema: {erro}", "Receiver")
        self._envia(200, soap.resposta(servico, retorno))

    def _corpo(self):
        """The request body, or None after answering a missing or excessive length."""
        comprimento = self.headers.get("Content-Length", "")
        tamanho = int(comprimento) if comprimento.isdigit() else 0
        if 0 < tamanho <= LIMITE_CORPO:
            return self.rfile.read(tamanho)
        self.close_connection = True
        if tamanho <= 0:
            self._falha("Content-Length ausente", status=411)
        else:
            self._falha("Mensagem grande demais", status=413)
        return None

    def _falha_de_transporte(self, forcado):
        """Applies the delay and the transport failures a test forced; True when the request is done."""
        if forcado.atraso:
            time.sleep(forcado.atraso)
        if forcado.queda:
            self.close_connection = True
            self.connection.close()
        elif forcado.http500:
            self._falha("Erro interno forçado pelo teste", "Receiver")
        elif forcado.malformada:
            self._envia(200, b'<?xml version="1.0" encoding="utf-8"?><soap:Envelope><soap:Body><ret')
        else:
            return False
        return True

    def _pedido(self, servico, achado, corpo):
        """The request as the services see it, or None after answering a fault of the SOAP level."""
        if not self.headers.get("Content-Type", "").lower().startswith(TIPO_SOAP12):
            self._falha("Content-Type deve ser application/soap+xml (SOAP 1.2)", status=415)
            return None
        if not self._acao_confere(servico):
            self._falha("Ação SOAP não corresponde à operação do serviço")
            return None
        try:
            cabecalho, dados = soap.le_envelope(corpo)
            if dados.tag != f"{{{servico.namespace}}}{servico.elemento_dados}":
                raise soap.FalhaSoap(f"Elemento {servico.elemento_dados} do namespace {servico.namespace} esperado")
        except soap.FalhaSoap as falha:
            self._falha(str(falha), falha.codigo, falha.status_http)
            return None
        simulador = self.server.simulador
        chave = (achado["familia"], achado["autorizador"], achado["amb"])
        return Pedido(servico, achado["autorizador"], "1" if achado["amb"] == "P" else "2",
                      frozenset(simulador.autorizadores[chave]),
                      uf_do_autorizador(achado["autorizador"], simulador.ctx.ufs), cabecalho, dados,
                      x509.load_der_x509_certificate(self.connection.getpeercert(binary_form=True)))


class ControleHttp(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, formato, *args):
        registra("controle: " + formato % args)

    def _json(self, status, objeto):
        corpo = json.dumps(objeto, ensure_ascii=False).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(corpo)))
        envia_de_uma_vez(self, corpo)

    def do_GET(self):
        if self.path == "/estado":
            return self._json(200, self.server.simulador.controle.situacao())
        return self._json(404, {"erro": "caminho desconhecido"})

    def do_POST(self):
        simulador = self.server.simulador
        corpo = self.rfile.read(int(self.headers.get("Content-Length") or 0))
        if self.path == "/forcar":
            try:
                pendentes = simulador.controle.adiciona(json.loads(corpo or b"null"))
            except ValueError as erro:
                return self._json(400, {"erro": str(erro)})
            return self._json(200, {"pendentes": pendentes})
        if self.path == "/limpar":
            simulador.controle.limpa()
            simulador.ctx.estado.limpa()
            return self._json(200, {})
        if self.path == "/parar":
            self._json(200, {})
            threading.Thread(target=simulador.para, daemon=True).start()
            return None
        return self._json(404, {"erro": "caminho desconhecido"})


class Simulador:
    def __init__(self, ctx, controle, autorizadores, certificado, chave, arquivo_ca, porta=0, porta_controle=0):
        self.ctx = ctx
        self.controle = controle
        self.autorizadores = autorizadores
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.minimum_version = ssl.TLSVersion.TLSv1_2
        tls.load_cert_chain(certificado, chave)
        tls.load_verify_locations(arquivo_ca)
        tls.verify_mode = ssl.CERT_REQUIRED
        tls.verify_flags |= SEM_VERIFICAR_DATA
        self.https = ServidorTLS(("127.0.0.1", porta), self, tls)
        self.http_controle = ThreadingHTTPServer(("127.0.0.1", porta_controle), ControleHttp)
        self.http_controle.daemon_threads = True
        self.http_controle.simulador = self
        self._ultima_atividade = time.monotonic()
        self._parado = threading.Event()

    @property
    def porta(self):
        return self.https.server_address[1]

    @property
    def porta_controle(self):
        return self.http_controle.server_address[1]

    def marca_atividade(self):
        self._ultima_atividade = time.monotonic()

    def executa(self, pid_vigiado=None, ocioso=None, vida=None):
        """Serves until stopped, until pid_vigiado is gone, or after the idle or total limit (seconds)."""
        for servidor in (self.https, self.http_controle):
            threading.Thread(target=servidor.serve_forever, daemon=True).start()
        inicio = time.monotonic()
        while not self._parado.wait(1):
            agora = time.monotonic()
            if pid_vigiado and not _vivo(pid_vigiado):
                registra(f"processo {pid_vigiado} terminou; parando")
                break
            if (ocioso and agora - self._ultima_atividade > ocioso) or (vida and agora - inicio > vida):
                registra("tempo limite atingido; parando")
                break
        self._encerra()

    def para(self):
        self._parado.set()

    def _encerra(self):
        for servidor in (self.https, self.http_controle):
            servidor.shutdown()
            servidor.server_close()
        self.ctx.estado.fecha()


def _vivo(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
