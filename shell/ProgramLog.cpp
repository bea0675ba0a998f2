/*
 * Gives the main window its log lines, the texts for exceptions handed to it, and the debug
 * window's menu item. DebugLog passes a line to the core, whereas the two exception handlers build
 * ErrorText and write it straight to the log file, adding the sender's class and the unit worked
 * out by unitNameOf where the exception is not an AppException.
 */
#include "shell/Unit1.h"

#include "platform/AppException.h"
#include "shell/DebugUnit.h"

#include <QAction>
#include <QHash>

namespace {

// The unit a class of the program is declared in, for the text of an
// exception that escaped every handler.
QString unitNameOf(const QObject* sender)
{
    if (!sender)
        return {};
    const QString className = QString::fromLatin1(sender->metaObject()->className());
    // These classes do not follow the naming rule below, which would turn TForm1 into Form1Unit
    // and TExportLenForm into ExportLenUnit, so they are looked up first.
    static const QHash<QString, QString> irregular{
        {QStringLiteral("TForm1"), QStringLiteral("Unit1")},
        {QStringLiteral("TCommdialog"), QStringLiteral("CommDialogUnit")},
        {QStringLiteral("TExportLenForm"), QStringLiteral("ExportLenexUnit")},
        {QStringLiteral("TImportLenForm"), QStringLiteral("ImportLenexUnit")},
    };
    if (const auto found = irregular.constFind(className); found != irregular.constEnd())
        return found.value();
    if (className.startsWith(QLatin1Char('Q')))
        return QStringLiteral("Qt");
    if (!className.startsWith(QLatin1Char('T')))
        return className;
    // TEditHeat: EditHeatUnit, TSettingsForm: SettingsUnit, TLane: LaneUnit.
    QString unit = className.mid(1);
    // The length test keeps a name that is nothing but Form from becoming empty.
    if (unit.endsWith(QLatin1String("Form")) && unit.size() > 4)
        unit.chop(4);
    return unit + QStringLiteral("Unit");
}

} // namespace

void TForm1::DebugLog(const QString& text)
{
    core_.Log(text);
}

void TForm1::CatchAppException(QObject* Sender, const std::exception& E)
{
    if (const auto* own = dynamic_cast<const AppException*>(&E)) {
        ErrorText = own->standardText();
    } else {
        const QString className = Sender ? QString::fromLatin1(Sender->metaObject()->className()) : QString();
        ErrorText = QStringLiteral("Exception occured: CatchAppException ") + unitNameOf(Sender) + QLatin1Char(' ')
                    + className + QLatin1Char(' ') + QString::fromUtf8(E.what());
    }
    DebugLogFile.Write(ErrorText);
}

void TForm1::CatchUnknownException(QObject* Sender)
{
    const QString className = Sender ? QString::fromLatin1(Sender->metaObject()->className()) : QString();
    ErrorText = QStringLiteral("Exception occured: CatchAppException ") + unitNameOf(Sender) + QLatin1Char(' ')
                + className + QLatin1Char(' ');
    DebugLogFile.Write(ErrorText);
}

void TForm1::DatabaseError(const QString& dataSetClassName, const QString& message)
{
    DebugLog(QStringLiteral("Form 1 Database Error: ") + dataSetClassName + QLatin1Char(' ') + message);
}

void TForm1::Debug1Click(QObject* Sender)
{
    Q_UNUSED(Sender);
    // The debug window is created after the main window and destroyed before it, so the pointer
    // can be null here.
    if (DebugForm)
        DebugForm->setVisible(Debug1->isChecked());
}

void TForm1::Help1Click(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Sets the tick from the window's real state, so it is right even if the window was hidden
    // without Debug1Click.
    Debug1->setChecked(DebugForm && DebugForm->isVisible());
}
