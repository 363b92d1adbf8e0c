#pragma once

#include "engine/comum/FormatoAlerta.h"
#include "engine/config/TiposConfiguracao.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Settings groups shared by the engine components (CT-e and MDF-e); each
// component extends Geral and Arquivos with its own model settings.
namespace tarvo {

class TGeralConf {
public:
    TSSLLib SSLLib() const;
    void setSSLLib(TSSLLib lib);
    TSSLCryptLib SSLCryptLib = TSSLCryptLib::cryNone;
    TSSLHttpLib SSLHttpLib = TSSLHttpLib::httpNone;
    TSSLXmlSignLib SSLXmlSignLib = TSSLXmlSignLib::xsNone;

    TFiscTipoEmissao FormaEmissao = TFiscTipoEmissao::teNormal;
    bool Salvar = true;
    bool ExibirErroSchema = true;
    const QString& FormatoAlerta() const { return formatoAlerta_; }
    // A template without any placeholder reads back as the default one.
    void setFormatoAlerta(const QString& formato);
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

private:
    QString formatoAlerta_ = kFormatoAlertaPadrao;
};

struct TTimeZoneConf {
    TTimeZoneModoDeteccao ModoDeteccao = TTimeZoneModoDeteccao::tzSistema;
    QString TimeZoneStr;  // "-03:00" form, for tzManual
};

class TWebServicesConf {
public:
    explicit TWebServicesConf(QString resourceName) : ResourceName(std::move(resourceName)) {}

    const QString& UF() const { return uf_; }
    int UFCodigo() const { return ufCodigo_; }
    // Text that is not one of the 27 abbreviations is ignored.
    void setUF(const QString& uf);
    TFiscTipoAmbiente Ambiente = TFiscTipoAmbiente::taHomologacao;
    bool Visualizar = false;
    int AguardarConsultaRet = 0;
    int Tentativas() const { return tentativas_; }
    void setTentativas(int tentativas) { tentativas_ = tentativas <= 0 ? 5 : tentativas; }
    int IntervaloTentativas() const { return intervalo_; }
    void setIntervaloTentativas(int ms) { intervalo_ = ms <= 1000 ? 1000 : ms; }
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;
    int TimeOut = 5000;
    bool TimeOutPorThread = false;
    QString ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    QString QuebradeLinha = QStringLiteral("|");
    TSSLType SSLType = TSSLType::LT_TLSv1_2;
    QString ResourceName;
    QStringList Params;
    TTimeZoneConf TimeZoneConf;

private:
    QString uf_ = QStringLiteral("SP");
    int ufCodigo_ = 35;
    int tentativas_ = 5;
    int intervalo_ = 1000;
};

// Certificate settings; every change is announced through AoAlterar so the
// component can drop the certificate it has loaded.
class TCertificadosConf {
public:
    const QString& NumeroSerie() const { return numeroSerie_; }
    void setNumeroSerie(const QString& v);
    const QString& Senha() const { return senha_; }
    void setSenha(const QString& v);
    const QString& ArquivoPFX() const { return arquivoPFX_; }
    void setArquivoPFX(const QString& v);
    const QByteArray& DadosPFX() const { return dadosPFX_; }
    void setDadosPFX(const QByteArray& v);
    const QString& URLPFX() const { return urlPFX_; }
    void setURLPFX(const QString& v);
    bool VerificarValidade = true;
    std::function<void()> AoAlterar;

private:
    void alterado();
    QString numeroSerie_, senha_, arquivoPFX_, urlPFX_;
    QByteArray dadosPFX_;
};

enum class TTagOrdenacaoPath { opCNPJ, opModelo, opData, opLiteral, opIE };

struct TDownloadConf {
    QString PathDownload;
    bool SepararPorNome = false;
};

class TArquivosConf {
public:
    // pastaBase is the application's own folder (the default of every path).
    TArquivosConf(const QString& pastaBase, const QString& resourceName);

    bool Salvar = true;
    bool SalvarEvento = false;
    QString PathSalvar;
    QString PathSchemas;
    QString IniServicos;
    bool SepararPorCNPJ = false;
    bool SepararPorIE = false;
    bool SepararPorModelo = false;
    bool SepararPorAno = false;
    bool SepararPorMes() const { return separarPorMes_; }
    void setSepararPorMes(bool v);
    bool SepararPorDia() const { return separarPorDia_; }
    void setSepararPorDia(bool v);
    bool AdicionarLiteral = false;
    QList<TTagOrdenacaoPath> OrdenacaoPath;
    bool NormatizarMunicipios = false;
    QString PathArquivoMunicipios;
    TDownloadConf DownloadDFe;
    // The component's model name ("CTe", "MDFe"...) and the loaded certificate's
    // CNPJ, used when a caller gives none.
    QString NomeModelo;
    std::function<QString()> CnpjCertificado;

    // Folder composition: sub-folders for CNPJ, IE, model, date and literal by the
    // settings, created when missing; returned with a trailing separator.
    QString GetPath(const QString& base, const QString& literal, const QString& cnpj = {}, const QString& ie = {},
                    const QDateTime& data = {}, const QString& modelo = {}) const;
    // Folder of downloaded documents (literal "Down"), with a sub-folder per party
    // name when DownloadDFe.SepararPorNome is on.
    QString GetPathDownload(const QString& nome = {}, const QString& cnpj = {}, const QString& ie = {},
                            const QDateTime& data = {}) const;

private:
    bool separarPorMes_ = false;
    bool separarPorDia_ = false;
};

struct TRespTecConf {
    int IdCSRT = 0;
    QString CSRT;
};

}  // namespace tarvo
