"""Answers a test forces on the next requests, and the counters it can read back."""
import threading
from dataclasses import dataclass

CAMPOS = {"servico": str, "cStat": int, "atraso": (int, float), "queda": bool, "http500": bool,
          "malformada": bool, "processando": bool, "vezes": int}
EM_PROCESSAMENTO = 105


@dataclass
class Forcado:
    servico: str = ""
    cStat: int = 0
    atraso: float = 0
    queda: bool = False
    http500: bool = False
    malformada: bool = False
    processando: bool = False
    vezes: int = 1

    def __post_init__(self):
        if self.processando:
            self.cStat = EM_PROCESSAMENTO


class Controle:
    def __init__(self, codigo_existe):
        self._codigo_existe = codigo_existe
        self._trava = threading.Lock()
        self._pendentes = []
        self.requisicoes = 0

    def adiciona(self, pedido):
        """Queues a forced answer; raises ValueError on an unknown field, type or code."""
        if not isinstance(pedido, dict):
            raise ValueError("esperado um objeto JSON")
        for nome, valor in pedido.items():
            if nome not in CAMPOS or not isinstance(valor, CAMPOS[nome]) or \
                    (CAMPOS[nome] is int and isinstance(valor, bool)):
                raise ValueError(f"campo inválido: {nome}")
        forcado = Forcado(**pedido)
        if forcado.cStat and not self._codigo_existe(forcado.cStat):
            raise ValueError(f"cStat {forcado.cStat} não consta das tabelas oficiais")
        if forcado.vezes < 1 or forcado.atraso < 0:
            raise ValueError("vezes deve ser positivo e atraso não negativo")
        with self._trava:
            self._pendentes.append(forcado)
            return len(self._pendentes)

    def proximo(self, servico):
        """The first queued answer for servico (or for any service), consumed once per request."""
        with self._trava:
            self.requisicoes += 1
            for forcado in self._pendentes:
                if forcado.servico in ("", servico):
                    forcado.vezes -= 1
                    if forcado.vezes == 0:
                        self._pendentes.remove(forcado)
                    return forcado
        return None

    def situacao(self):
        with self._trava:
            return {"requisicoes": self.requisicoes, "pendentes": len(self._pendentes)}

    def limpa(self):
        with self._trava:
            self._pendentes.clear()
            self.requisicoes = 0
