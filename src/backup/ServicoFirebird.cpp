/*
 * Runs a backup or a restore through Firebird's services manager. Buffer builds each parameter
 * block. Sessao attaches to the manager, which is "host:service_mgr", or the embedded
 * "service_mgr" when no host is set. It starts the action, and acompanha then polls the service
 * until it is done, passing each verbose line to the caller. For a restore, the backup comes from
 * the service's standard input, so acompanha also answers the service's input requests with blocks
 * read from the caller's device. Each public method opens its own Sessao, which detaches when the
 * method returns.
 */
#include "backup/ServicoFirebird.h"

#include "db/StatusFirebird.h"

#include <QByteArray>
#include <QIODevice>
#include <ibase.h>

namespace tarvo::backup {

namespace {

// Parameter buffers of the services: one-byte tags, lengths of one or two bytes.
class Buffer {
public:
    void tag(char t) { m_dados.append(t); }
    void texto1(char t, const QByteArray& valor)
    {
        m_dados.append(t);
        // The length takes a single byte, so only values up to 255 bytes fit; longer text needs
        // texto2.
        m_dados.append(static_cast<char>(valor.size()));
        m_dados.append(valor);
    }
    void texto2(char t, const QByteArray& valor)
    {
        m_dados.append(t);
        // The length takes two bytes, low byte first: a 300-byte path gives 0x2C then 0x01.
        m_dados.append(static_cast<char>(valor.size() & 0xff));
        m_dados.append(static_cast<char>((valor.size() >> 8) & 0xff));
        m_dados.append(valor);
    }
    void inteiro(char t, quint32 valor)
    {
        m_dados.append(t);
        // The four bytes go least significant first, in the same order that inteiroResposta reads
        // them back.
        for (int i = 0; i < 4; ++i)
            m_dados.append(static_cast<char>((valor >> (8 * i)) & 0xff));
    }
    const QByteArray& dados() const { return m_dados; }

private:
    QByteArray m_dados;
};

// Reads a little-endian integer of `bytes` bytes and moves `p` past it, so the caller's cursor
// lands on the next item; the two bytes 0x10 0x00 give 16.
quint32 inteiroResposta(const char*& p, int bytes)
{
    quint32 valor = 0;
    for (int i = 0; i < bytes; ++i)
        valor |= static_cast<quint32>(static_cast<unsigned char>(p[i])) << (8 * i);
    p += bytes;
    return valor;
}

// One attachment to the services manager, detached at the end.
class Sessao {
public:
    explicit Sessao(const db::ParametrosConexao& p)
    {
        const QString host = p.servidor.trimmed();
        // With the host "srv" the name is "srv:service_mgr"; with an empty host it is
        // "service_mgr" alone.
        const QByteArray nome = (host.isEmpty() ? QString() : host + QLatin1Char(':')).toUtf8() + "service_mgr";
        Buffer spb;
        spb.tag(isc_spb_version);
        spb.tag(isc_spb_current_version);
        spb.texto1(isc_spb_user_name, p.usuario.toUtf8());
        // An empty password is left out, so the attachment carries only the user name.
        if (!p.senha.isEmpty())
            spb.texto1(isc_spb_password, p.senha.toUtf8());
        ISC_STATUS_ARRAY status;
        isc_service_attach(status, static_cast<unsigned short>(nome.size()), nome.constData(), &m_handle,
                           static_cast<unsigned short>(spb.dados().size()), spb.dados().constData());
        // On a failed attach the handle goes back to 0, so the destructor does not detach a handle
        // that was never opened.
        if (status[0] == 1 && status[1] != 0)
            m_handle = 0;
        db::verificaStatus(status, QStringLiteral("Erro ao conectar no serviço de backup do servidor ") +
                                       (host.isEmpty() ? QStringLiteral("local") : host));
    }
    ~Sessao()
    {
        if (m_handle) {
            ISC_STATUS_ARRAY status;
            isc_service_detach(status, &m_handle);
        }
    }
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;

    void inicia(const Buffer& acao, const QString& contexto)
    {
        ISC_STATUS_ARRAY status;
        isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(acao.dados().size()),
                          acao.dados().constData());
        db::verificaStatus(status, contexto);
    }

    // One exchange: `envio` goes to the service's input, `pedidos` says what to read back.
    void consulta(const QByteArray& envio, const QByteArray& pedidos, QByteArray& resposta, const QString& contexto)
    {
        ISC_STATUS_ARRAY status;
        isc_service_query(status, &m_handle, nullptr, static_cast<unsigned short>(envio.size()), envio.constData(),
                          static_cast<unsigned short>(pedidos.size()), pedidos.constData(),
                          static_cast<unsigned short>(resposta.size()), resposta.data());
        db::verificaStatus(status, contexto);
    }

private:
    isc_svc_handle m_handle = 0;
};

// 65535 is the largest size the unsigned short length of isc_service_query can carry.
constexpr int kTamanhoResposta = 64 * 1024 - 1;
constexpr int kBlocoEntrada = 32 * 1024;

// Reads the service's verbose lines until it ends, feeding it `entrada` when it asks for input.
void acompanha(Sessao& sessao, const ServicoFirebird::Linha& linha, QIODevice* entrada, const QString& contexto)
{
    // Input is asked for only when there is a device to feed, so a backup never receives input
    // requests.
    QByteArray pedidos;
    if (entrada)
        pedidos.append(static_cast<char>(isc_info_svc_stdin));
    pedidos.append(static_cast<char>(isc_info_svc_line));
    QByteArray resposta(kTamanhoResposta, '\0');
    quint32 pedidoEntrada = 0;
    for (bool fim = false; !fim;) {
        QByteArray envio;
        // Answers the previous round's input request with at most 32 KiB: a request for 100000
        // bytes gets 32768 now, and the rest comes on later rounds when the service asks again.
        if (pedidoEntrada > 0) {
            Buffer bloco;
            bloco.texto2(isc_info_svc_line, entrada->read(qMin<qint64>(pedidoEntrada, kBlocoEntrada)));
            envio = bloco.dados();
        }
        sessao.consulta(envio, pedidos, resposta, contexto);
        // The request is cleared before parsing, so only a request in this answer makes the next
        // round send input.
        pedidoEntrada = 0;
        bool linhaLida = false;
        bool pendente = false;
        const char* p = resposta.constData();
        // Each item is a one-byte tag followed by its data, and the answer ends at isc_info_end.
        while (*p != isc_info_end) {
            const char item = *p++;
            if (item == isc_info_svc_stdin) {
                pedidoEntrada = inteiroResposta(p, 4);
            } else if (item == isc_info_svc_line) {
                const int tamanho = static_cast<int>(inteiroResposta(p, 2));
                if (tamanho > 0) {
                    linhaLida = true;
                    linha(QString::fromUtf8(p, tamanho).trimmed());
                }
                // The cursor moves past the text even when the line is empty, which keeps it on
                // the next tag.
                p += tamanho;
            } else if (item == isc_info_truncated || item == isc_info_data_not_ready) {
                // Truncated or not-ready output means the service has more to give, so the loop
                // asks again even though no line came.
                pendente = true;
            } else {
                // An unknown tag stops parsing of this answer, because the length of its data
                // cannot be known.
                break;
            }
        }
        // The service counts as finished only when an answer brings no line, nothing pending and
        // no request for input.
        fim = !linhaLida && !pendente && pedidoEntrada == 0;
    }
}

}  // namespace

ServicoFirebird::ServicoFirebird(db::ParametrosConexao parametros) : m_parametros(std::move(parametros)) {}

void ServicoFirebird::backup(const QString& arquivo, const Linha& linha)
{
    const QString contexto = QStringLiteral("Erro no backup da base de dados");
    Sessao sessao(m_parametros);
    Buffer acao;
    acao.tag(isc_action_svc_backup);
    acao.texto2(isc_spb_dbname, m_parametros.caminhoBanco.trimmed().toUtf8());
    acao.texto2(isc_spb_bkp_file, arquivo.toUtf8());
    acao.tag(isc_spb_verbose);
    sessao.inicia(acao, contexto);

    acompanha(sessao, linha, nullptr, contexto);
}

void ServicoFirebird::restaura(QIODevice& origem, const QString& caminho, const Linha& linha, bool substitui)
{
    const QString contexto = QStringLiteral("Erro na restauração da base de dados");
    Sessao sessao(m_parametros);
    Buffer acao;
    acao.tag(isc_action_svc_restore);
    // The literal "stdin" as the backup file makes the service read the backup from the input that
    // acompanha sends from `origem`.
    acao.texto2(isc_spb_bkp_file, QByteArrayLiteral("stdin"));
    acao.texto2(isc_spb_dbname, caminho.toUtf8());
    // With isc_spb_res_create the restore fails if `caminho` already exists; with
    // isc_spb_res_replace the file is overwritten.
    acao.inteiro(isc_spb_options, substitui ? isc_spb_res_replace : isc_spb_res_create);
    acao.tag(isc_spb_verbose);
    sessao.inicia(acao, contexto);

    acompanha(sessao, linha, &origem, contexto);
}

}  // namespace tarvo::backup
