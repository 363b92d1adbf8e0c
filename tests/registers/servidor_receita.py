"""Stand-in for the Federal Revenue's public CNPJ query, for the tests.

GET  .../captcha/gerarCaptcha.asp  a PNG image and the session cookie.
POST .../valida.asp                the result page of a known CNPJ when the session, the
                                   "flag=1" cookie, the form fields and the captcha text
                                   "ABCD" are right; a refusal page for a wrong text or an
                                   unknown CNPJ; 400 for a malformed request.
Prints the port it listens on (127.0.0.1, chosen by the system) and serves until killed.
"""
import http.server
import struct
import sys
import urllib.parse
import zlib

CAPTCHA = "/pessoajuridica/cnpj/cnpjreva/captcha/gerarCaptcha.asp"
CONSULTA = "/pessoajuridica/cnpj/cnpjreva/valida.asp"
SESSAO = "ASPSESSIONIDTESTE=sessao1"


def png(largura=4, altura=2):
    def bloco(tipo, dados):
        return struct.pack(">I", len(dados)) + tipo + dados + struct.pack(">I", zlib.crc32(tipo + dados))
    linhas = b"".join(b"\x00" + b"\x80\x80\x80" * largura for _ in range(altura))
    return (b"\x89PNG\r\n\x1a\n" + bloco(b"IHDR", struct.pack(">IIBBBBB", largura, altura, 8, 2, 0, 0, 0))
            + bloco(b"IDAT", zlib.compress(linhas)) + bloco(b"IEND", b""))


def campo(rotulo, valor):
    return ('<td><font face="Arial" style="font-size: 6pt">%s</font><br>'
            '<font face="Arial" style="font-size: 8pt"><b>%s</b></font></td>\n' % (rotulo, valor))


EMPRESAS = {
    "12345678000195": [
        ("N&Uacute;MERO DE INSCRI&Ccedil;&Atilde;O", "12.345.678/0001-95"),
        ("NOME EMPRESARIAL", "TRANSPORTES ÁGUIA &amp; FILHOS LTDA"),
        ("T&Iacute;TULO DO ESTABELECIMENTO (NOME DE FANTASIA)", "ÁGUIA LOG"),
        ("LOGRADOURO", "AV PAULISTA"),
        ("N&Uacute;MERO", "1000"),
        ("COMPLEMENTO", "********"),
        ("CEP", "01.310-100"),
        ("BAIRRO/DISTRITO", "BELA VISTA"),
        ("MUNIC&Iacute;PIO", "SAO PAULO"),
        ("UF", "SP"),
        ("ENDERE&Ccedil;O ELETR&Ocirc;NICO", "contato@aguia.com.br"),
        ("TELEFONE", "(11) 3333-4444"),
    ],
}

RECUSA = ("<html><body><script>var x = '<b>NOME EMPRESARIAL</b>';</script>"
          "<table><tr><td><b>%s</b></td></tr></table></body></html>")


class Receita(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def responde(self, codigo, corpo, tipo="text/html; charset=iso-8859-1", cookie=None):
        self.send_response(codigo)
        self.send_header("Content-Type", tipo)
        self.send_header("Content-Length", str(len(corpo)))
        if cookie:
            self.send_header("Set-Cookie", cookie + "; path=/")
        self.end_headers()
        self.wfile.write(corpo)

    def do_GET(self):
        if self.path != CAPTCHA:
            return self.responde(404, b"")
        self.responde(200, png(), "image/png", SESSAO)

    def do_POST(self):
        tamanho = int(self.headers.get("Content-Length", "0"))
        form = urllib.parse.parse_qs(self.rfile.read(tamanho).decode("ascii"))
        cookies = [c.strip() for c in self.headers.get("Cookie", "").split(";")]
        esperado = {"origem": "comprovante", "submit1": "Consultar", "search_type": "cnpj"}
        if (self.path != CONSULTA
                or self.headers.get("Content-Type") != "application/x-www-form-urlencoded"
                or "flag=1" not in cookies or SESSAO not in cookies
                or any(form.get(k) != [v] for k, v in esperado.items())):
            return self.responde(400, b"")
        if form.get("txtTexto_captcha_serpro_gov_br") != ["ABCD"]:
            texto = "Os caracteres da imagem n&atilde;o foram preenchidos corretamente."
            return self.responde(200, (RECUSA % texto).encode("latin-1"))
        empresa = EMPRESAS.get(form.get("cnpj", [""])[0])
        if not empresa:
            return self.responde(200, (RECUSA % "Esta inscrição no CNPJ não existe.").encode("latin-1"))
        pagina = "<html><body><table>\n" + "".join(campo(r, v) for r, v in empresa) + "</table></body></html>"
        self.responde(200, pagina.encode("latin-1"))


if __name__ == "__main__":
    servidor = http.server.HTTPServer(("127.0.0.1", 0), Receita)
    print(servidor.server_address[1], flush=True)
    servidor.serve_forever()
