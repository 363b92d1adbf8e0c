/*
 * Collects the lines of an EFD file by block as they are registered and assembles the file only
 * when asked. registro() sends each line to the block named by its code's first character and
 * creates blocks in first-use order. arquivo() then walks the fixed block order, wraps each block
 * with its opening and its closing count, tallies every register code in one Contagem, and builds
 * block 9 from that tally. The 0000 line is kept apart and is placed before block 0's opening.
 */
#include "exportacao/sped/EscritorEfd.h"

#include "comum/Windows1252.h"

#include <algorithm>

namespace tarvo::sped {

namespace {

// The block order of the file; block 9 is made when the file is assembled.
const QString ordemBlocos = QStringLiteral("0BCDEGHK1");

QString limpaValor(const QString& valor)
{
    QString limpo = valor;
    for (QChar& c : limpo)
        if (c == u'|' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    return limpo.trimmed();
}

// Each value is cleaned and the line starts and ends with a pipe, e.g. {"C001","0"} becomes
// "|C001|0|" followed by CR LF.
QString linha(const QStringList& campos)
{
    QString texto;
    texto.reserve(256);
    texto.append(u'|');
    for (const QString& campo : campos) {
        texto.append(limpaValor(campo));
        texto.append(u'|');
    }
    texto.append(QStringLiteral("\r\n"));
    return texto;
}

// The register code of a line made by linha().
QString codigo(const QString& linha)
{
    // Characters 1 to 4 skip the leading pipe, which holds only for four-character codes, as are
    // all the codes these files write.
    return linha.mid(1, 4);
}

// The register codes of the lines in the order they first appear, with their counts.
class Contagem {
public:
    // A code seen for the first time takes the next slot, so codigos() follows first-appearance
    // order; the hash only maps a code to its slot.
    void conta(const QString& reg)
    {
        auto it = m_indice.find(reg);
        if (it == m_indice.end()) {
            m_indice.insert(reg, int(m_codigos.size()));
            m_codigos.push_back({reg, 1});
        } else {
            ++m_codigos[*it].second;
        }
    }
    const std::vector<std::pair<QString, int>>& codigos() const { return m_codigos; }

private:
    QHash<QString, int> m_indice;
    std::vector<std::pair<QString, int>> m_codigos;
};

}  // namespace

void EscritorEfd::abertura(const QStringList& campos)
{
    m_abertura = linha(campos);
}

// Linear search over few blocks; a new block is appended, so m_blocos is in first-use order, not
// file order.
EscritorEfd::Bloco& EscritorEfd::bloco(QChar letra)
{
    auto it = std::find_if(m_blocos.begin(), m_blocos.end(), [letra](const Bloco& b) { return b.letra == letra; });
    if (it != m_blocos.end())
        return *it;
    m_blocos.push_back({letra, {}});
    return m_blocos.back();
}

void EscritorEfd::registro(const QStringList& campos)
{
    // The code must be non-empty because its first character picks the block. The line is
    // formatted now, so later changes to the caller's list do not reach the file.
    bloco(campos.value(0).at(0)).linhas.push_back(linha(campos));
}

bool EscritorEfd::temDados(QChar bloco) const
{
    return std::any_of(m_blocos.begin(), m_blocos.end(),
                       [bloco](const Bloco& b) { return b.letra == bloco && !b.linhas.empty(); });
}

QByteArray EscritorEfd::arquivo() const
{
    QString saida;
    // The total is computed first so the output grows once; the extra 4096 leaves room for the
    // openings, closings and block 9.
    qsizetype tamanho = m_abertura.size();
    for (const Bloco& b : m_blocos)
        for (const QString& l : b.linhas)
            tamanho += l.size();
    saida.reserve(tamanho + 4096);

    Contagem contagem;
    qint64 linhasArquivo = 0;
    auto escreve = [&](const QString& l) {
        saida.append(l);
        contagem.conta(codigo(l));
        ++linhasArquivo;
    };

    // Every block in the order is written even with nothing registered: its opening then says 1
    // and its closing counts 2 lines, or 3 in block 0 with 0000.
    for (QChar letra : ordemBlocos) {
        const QString cod(letra);
        const auto b =
            std::find_if(m_blocos.begin(), m_blocos.end(), [letra](const Bloco& x) { return x.letra == letra; });
        const bool comDados = b != m_blocos.end() && !b->linhas.empty();
        qint64 linhasBloco = 0;
        if (letra == u'0') {
            escreve(m_abertura);
            ++linhasBloco;
        }
        escreve(linha({cod + QStringLiteral("001"), comDados ? QStringLiteral("0") : QStringLiteral("1")}));
        ++linhasBloco;
        if (comDados)
            for (const QString& l : b->linhas) {
                escreve(l);
                ++linhasBloco;
            }
        // The closing line counts itself, hence the increment before it is written.
        ++linhasBloco;
        escreve(linha({cod + QStringLiteral("990"), QString::number(linhasBloco)}));
    }

    // Block 9: one 9900 for every code of the file, these four included.
    escreve(linha({QStringLiteral("9001"), QStringLiteral("0")}));
    // 9900, 9990 and 9999 are not counted yet because their lines come later. 9990 and 9999 each
    // appear once, and 9900 starts at 0 and is patched below.
    auto codigos = contagem.codigos();
    codigos.push_back({QStringLiteral("9900"), 0});
    codigos.push_back({QStringLiteral("9990"), 1});
    codigos.push_back({QStringLiteral("9999"), 1});
    const int linhas9900 = int(codigos.size());
    // size()-3 is the 9900 entry. Example: 20 codes counted so far (9001 included) give 23
    // entries, so 23 lines of 9900, each counted by that entry.
    codigos[codigos.size() - 3].second = linhas9900;
    for (const auto& [reg, quantidade] : codigos)
        escreve(linha({QStringLiteral("9900"), reg, QString::number(quantidade)}));
    // One 9001, the 9900 lines, one 9990 and one 9999.
    const int linhasBloco9 = 1 + linhas9900 + 1 + 1;
    escreve(linha({QStringLiteral("9990"), QString::number(linhasBloco9)}));
    // linhasArquivo counts every line written so far, and the +1 is this 9999 line.
    escreve(linha({QStringLiteral("9999"), QString::number(linhasArquivo + 1)}));
    return paraWindows1252(saida);
}

}  // namespace tarvo::sped
