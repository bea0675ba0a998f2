#include "boards/LumarControlUnit.h"

TLumarControl* LumarControl = nullptr;

TLumarControl::TLumarControl(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LumarControl"));
    setWindowTitle(QStringLiteral("Intermission control"));
}

void TLumarControl::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}
