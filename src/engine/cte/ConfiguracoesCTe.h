#pragma once

#include "engine/config/Configuracoes.h"
#include "engine/cte/TiposCTe.h"

namespace tarvo::cte {

class TConfiguracoesCTe;

class TGeralConfCTe : public TGeralConf {
public:
    // Changed through TConfiguracoesCTe::setModeloDF, which keeps the folder literal in step.
    TModeloCTe ModeloDF() const { return modeloDF_; }
    TVersaoCTe VersaoDF = TVersaoCTe::ve400;

private:
    friend class TConfiguracoesCTe;
    TModeloCTe modeloDF_ = TModeloCTe::moCTe;
};

class TArquivosConfCTe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;

    bool SalvarApenasCTeProcessados = false;
    bool EmissaoPathCTe = false;
    QString PathCTe, PathEvento, PathInu;

    // Folder of the documents of a model (literal "CTe", "CTeOS"...; the configured model's when empty).
    QString GetPathCTe(const QString& cnpj = {}, const QString& ie = {}, const QDateTime& data = {},
                       const QString& literalModelo = {}) const;
    // Folder of events; the event type's literal is added when AdicionarLiteral is on.
    QString GetPathEvento(const QString& literalTipoEvento, const QString& cnpj = {}, const QString& ie = {},
                          const QDateTime& data = {}) const;
    QString GetPathInu(const QString& cnpj = {}, const QString& ie = {}, const QDateTime& data = {}) const;
};

// Literal of a model: "CTe", "GTVe", "CTeOS" (the simplified CT-e shares "CTe").
QString LiteralModelo(TModeloCTe modelo);

class TConfiguracoesCTe {
public:
    explicit TConfiguracoesCTe(const QString& pastaBase);

    TGeralConfCTe Geral;
    TWebServicesConf WebServices{QStringLiteral("FiscCTeServicos")};
    TCertificadosConf Certificados;
    TArquivosConfCTe Arquivos;
    TRespTecConf RespTec;

    // Keeps the folder literal in step with the configured model.
    void setModeloDF(TModeloCTe modelo);
};

}  // namespace tarvo::cte
