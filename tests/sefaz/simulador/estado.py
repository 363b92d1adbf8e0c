"""What the simulated authority has registered, kept in an SQLite file so a test can restart it."""
import sqlite3
import threading

AUTORIZADO, CANCELADO, ENCERRADO = "autorizado", "cancelado", "encerrado"

_ESQUEMA = """
CREATE TABLE IF NOT EXISTS documentos (
  chave TEXT PRIMARY KEY, familia TEXT NOT NULL, modelo TEXT NOT NULL, cuf TEXT NOT NULL,
  emitente TEXT NOT NULL, serie INTEGER NOT NULL, numero INTEGER NOT NULL, tpAmb TEXT NOT NULL,
  situacao TEXT NOT NULL, nProt TEXT NOT NULL, dhRecbto TEXT NOT NULL, digVal TEXT NOT NULL,
  protocolo TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS eventos (
  chave TEXT NOT NULL, tpEvento TEXT NOT NULL, nSeq INTEGER NOT NULL, nProt TEXT NOT NULL,
  dhRegEvento TEXT NOT NULL, procEvento TEXT NOT NULL, PRIMARY KEY (chave, tpEvento, nSeq));
CREATE TABLE IF NOT EXISTS veiculos (
  chave TEXT PRIMARY KEY, placa TEXT NOT NULL, tpEmit TEXT NOT NULL, ufFim TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS contadores (nome TEXT PRIMARY KEY, valor INTEGER NOT NULL);
"""


class Estado:
    def __init__(self, arquivo):
        self._con = sqlite3.connect(arquivo, check_same_thread=False, isolation_level=None)
        self._con.row_factory = sqlite3.Row
        self._con.executescript(_ESQUEMA)
        # held by a service across its duplicate check and its registration
        self.trava = threading.RLock()

    def _consulta(self, sql, *parametros):
        with self.trava:
            return self._con.execute(sql, parametros).fetchall()

    def documento(self, chave):
        linhas = self._consulta("SELECT * FROM documentos WHERE chave = ?", chave)
        return linhas[0] if linhas else None

    def mesmo_numero(self, modelo, cuf, emitente, serie, numero, tpAmb):
        linhas = self._consulta(
            "SELECT * FROM documentos WHERE modelo = ? AND cuf = ? AND emitente = ? AND serie = ?"
            " AND numero = ? AND tpAmb = ?", modelo, cuf, emitente, serie, numero, tpAmb)
        return linhas[0] if linhas else None

    def proximo_protocolo(self, prefixo):
        """Next 15-digit protocol: prefixo (5 characters: type, UF code, year) + a 10-digit sequence."""
        with self.trava:
            self._con.execute("INSERT OR IGNORE INTO contadores VALUES ('protocolo', 0)")
            self._con.execute("UPDATE contadores SET valor = valor + 1 WHERE nome = 'protocolo'")
            valor = self._con.execute("SELECT valor FROM contadores WHERE nome = 'protocolo'").fetchone()[0]
        return f"{prefixo}{valor:010d}"

    def autoriza(self, chave, familia, modelo, cuf, emitente, serie, numero, tpAmb, nProt, dhRecbto,
                 digVal, protocolo, veiculo=None):
        """Registers an authorized document; veiculo = (plate, issuer type, unloading UF) of a road manifest."""
        with self.trava:
            self._con.execute("BEGIN")
            try:
                self._con.execute("INSERT INTO documentos VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                                  (chave, familia, modelo, cuf, emitente, serie, numero, tpAmb, AUTORIZADO,
                                   nProt, dhRecbto, digVal, protocolo))
                if veiculo:
                    self._con.execute("INSERT INTO veiculos VALUES (?,?,?,?)", (chave, *veiculo))
                self._con.execute("COMMIT")
            except Exception:
                self._con.execute("ROLLBACK")
                raise

    def manifesto_aberto(self, veiculo, tpAmb):
        """An open manifest of the same plate, issuer type and unloading UF."""
        linhas = self._consulta(
            "SELECT d.* FROM veiculos v JOIN documentos d ON d.chave = v.chave WHERE v.placa = ? AND v.tpEmit = ?"
            " AND v.ufFim = ? AND d.tpAmb = ? AND d.situacao = ?", *veiculo, tpAmb, AUTORIZADO)
        return linhas[0] if linhas else None

    def manifestos_abertos(self, placa, emitente, tpAmb):
        """Open manifests of the plate or of the issuer (with their plate), oldest first."""
        return self._consulta(
            "SELECT d.*, v.placa FROM documentos d LEFT JOIN veiculos v ON v.chave = d.chave"
            " WHERE d.familia = 'mdfe' AND d.tpAmb = ? AND d.situacao = ? AND (v.placa = ? OR d.emitente = ?)"
            " ORDER BY d.dhRecbto", tpAmb, AUTORIZADO, placa, emitente)

    def evento(self, chave, tpEvento, nSeq):
        linhas = self._consulta("SELECT * FROM eventos WHERE chave = ? AND tpEvento = ? AND nSeq = ?",
                                chave, tpEvento, nSeq)
        return linhas[0] if linhas else None

    def eventos(self, chave, tpEvento=None):
        if tpEvento:
            return self._consulta("SELECT * FROM eventos WHERE chave = ? AND tpEvento = ? ORDER BY dhRegEvento, nProt",
                                  chave, tpEvento)
        return self._consulta("SELECT * FROM eventos WHERE chave = ? ORDER BY nProt", chave)

    def registra_evento(self, chave, tpEvento, nSeq, nProt, dhRegEvento, procEvento, situacao=None):
        with self.trava:
            self._con.execute("BEGIN")
            try:
                self._con.execute("INSERT INTO eventos VALUES (?,?,?,?,?,?)",
                                  (chave, tpEvento, nSeq, nProt, dhRegEvento, procEvento))
                if situacao:
                    self._con.execute("UPDATE documentos SET situacao = ? WHERE chave = ?", (situacao, chave))
                self._con.execute("COMMIT")
            except Exception:
                self._con.execute("ROLLBACK")
                raise

    def nao_encerrados(self, emitente, tpAmb):
        """Authorized manifests of the issuer (key field: CNPJ, or CPF left-padded) not closed nor cancelled."""
        return self._consulta(
            "SELECT chave, nProt FROM documentos WHERE familia = 'mdfe' AND emitente = ? AND tpAmb = ?"
            " AND situacao = ? ORDER BY chave", emitente, tpAmb, AUTORIZADO)

    def limpa(self):
        with self.trava:
            self._con.executescript("DELETE FROM documentos; DELETE FROM eventos; DELETE FROM veiculos;"
                                    " DELETE FROM contadores;")

    def fecha(self):
        with self.trava:
            self._con.close()
