#include "timing/SyncUnit.h"

TSyncForm* SyncForm = nullptr;

TSyncForm::TSyncForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SyncForm"));
    setWindowTitle(QStringLiteral("Enter sync time"));
}

void TSyncForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
