/*
 * Declares the MDF-e configuration. TConfiguracoesMDFe groups the general, web service,
 * certificate, file and technical-responsible settings. MDF-e subclasses extend the general and
 * file groups, and the file group adds the MDF-e and event folders with their path lookups.
 */
#pragma once

#include "engine/config/Configuracoes.h"
#include "engine/mdfe/TiposMDFe.h"

namespace tarvo::mdfe {

class TGeralConfMDFe : public TGeralConf {
public:
    TVersaoMDFe VersaoDF = TVersaoMDFe::ve300;
};

class TArquivosConfMDFe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;

    bool SalvarApenasMDFeProcessados = false;
    bool EmissaoPathMDFe = false;
    QString PathMDFe, PathEvento;

    QString GetPathMDFe(const QString& cnpj = {}, const QString& ie = {}, const QDateTime& data = {}) const;
    // Folder of events; the event type's literal is added when AdicionarLiteral is on.
    QString GetPathEvento(const QString& literalTipoEvento, const QString& cnpj = {}, const QString& ie = {},
                          const QDateTime& data = {}) const;
};

class TConfiguracoesMDFe {
public:
    explicit TConfiguracoesMDFe(const QString& pastaBase);

    TGeralConfMDFe Geral;
    // Initialised with the same "FiscMDFeServicos" name that the file group receives in the
    // constructor.
    TWebServicesConf WebServices{QStringLiteral("FiscMDFeServicos")};
    TCertificadosConf Certificados;
    TArquivosConfMDFe Arquivos;
    TRespTecConf RespTec;
};

}  // namespace tarvo::mdfe
