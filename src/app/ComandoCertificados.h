#pragma once

namespace tarvo {

// "tarvo [--home DIR] certificados cadeia ARQUIVO": installs the authorities' chain the tax
// authorities' servers present (the ICP-Brasil chain as published: .cer/.crt in DER or PEM, a
// PKCS#7 bundle or a ZIP of these) into the home's trust bundle. Needs no database.
// 0 when installed, 2 for a wrong command line, 3 when the file was refused.
int executaComandoCertificados(int argc, char* argv[]);

}  // namespace tarvo
