#pragma once

#include "db/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace tarvo::ui {

// Ties edit widgets to the fields of a DataSet, both ways: the widgets show the current row
// (or the row being inserted or edited), and what the operator types goes into the field,
// putting the row in edit state first. A descendant of the register window binds its
// "Manutenção" widgets once:
//   vinculo().liga(edtNome, "NOME_GRUPO");
//   vinculo().liga(edtCodigo, "COD_GRUPO", VinculoCampos::Formato::Inteiro);
//   vinculo().liga(cbSuper, "SUPER_GRUPO");      // item data, else item text, is the value
//   vinculo().liga(chkAtivo, "ATIVO", "S", "N");
//   vinculo().liga(dtAdmissao, "DATA_ADM_FUN");  // the minimum date stands for empty
//   vinculo().liga(memoObs, "OBS");
// Empty text is written as NULL. A write the data set refuses restores the widget and is
// reported by `falhou`.
class VinculoCampos : public QObject {
    Q_OBJECT
public:
    enum class Formato { Texto, Inteiro, Decimal };

    explicit VinculoCampos(db::DataSet& dados, QObject* parent = nullptr);
    ~VinculoCampos() override;

    void liga(QLineEdit* caixa, const QString& campo, Formato formato = Formato::Texto);
    void liga(QComboBox* combo, const QString& campo);
    void liga(QCheckBox* marca, const QString& campo, const QVariant& marcado = QStringLiteral("S"),
              const QVariant& desmarcado = QStringLiteral("N"));
    void liga(QDateEdit* data, const QString& campo);
    void liga(QPlainTextEdit* memo, const QString& campo);

    // Shows the data set's values in every bound widget.
    void recarrega();

signals:
    void falhou(const QString& mensagem);

private:
    struct Ligacao {
        QPointer<QWidget> widget;
        QString campo;
        std::function<void(const QVariant&)> mostra;
        std::function<QVariant()> le;
    };

    Ligacao& adiciona(QWidget* widget, const QString& campo);
    void mostra(Ligacao& ligacao);
    void escreve(Ligacao& ligacao);
    void aoMudarValor(const QString& campo);

    db::DataSet& m_dados;
    std::vector<std::unique_ptr<Ligacao>> m_ligacoes;
    QWidget* m_escrevendo = nullptr;
    bool m_mostrando = false;
};

}  // namespace tarvo::ui
