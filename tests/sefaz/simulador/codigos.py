"""Status codes and their texts, read from the official tables (cstat_cte.csv, cstat_mdfe.csv)."""
import csv
import os
import re

# The reply schemas accept only characters up to U+00FF in xMotivo; a few texts of the
# tables carry typographic quotes and dashes.
_TIPOGRAFICOS = str.maketrans({"\u201c": '"', "\u201d": '"', "\u2018": "'", "\u2019": "'",
                               "\u2013": "-", "\u2014": "-"})
_LIMITE_MOTIVO = 255


class Codigos:
    def __init__(self, pasta_dados):
        self._textos = {}
        for familia, arquivo in (("cte", "cstat_cte.csv"), ("mdfe", "cstat_mdfe.csv")):
            with open(os.path.join(pasta_dados, arquivo), encoding="utf-8", newline="") as f:
                self._textos[familia] = {int(linha["cstat"]): linha["texto"] for linha in csv.DictReader(f)}

    def existe(self, familia, cstat):
        return cstat in self._textos[familia]

    def motivo(self, familia, cstat, nProt=None, dh=None, chave=None, svc=None, detalhe=None):
        """The table's text of cstat with its placeholders filled; detalhe is appended in brackets."""
        texto = self._textos[familia][cstat]
        if nProt is not None:
            texto = re.sub(r"\[nProt:\s*9+\]", f"[nProt:{nProt}]", texto)
        if dh is not None:
            texto = re.sub(r"\[(dhAut|dhCanc|dhRegEvento|dhEnc):\s*AAAA-MM-DDTHH:MM:SS TZD\]",
                           lambda m: f"[{m.group(1)}: {dh}]", texto)
        if svc is not None:
            texto = texto.replace("SVC-[SP/RS]", svc)
        if chave is not None:
            texto = re.sub(r"\[(chCTe|chMDFe):\s*\[?9+\]", lambda m: f"[{m.group(1)}: {chave}]", texto)
        if detalhe:
            if "[Motivo: X" in texto:
                texto = re.sub(r"\[Motivo:\s*X+\]", lambda m: f"[Motivo: {detalhe}]", texto)
            else:
                texto = f"{texto} [{detalhe}]"
        texto = " ".join(texto.translate(_TIPOGRAFICOS).split())
        texto = "".join(c if ord(c) <= 0xFF else "?" for c in texto)
        return texto[:_LIMITE_MOTIVO].rstrip()
