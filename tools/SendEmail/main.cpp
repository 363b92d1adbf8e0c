// Veltrano_Send_Email.exe FOLDER MESSAGE: sends the message file MESSAGE (relative to FOLDER)
// with the SMTP account of the file beside it, then writes MESSAGE + "Ok", or MESSAGE + "Erro"
// holding the error text. Exit status 0 when sent, 1 when not, 2 when misused.

#include "EnvioMensagem.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() != 3) {
        QTextStream(stderr) << "Uso: Veltrano_Send_Email.exe PASTA ARQUIVO_EMAIL\n";
        return 2;
    }
    return tarvo::email::enviaMensagemDaFila(argumentos[1], argumentos[2]) ? 0 : 1;
}
