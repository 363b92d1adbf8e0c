#pragma once

#include <QString>

// Folders of a test run: the build's own, unless the environment names others.
namespace tarvo::teste {

QString pastaRefData();   // ../shared: schemas/, data/, samples/, layouts/
QString pastaFontes();    // the project's source tree
QString pastaBinarios();  // the build tree
QString pastaPki();       // the test PKI made by tests/pki/gera_pki.py
QString senhaPfx();       // password of the test PKCS#12 files

}  // namespace tarvo::teste
