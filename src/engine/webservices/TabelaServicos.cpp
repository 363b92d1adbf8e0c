/*
 * Parses an INI-style service table into case-insensitive sections, then resolves endpoints and
 * plain keys by following chains of `Usar` redirections. Carregar must run first. It replaces all
 * state, keeps the raw lines for Linhas and fills the section map that Procura, Valor, Servico and
 * Chave read. Servico and Chave share one loop: look the section up and try the key; failing that,
 * move to the section named by `Usar`. ErroCircular or ErroSecaoAusente raise when the chain loops
 * or breaks. Section and key names are matched upper-cased, while their written spelling is kept
 * for messages and key order.
 */
#include "engine/webservices/TabelaServicos.h"

#include "engine/comum/ErroFiscal.h"

#include <QSet>

namespace tarvo::webservices {

namespace {

QString Aspas(const QString& texto)
{
    return u'"' + texto + u'"';
}

}  // namespace

void TabelaServicos::Carregar(const QString& texto, const QString& nomeRecurso)
{
    secoes_.clear();
    linhas_.clear();
    nomeRecurso_ = nomeRecurso;
    Secao* atual = nullptr;
    QString conteudo = texto;
    // A leading byte-order mark would otherwise stick to the first section name and make that
    // section unfindable.
    if (conteudo.startsWith(QChar(0xFEFF)))
        conteudo.remove(0, 1);
    const QStringList linhas = conteudo.split(u'\n');
    for (QString linha : linhas) {
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        // Every line goes into linhas_, comments and blanks included, so Linhas returns the text
        // as written, minus carriage returns.
        linhas_ << linha;
        const QString limpa = linha.trimmed();
        if (limpa.isEmpty() || limpa.startsWith(u';') || limpa.startsWith(u'#'))
            continue;
        if (limpa.startsWith(u'[') && limpa.endsWith(u']')) {
            const QString nome = limpa.mid(1, limpa.size() - 2).trimmed();
            // Headers are matched case-insensitively, so a later "[cte_sp_h]" after "[CTe_SP_H]"
            // reopens the same section and merges its keys; the first spelling stays as the name.
            atual = &secoes_[nome.toUpper()];
            if (atual->nome.isEmpty())
                atual->nome = nome;
            continue;
        }
        const qsizetype igual = limpa.indexOf(u'=');
        // Keys before any header, lines without '=' and lines starting with '=' are ignored. Only
        // the first '=' splits the line, so a value may itself contain '='.
        if (!atual || igual <= 0)
            continue;
        const QString chave = limpa.left(igual).trimmed();
        const QString chaveMaiuscula = chave.toUpper();
        // A repeated key keeps its first place and spelling in chaves, while the later value
        // replaces the earlier one.
        if (!atual->valores.contains(chaveMaiuscula))
            atual->chaves << chave;
        atual->valores.insert(chaveMaiuscula, limpa.mid(igual + 1).trimmed());
    }
    carregada_ = true;
}

QString TabelaServicos::Valor(const QString& secao, const QString& chave) const
{
    const Secao* s = Procura(secao);
    return s ? s->valores.value(chave.toUpper()) : QString();
}

const TabelaServicos::Secao* TabelaServicos::Procura(const QString& secao) const
{
    // Same upper-casing as Carregar plus trimming, so " cte_sp_h " finds "[CTe_SP_H]".
    const auto it = secoes_.constFind(secao.trimmed().toUpper());
    return it == secoes_.constEnd() ? nullptr : &it.value();
}

void TabelaServicos::ErroCircular(const QString& secao) const
{
    throw EFiscException(QStringLiteral("Redirecionamento circular detectado: Sessão ") + Aspas(secao) +
                         QStringLiteral(" no arquivo ") + Aspas(nomeRecurso_));
}

void TabelaServicos::ErroSecaoAusente(const QString& secao) const
{
    throw EFiscException(QStringLiteral("Sessão ") + Aspas(secao) + QStringLiteral(", não encontrada no arquivo ") +
                         Aspas(nomeRecurso_));
}

ServicoResolvido TabelaServicos::Servico(const QString& secao, const QString& servico, double versao) const
{
    QSet<QString> visitadas;
    QString atual = secao;
    const QString prefixo = (servico + u'_').toUpper();
    for (;;) {
        // Names are compared upper-cased, so with A holding Usar=B and B holding Usar=a, the loop
        // stops here when "a" comes round again.
        if (visitadas.contains(atual.toUpper()))
            ErroCircular(atual);
        visitadas.insert(atual.toUpper());
        const Secao* s = Procura(atual);
        if (!s)
            ErroSecaoAusente(atual);

        // The exact key is tried first: servico "CTeRecepcaoSinc" with versao 4 looks up
        // "CTERECEPCAOSINC_4.00".
        ServicoResolvido achado{s->valores.value((servico + u'_' + TextoVersao(versao)).toUpper()), TextoVersao(versao),
                                s->nome};
        if (achado.url.isEmpty()) {
            // The highest version not above the one asked for.
            double melhor = -1;
            for (const QString& chave : s->chaves) {
                const QString maiuscula = chave.toUpper();
                if (!maiuscula.startsWith(prefixo))
                    continue;
                bool ok = false;
                const double v = chave.mid(prefixo.size()).toDouble(&ok);
                const QString url = s->valores.value(maiuscula);
                // The 1e-9 tolerance absorbs rounding in the parsed suffix. With keys X_3.00,
                // X_3.10 and X_4.00 and versao 3.5, 3.00 is taken, then replaced by 3.10; 4.00
                // lies above the request. Empty URLs and suffixes that are not numbers are
                // skipped.
                if (!ok || url.isEmpty() || v > versao + 1e-9 || v <= melhor)
                    continue;
                melhor = v;
                achado.url = url;
                achado.versao = TextoVersao(v);
            }
            if (achado.url.isEmpty())
                achado.url = s->valores.value(servico.toUpper());
        }
        if (!achado.url.isEmpty())
            return achado;

        const QString usar = s->valores.value(QStringLiteral("USAR"));
        if (usar.isEmpty())
            throw EFiscException(QStringLiteral("URL para o serviço ") + Aspas(servico) +
                                 QStringLiteral(" não encontrada na sessão ") + Aspas(s->nome) +
                                 QStringLiteral(" no arquivo ") + Aspas(nomeRecurso_));
        // With no URL here, the search continues in the section that `Usar` names; the loop ends
        // only by returning or throwing.
        atual = usar;
    }
}

QString TabelaServicos::Chave(const QString& secao, const QString& chave) const
{
    QSet<QString> visitadas;
    QString atual = secao;
    for (;;) {
        if (visitadas.contains(atual.toUpper()))
            ErroCircular(atual);
        visitadas.insert(atual.toUpper());
        const Secao* s = Procura(atual);
        if (!s)
            ErroSecaoAusente(atual);
        // An empty value counts as absent, so the search goes on down the chain.
        const QString valor = s->valores.value(chave.toUpper());
        if (!valor.isEmpty())
            return valor;
        const QString usar = s->valores.value(QStringLiteral("USAR"));
        // Reaching the end of the chain without the key returns empty here, not an error as in
        // Servico.
        if (usar.isEmpty())
            return {};
        atual = usar;
    }
}

QString TabelaServicos::NomeSecao(const QString& familia, const QString& uf, bool producao)
{
    if (familia.trimmed().isEmpty())
        throw EFiscException(QStringLiteral("ModeloDFe não pode ser vazio"));
    if (uf.trimmed().isEmpty())
        throw EFiscException(QStringLiteral("UF não pode ser vazia"));
    // Both parts are trimmed, so ("CTe", " SP ", false) gives "CTe_SP_H".
    return familia.trimmed() + u'_' + uf.trimmed() + u'_' + (producao ? u'P' : u'H');
}

QString TabelaServicos::TextoVersao(double versao)
{
    // QString::number ignores the locale, so the separator is always a point: 3.1 gives "3.10".
    return QString::number(versao, 'f', 2);
}

}  // namespace tarvo::webservices
