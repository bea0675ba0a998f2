#include "timing/CommDialogUnit.h"

TCommdialog* Commdialog = nullptr;

TCommdialog::TCommdialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Commdialog"));
    setWindowTitle(QStringLiteral("Communication state"));
}

void TCommdialog::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
