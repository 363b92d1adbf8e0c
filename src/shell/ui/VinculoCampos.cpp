/*
 * Each liga call records a Ligacao that holds a guarded widget pointer, the upper-cased field name
 * and two closures: one shows a value in the widget and one reads it back. Data set signals run
 * mostra for every binding, or only for the bindings of one field. The widget's user-edit signals
 * run escreve, which writes through defineValor. m_mostrando keeps programmatic widget changes
 * from being written back, and m_escrevendo keeps the widget being typed into from being
 * redisplayed by its own write.
 */
#include "shell/ui/VinculoCampos.h"

#include "shell/ui/FormatoExibicao.h"
#include "shell/ui/TextoErro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tarvo::ui {

namespace {
// Blank text becomes null, and so does a number that does not parse; the Texto format returns the
// untrimmed text.
QVariant valorDoTexto(const QString& texto, VinculoCampos::Formato formato)
{
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        return {};
    bool ok = false;
    switch (formato) {
        case VinculoCampos::Formato::Inteiro: {
            const qint64 numero = limpo.toLongLong(&ok);
            return ok ? QVariant(numero) : QVariant();
        }
        case VinculoCampos::Formato::Decimal: {
            // Decimals are parsed with localeBrasil(), the same locale that textoDoValor formats
            // with.
            const double numero = localeBrasil().toDouble(limpo, &ok);
            return ok ? QVariant(numero) : QVariant();
        }
        case VinculoCampos::Formato::Texto:
            break;
    }
    return texto;
}

QString textoDoValor(const QVariant& valor, VinculoCampos::Formato formato)
{
    if (formato == VinculoCampos::Formato::Decimal && !valor.isNull())
        return localeBrasil().toString(valor.toDouble(), 'f', 2);
    return textoExibicao(valor);
}
}  // namespace

VinculoCampos::VinculoCampos(db::DataSet& dados, QObject* parent) : QObject(parent), m_dados(dados)
{
    connect(&m_dados, &db::DataSet::registroMudou, this, &VinculoCampos::recarrega);
    connect(&m_dados, &db::DataSet::valorMudou, this, &VinculoCampos::aoMudarValor);
    connect(&m_dados, &db::DataSet::estadoMudou, this, [this](db::DataSet::Estado estado) {
        if (estado == db::DataSet::Estado::Fechado)
            recarrega();
    });
}

VinculoCampos::~VinculoCampos() = default;

VinculoCampos::Ligacao& VinculoCampos::adiciona(QWidget* widget, const QString& campo)
{
    // Each binding lives in its own heap block, so the references that the widgets' lambdas
    // capture stay valid as the vector grows.
    m_ligacoes.push_back(std::make_unique<Ligacao>());
    Ligacao& ligacao = *m_ligacoes.back();
    ligacao.widget = widget;
    // Upper-cased once here, so every field-name comparison uses the same case.
    ligacao.campo = campo.toUpper();
    return ligacao;
}

void VinculoCampos::liga(QLineEdit* caixa, const QString& campo, Formato formato)
{
    Ligacao& l = adiciona(caixa, campo);
    l.mostra = [caixa, formato](const QVariant& valor) { caixa->setText(textoDoValor(valor, formato)); };
    l.le = [caixa, formato] { return valorDoTexto(caixa->text(), formato); };
    // textEdited fires only for the operator's typing and not for setText, so showing a value
    // writes nothing back.
    connect(caixa, &QLineEdit::textEdited, this, [this, &l] { escreve(l); });
    if (formato != Formato::Texto)
        connect(caixa, &QLineEdit::editingFinished, this, [this, &l] { mostra(l); });
    mostra(l);
}

void VinculoCampos::liga(QComboBox* combo, const QString& campo)
{
    Ligacao& l = adiciona(combo, campo);
    l.mostra = [combo](const QVariant& valor) {
        int indice = -1;
        if (!valor.isNull()) {
            indice = combo->findData(valor);
            // A value not found in the item data is looked up by item text; when nothing matches,
            // or the value is null, the combo is left with no current item.
            if (indice < 0)
                indice = combo->findText(valor.toString().trimmed());
        }
        combo->setCurrentIndex(indice);
    };
    l.le = [combo]() -> QVariant {
        const int indice = combo->currentIndex();
        if (indice < 0)
            return {};
        const QVariant dado = combo->itemData(indice);
        return dado.isValid() ? dado : QVariant(combo->itemText(indice));
    };
    connect(combo, &QComboBox::activated, this, [this, &l] { escreve(l); });
    mostra(l);
}

void VinculoCampos::liga(QCheckBox* marca, const QString& campo, const QVariant& marcado, const QVariant& desmarcado)
{
    Ligacao& l = adiciona(marca, campo);
    l.mostra = [marca, marcado](const QVariant& valor) {
        // Checked only when the trimmed value equals marcado; null or any other value, desmarcado
        // included, leaves it unchecked.
        marca->setChecked(!valor.isNull() && valor.toString().trimmed() == marcado.toString());
    };
    l.le = [marca, marcado, desmarcado] { return marca->isChecked() ? marcado : desmarcado; };
    connect(marca, &QCheckBox::clicked, this, [this, &l] { escreve(l); });
    mostra(l);
}

void VinculoCampos::liga(QDateEdit* data, const QString& campo)
{
    Ligacao& l = adiciona(data, campo);
    // The minimum date stands for null and is shown as a blank.
    data->setSpecialValueText(QStringLiteral(" "));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    l.mostra = [data](const QVariant& valor) { data->setDate(valor.isNull() ? data->minimumDate() : valor.toDate()); };
    l.le = [data]() -> QVariant { return data->date() == data->minimumDate() ? QVariant() : QVariant(data->date()); };
    // dateChanged also fires for the setDate done by mostra; m_mostrando stops that change from
    // being written.
    connect(data, &QDateEdit::dateChanged, this, [this, &l] { escreve(l); });
    mostra(l);
}

void VinculoCampos::liga(QPlainTextEdit* memo, const QString& campo)
{
    Ligacao& l = adiciona(memo, campo);
    l.mostra = [memo](const QVariant& valor) {
        const QString texto = valor.toString();
        // Setting the text only when it differs avoids resetting the cursor and avoids the
        // textChanged that would follow.
        if (memo->toPlainText() != texto)
            memo->setPlainText(texto);
    };
    l.le = [memo]() -> QVariant {
        const QString texto = memo->toPlainText();
        return texto.isEmpty() ? QVariant() : QVariant(texto);
    };
    connect(memo, &QPlainTextEdit::textChanged, this, [this, &l] { escreve(l); });
    mostra(l);
}

void VinculoCampos::recarrega()
{
    for (auto& ligacao : m_ligacoes)
        mostra(*ligacao);
}

void VinculoCampos::aoMudarValor(const QString& campo)
{
    for (auto& ligacao : m_ligacoes)
        if (ligacao->campo == campo && ligacao->widget != m_escrevendo)
            mostra(*ligacao);
}

void VinculoCampos::mostra(Ligacao& ligacao)
{
    if (!ligacao.widget)
        return;
    // A closed data set or an unknown field shows as null, which clears the widget.
    const bool temValor = m_dados.aberto() && m_dados.temCampo(ligacao.campo);
    m_mostrando = true;
    ligacao.mostra(temValor ? m_dados.valor(ligacao.campo) : QVariant());
    m_mostrando = false;
}

void VinculoCampos::escreve(Ligacao& ligacao)
{
    if (m_mostrando || !ligacao.widget)
        return;
    // When no row is being edited and there is nothing to edit, the widget goes back to the data
    // set's value instead of writing.
    if (!m_dados.editando() && (!m_dados.aberto() || m_dados.vazio())) {
        mostra(ligacao);
        return;
    }
    m_escrevendo = ligacao.widget;
    try {
        m_dados.defineValor(ligacao.campo, ligacao.le());
        m_escrevendo = nullptr;
    } catch (const std::exception& erro) {
        m_escrevendo = nullptr;
        // A refused value is replaced in the widget by the stored one; when the error text is
        // empty, the widget is restored without a signal.
        mostra(ligacao);
        const QString texto = textoDoErro(erro);
        if (!texto.isEmpty())
            emit falhou(texto);
    }
}

}  // namespace tarvo::ui
