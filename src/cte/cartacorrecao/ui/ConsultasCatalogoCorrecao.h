#pragma once

#include "shell/ui/TfrmConsNovos.h"

namespace tarvo::cte {

// The catalogue look-ups list their rows in the order of the search column.
class TfrmConsCatalogo : public ui::TfrmConsNovos {
    Q_OBJECT
public:
    using TfrmConsNovos::TfrmConsNovos;

protected:
    void defineConsultaCatalogo(const ui::ConsultaFiltravel& consulta);
    void Filtrar() override;

private:
    ui::ConsultaFiltravel m_consulta;
};

// Look-up of the correctable groups of the CT-e, by group or description.
class TfrmConsGrupoCorrecao : public TfrmConsCatalogo {
    Q_OBJECT
public:
    TfrmConsGrupoCorrecao(db::Conexao& conexao, Interacao& interacao, QWidget* parent = nullptr);
};

// Look-up of the fields offered for correction, of one group (every group when empty), by group,
// field or description.
class TfrmConsCampoCorrecao : public TfrmConsCatalogo {
    Q_OBJECT
public:
    TfrmConsCampoCorrecao(db::Conexao& conexao, Interacao& interacao, const QString& grupo, QWidget* parent = nullptr);
};

}  // namespace tarvo::cte
