#pragma once

#include "engine/config/TiposConfiguracao.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The CT-e events as far as printing needs them: the event, its details and the
// authority's registration, read from an event or processed-event file.
namespace tarvo::impressao {

struct TInfCorrecao {
  QString grupoAlterado, campoAlterado, valorAlterado;
  int nroItemAlterado = 0;
};

struct TDetEvento {
  QString descEvento, nProt, xJust, xCondUso;
  QList<TInfCorrecao> infCorrecao;
};

struct TInfEvento {
  QString Id;
  int cOrgao = 0;
  TFiscTipoAmbiente tpAmb = TFiscTipoAmbiente::taHomologacao;
  QString CNPJ, chCTe;
  QDateTime dhEvento;
  int tpEvento = 0;  // the layout's code, e.g. 110110 correction letter, 110111 cancellation
  int nSeqEvento = 0;
  TDetEvento detEvento;
};

struct TRetInfEvento {
  TFiscTipoAmbiente tpAmb = TFiscTipoAmbiente::taHomologacao;
  QString verAplic;
  int cOrgao = 0;
  int cStat = 0;
  QString xMotivo, chCTe, xEvento;
  int nSeqEvento = 0;
  QDateTime dhRegEvento;
  QString nProt;
};

struct TItemEvento {
  TInfEvento InfEvento;
  TRetInfEvento RetInfEvento;
};

inline constexpr int kEventoCCe = 110110;
inline constexpr int kEventoCancelamento = 110111;

class TEventoCTe {
 public:
  QList<TItemEvento> Evento;

  void Clear() { Evento.clear(); }
  TItemEvento& Add() { return Evento.emplace_back(); }
  // Adds the event of a "procEventoCTe" or "eventoCTe" text; raises a clear message otherwise.
  void LerXMLString(const QByteArray& xml);
  void LerXML(const QString& arquivo);
};

}  // namespace tarvo::impressao
