/*
 * Reads a report template from JSON into a ModeloRelatorio, and copies the templates shipped in
 * the ":/relatorios" resource into the operator's report folder. le rejects a file only when it
 * cannot be opened, is not a JSON object, or lacks "dados" or "colunas". Every other key is
 * optional and takes its default when it is absent or of another JSON type. Every failure is
 * thrown through falha as a std::runtime_error carrying a Portuguese message.
 */
#include "relatorios/ModeloRelatorio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace tarvo::relatorios {

namespace {

[[noreturn]] void falha(const QString& mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

// An unknown or missing format name gives Texto; for example, "moeda" is read as Texto.
Formato formato(const QString& nome)
{
    static const QHash<QString, Formato> formatos{{QStringLiteral("texto"), Formato::Texto},
                                                  {QStringLiteral("valor"), Formato::Valor},
                                                  {QStringLiteral("quantidade"), Formato::Quantidade},
                                                  {QStringLiteral("data"), Formato::Data},
                                                  {QStringLiteral("inteiro"), Formato::Inteiro}};
    return formatos.value(nome.isEmpty() ? QStringLiteral("texto") : nome, Formato::Texto);
}

// Entries that are not strings become empty strings, and a value that is not an array gives an
// empty list.
QStringList textos(const QJsonValue& valor)
{
    QStringList lista;
    for (const QJsonValue& v : valor.toArray())
        lista << v.toString();
    return lista;
}

QList<ColunaModelo> leColunas(const QJsonValue& valor)
{
    QList<ColunaModelo> lista;
    for (const QJsonValue& v : valor.toArray()) {
        const QJsonObject o = v.toObject();
        ColunaModelo c;
        c.titulo = o.value(QStringLiteral("titulo")).toString();
        c.campo = o.value(QStringLiteral("campo")).toString();
        // A missing or non-numeric width counts as 1 share.
        c.largura = o.value(QStringLiteral("largura")).toDouble(1);
        c.formato = formato(o.value(QStringLiteral("formato")).toString());
        // An explicit "direita" aligns right, and any other explicit value aligns left. With no
        // "alinhamento" key, Valor, Quantidade and Inteiro align right, while Texto and Data align
        // left.
        c.aDireita =
            o.value(QStringLiteral("alinhamento")).toString() == QLatin1String("direita") ||
            (!o.contains(QStringLiteral("alinhamento")) &&
             (c.formato == Formato::Valor || c.formato == Formato::Quantidade || c.formato == Formato::Inteiro));
        lista << c;
    }
    return lista;
}

}  // namespace

ModeloRelatorio ModeloRelatorio::le(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        falha(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    QJsonParseError erro;
    // When the JSON parses but is not an object (an array, for instance), `erro` reports no error,
    // and the message then carries that text.
    const QJsonDocument documento = QJsonDocument::fromJson(arquivo.readAll(), &erro);
    if (documento.isNull() || !documento.isObject())
        falha(QStringLiteral("Arquivo de relatório inválido: %1 (%2)").arg(caminho, erro.errorString()));
    const QJsonObject o = documento.object();

    ModeloRelatorio m;
    // Everything before the last dot: "a.b.json" gives "a.b".
    m.nome = QFileInfo(caminho).completeBaseName();
    m.titulo = o.value(QStringLiteral("titulo")).toString();
    // Any value other than "paisagem", including a missing one, means portrait.
    m.paisagem = o.value(QStringLiteral("orientacao")).toString() == QLatin1String("paisagem");
    m.cabecalho = textos(o.value(QStringLiteral("cabecalho")));
    m.dados = o.value(QStringLiteral("dados")).toString();
    m.colunas = leColunas(o.value(QStringLiteral("colunas")));
    if (m.dados.isEmpty() || m.colunas.isEmpty())
        falha(QStringLiteral("Arquivo de relatório inválido: %1 (sem dados ou sem colunas)").arg(caminho));
    for (const QJsonValue& v : o.value(QStringLiteral("grupos")).toArray()) {
        const QJsonObject g = v.toObject();
        // Positional initialisation: the order must follow GrupoModelo's fields, which are campo,
        // cabecalho, subtotais, rotuloSubtotal and ocultaSeVazio.
        m.grupos << GrupoModelo{
            g.value(QStringLiteral("campo")).toString(), g.value(QStringLiteral("cabecalho")).toString(),
            textos(g.value(QStringLiteral("subtotais"))), g.value(QStringLiteral("rotuloSubtotal")).toString(),
            g.value(QStringLiteral("ocultaSeVazio")).toBool()};
    }
    m.ocultaLinhaSe = o.value(QStringLiteral("ocultaLinhaSe")).toString();
    const QJsonObject marcador = o.value(QStringLiteral("marcador")).toObject();
    m.campoMarcador = marcador.value(QStringLiteral("campo")).toString();
    const QJsonObject cores = marcador.value(QStringLiteral("cores")).toObject();
    for (auto it = cores.begin(); it != cores.end(); ++it)
        m.cores.insert(it.key(), QColor(it.value().toString()));
    m.totalGeral = textos(o.value(QStringLiteral("totalGeral")));
    for (const QJsonValue& v : o.value(QStringLiteral("totais")).toArray()) {
        const QJsonObject t = v.toObject();
        // Unlike the main lines, a totals table is accepted with no data set and no columns.
        m.totais << TotaisModelo{t.value(QStringLiteral("dados")).toString(),
                                 t.value(QStringLiteral("titulo")).toString(),
                                 leColunas(t.value(QStringLiteral("colunas")))};
    }
    m.rodape = textos(o.value(QStringLiteral("rodape")));
    m.grafico = o.value(QStringLiteral("grafico")).toBool();
    return m;
}

QString arquivoModelo(const QString& nome)
{
    return nome + QStringLiteral(".json");
}

QStringList InstalaModelos(const QString& pastaReport)
{
    QStringList copiados;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pastaReport))
        falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(pastaReport));
    QDirIterator modelos(QStringLiteral(":/relatorios"));
    while (modelos.hasNext()) {
        const QFileInfo origem(modelos.next());
        const QString destino = QDir(pastaReport).filePath(origem.fileName());
        // Existing files are skipped, so an operator's edited template survives reinstalling. Only
        // the files actually copied are returned.
        if (QFileInfo::exists(destino))
            continue;
        // A failed copy throws at once; files copied before it stay in place.
        if (!QFile::copy(origem.filePath(), destino))
            falha(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(destino));
        // Makes the copy writable by its owner and readable by everyone, so the operator can edit
        // it.
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        copiados << origem.fileName();
    }
    return copiados;
}

}  // namespace tarvo::relatorios
