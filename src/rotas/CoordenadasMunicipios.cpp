/*
 * Loads the municipality table from the CSV files of the reference data folder and finds which
 * municipality a free-text address names. Names and addresses are both reduced by palavras to
 * accent-free upper-case words, and a municipality matches when its whole word sequence appears
 * consecutively in the address.
 */
#include "rotas/CoordenadasMunicipios.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

namespace tarvo::rotas {

namespace {

// Skips the first, header line and blank lines, then splits each line on every comma, with no
// quoting. trimmed also removes a trailing carriage return. An unreadable file throws.
QList<QStringList> linhasCsv(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler a tabela de municípios %1: %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
    QList<QStringList> linhas;
    const QStringList texto = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < texto.size(); ++i)
        linhas << texto[i].trimmed().split(QLatin1Char(','));
    return linhas;
}

// Whether `procuradas` appear as consecutive words of `palavras`.
bool contemSequencia(const QStringList& palavras, const QStringList& procuradas)
{
    // An empty sequence never matches, so a municipality whose name reduces to no words is never
    // found.
    if (procuradas.isEmpty())
        return false;
    for (qsizetype i = 0; i + procuradas.size() <= palavras.size(); ++i) {
        qsizetype j = 0;
        while (j < procuradas.size() && palavras[i + j] == procuradas[j])
            ++j;
        if (j == procuradas.size())
            return true;
    }
    return false;
}

}  // namespace

QStringList CoordenadasMunicipios::palavras(const QString& texto)
{
    QString limpo;
    // NFD decomposition splits an accented letter into its base and a combining mark, and the mark
    // is dropped. For example, "São José/SC" becomes SAO JOSE SC, giving the words SAO, JOSE and
    // SC.
    for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        limpo += c.isLetterOrNumber() ? c.toUpper() : QChar(u' ');
    }
    return limpo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

CoordenadasMunicipios CoordenadasMunicipios::carrega(const QString& pastaDados)
{
    QHash<QString, QString> ufPorCodigo;
    // Maps the state code of estados.csv (column 0) to its abbreviation (column 1).
    for (const auto& campos : linhasCsv(pastaDados + QStringLiteral("/estados.csv")))
        if (campos.size() >= 2)
            ufPorCodigo.insert(campos[0], campos[1]);
    CoordenadasMunicipios tabela;
    // codigo_ibge,nome,latitude,longitude,capital,codigo_uf,...
    for (const auto& campos : linhasCsv(pastaDados + QStringLiteral("/municipios.csv")))
        if (campos.size() >= 6)
            tabela.adiciona(campos[1], ufPorCodigo.value(campos[5]), {campos[2].toDouble(), campos[3].toDouble()});
    // A table with no rows throws instead of returning a table that would fail on every address.
    if (tabela.quantidade() == 0)
        throw std::runtime_error(
            QStringLiteral("A tabela de municípios de %1 não tem coordenadas.").arg(pastaDados).toStdString());
    return tabela;
}

void CoordenadasMunicipios::adiciona(const QString& nome, const QString& uf, Coordenada posicao)
{
    m_municipios.append({nome, uf.toUpper(), posicao, palavras(nome)});
}

std::optional<CoordenadasMunicipios::Municipio> CoordenadasMunicipios::localiza(const QString& endereco) const
{
    const QStringList doEndereco = palavras(endereco);
    const Municipio* melhor = nullptr;
    bool melhorNaUf = false;
    for (const auto& municipio : m_municipios) {
        if (!contemSequencia(doEndereco, municipio.palavras))
            continue;
        // The state counts only as a whole word of the address, such as PR in "Santa Helena/PR".
        const bool naUf = doEndereco.contains(municipio.uf);
        const bool maisLongo = melhor && municipio.palavras.join(u' ').size() > melhor->palavras.join(u' ').size();
        // A match in the named state beats one outside it; otherwise the longer joined name wins.
        // On equal length the earlier entry is kept, because the comparison is strict.
        if (!melhor || (naUf && !melhorNaUf) || (naUf == melhorNaUf && maisLongo)) {
            melhor = &municipio;
            melhorNaUf = naUf;
        }
    }
    if (!melhor)
        return std::nullopt;
    return *melhor;
}

}  // namespace tarvo::rotas
