#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace tarvo {
class TDM;
}

namespace tarvo::backup {

// Restore of the database from a backup archive: the backup is restored into a new file beside
// the database, checked (it opens, and its tables hold the rows the backup recorded) and only
// then put in place of the database; the old file goes only once the new one has opened. Any
// failure says why and leaves the database as it was. Only a user of a super group may restore,
// and only while no other workstation is connected.
class RestauracaoBanco {
public:
    using Linha = std::function<void(const QString& linha)>;

    // `linha` receives the lines of the status box.
    RestauracaoBanco(TDM& dm, Linha linha);

    // The restore of the list's row `cod`, after the operator's confirmation. True when the
    // database was replaced.
    bool Restaura(int cod, const QDateTime& momento = QDateTime::currentDateTime());

    // The same from an archive's path.
    bool RestauraArquivo(const QString& arquivo, const QDateTime& momento = QDateTime::currentDateTime());

private:
    bool permitida();
    QStringList outrasEstacoes();
    void executa(const QString& arquivo, const QString& pastaTemporaria, const QString& carimbo);
    void confere(const QString& caminhoNovo, const QString& contagens);
    void colocaNoLugar(const QString& caminhoNovo, const QString& bck, const QString& carimbo);
    void removeNovo(const QString& caminhoNovo);
    void desconecta();
    void reconecta();

    TDM& m_dm;
    Linha m_linha;
};

}  // namespace tarvo::backup
