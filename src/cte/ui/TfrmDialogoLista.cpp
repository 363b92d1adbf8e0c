/*
 * Builds a modal dialog from a Definicao, with one form row per Campo in order. Each field widget
 * is named "edt" plus its column and is bound through VinculoCampos to that column of the data
 * set. The widget type follows Tipo, and "Salvar" and "Cancelar" only accept or reject, leaving
 * the data set to whoever opened the dialog.
 */
#include "cte/ui/TfrmDialogoLista.h"

#include "db/DataSet.h"
#include "registers/ui/CamposCadastro.h"
#include "shell/ui/NavegacaoTeclado.h"
#include "shell/ui/VinculoCampos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::ui {

TfrmDialogoLista::TfrmDialogoLista(const Definicao& definicao, db::DataSet& dados, QWidget* parent)
    : QDialog(parent), m_dados(dados), m_vinculo(new VinculoCampos(dados, this)), m_form(new QFormLayout)
{
    // definicao.classe becomes the dialog's object name, which is how code finds this particular
    // dialog.
    setObjectName(definicao.classe);
    setWindowTitle(definicao.titulo);
    setModal(true);
    for (const Campo& c : definicao.campos) {
        const QString nome = QStringLiteral("edt") + c.coluna;
        QWidget* widget = nullptr;
        switch (c.tipo) {
            case Tipo::Opcoes: {
                QComboBox* combo = comboOpcoes(nome, c.opcoes, this);
                m_vinculo->liga(combo, c.coluna);
                widget = combo;
                break;
            }
            case Tipo::Data: {
                QDateEdit* data = caixaData(nome, this);
                m_vinculo->liga(data, c.coluna);
                widget = data;
                break;
            }
            case Tipo::Memo: {
                auto* memo = new QPlainTextEdit(this);
                memo->setObjectName(nome);
                m_vinculo->liga(memo, c.coluna);
                widget = memo;
                break;
            }
            // Texto, Inteiro and Decimal all end up here and share a line edit, which differs only
            // in the binding format.
            default: {
                auto* caixa = new QLineEdit(this);
                caixa->setObjectName(nome);
                // A tamanho of zero or less keeps the line edit's default length limit.
                if (c.tamanho > 0)
                    caixa->setMaxLength(c.tamanho);
                // The mapping is Tipo::Inteiro to Formato::Inteiro and Tipo::Decimal to
                // Formato::Decimal, and everything else here (Texto) to Formato::Texto.
                const auto formato = c.tipo == Tipo::Inteiro   ? VinculoCampos::Formato::Inteiro
                                     : c.tipo == Tipo::Decimal ? VinculoCampos::Formato::Decimal
                                                               : VinculoCampos::Formato::Texto;
                m_vinculo->liga(caixa, c.coluna, formato);
                widget = caixa;
                break;
            }
        }
        m_form->addRow(c.rotulo, widget);
    }
    auto* botoes = new QDialogButtonBox(this);
    QPushButton* salvar = botoes->addButton(QStringLiteral("Salvar"), QDialogButtonBox::AcceptRole);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    QPushButton* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    // These connections only close the dialog with a result code. No post or cancel reaches the
    // data set from here.
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(botoes);
    instalaNavegacaoTeclado(this);
}

// The form layout sits above the button box in the vertical layout, so rows added later appear
// under the fields but above "Salvar" and "Cancelar".
void TfrmDialogoLista::acrescentaLinha(const QString& rotulo, QWidget* widget)
{
    m_form->addRow(rotulo, widget);
}

QWidget* TfrmDialogoLista::campo(const QString& coluna) const
{
    // Searches child objects by name and returns nullptr for a column that has no field.
    return findChild<QWidget*>(QStringLiteral("edt") + coluna);
}

}  // namespace tarvo::ui
