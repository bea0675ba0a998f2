// The main window's Splash exchange.

#include "shell/Unit1.h"

#include "exchange/ExportLenexUnit.h"

void TExportLenForm::FormCreate(QObject* Sender) { FormCreate(Sender, Form1 ? Form1->LanguageFileName : QString()); }
