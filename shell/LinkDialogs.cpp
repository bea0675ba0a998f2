// The console link's dialogs, as the program creates them: in the main
// window's language.

#include "shell/Unit1.h"
#include "timing/CommDialogUnit.h"
#include "timing/SyncUnit.h"

void TCommdialog::FormCreate(QObject* Sender)
{
    FormCreate(Sender, Form1 ? Form1->LanguageFileName : QString());
}

void TSyncForm::FormCreate(QObject* Sender)
{
    FormCreate(Sender, Form1 ? Form1->LanguageFileName : QString());
}
