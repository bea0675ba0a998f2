#include "results/ClassFormUnit.h"

TClassForm* ClassForm = nullptr;

TClassForm::TClassForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ClassForm"));
    setWindowTitle(QStringLiteral("Classification"));
}

void TClassForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
