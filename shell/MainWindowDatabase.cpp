#include "shell/Unit1.h"

#include "database/CourseLength.h"
#include "database/navigation/EditorSessions.h"
#include "database/navigation/NavigationControl.h"
#include "platform/FileDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace {

CompetitionDatabase::Caller callerOf(TForm1* window, QObject* sender)
{
    if (sender == window)
        return CompetitionDatabase::Caller::StartUp;
    if (sender && sender == window->NewFile)
        return CompetitionDatabase::Caller::NewAborted;
    return CompetitionDatabase::Caller::Menu;
}

// Runs one of the window's file dialogs, starting at the folder with the file
// name preset; empty when cancelled. Without a file name, a dialog that may
// keep its caller's preset starts at the name the caller put into it (the
// start-up presets the database it could not find).
QString runDialog(platform::TFileDialogBase* dialog, const QString& folder, const QString& fileName,
                  bool keepCallersName = false)
{
    if (!dialog)
        return {};
    if (fileName.isEmpty() && keepCallersName && !dialog->FileName.isEmpty()) {
        dialog->InitialDir.clear();
    } else if (fileName.isEmpty()) {
        dialog->InitialDir = folder;
        dialog->FileName.clear();
    } else {
        dialog->InitialDir.clear();
        dialog->FileName = QDir(folder).filePath(fileName);
    }
    return dialog->Execute() ? dialog->FileName : QString();
}

} // namespace

void TForm1::CreateDatabase()
{
    ReleaseDatabase();
    core_.CreateDatabase();
    CompetitionDatabase& database = *Database;
    database.onCaption = [this](const QString& caption) { setWindowTitle(caption); };
    database.onResetNavigation = [this] { ForgetCurrentIds(); };
    // The start-up may end the program before the message loop runs, so the
    // quit waits for the loop.
    database.onTerminate = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
    database.chooseExistingFile = [this](const QString& folder, const QString& fileName) {
        return runDialog(OpenDatabaseDialog, folder, fileName);
    };
    database.chooseNewFile = [this](const QString& folder, const QString& fileName) {
        return runDialog(SaveDatabaseDialog, folder, fileName, true);
    };
    // The tables' edit, post and delete failures reach DebugLog through the
    // database's log with the text of DatabaseError.

    ConnectEditors();

    if (Open1) {
        disconnect(Open1, &QAction::triggered, this, nullptr);
        connect(Open1, &QAction::triggered, this, [this] { Open1Click(Open1); });
    }
    if (NewFile) {
        disconnect(NewFile, &QAction::triggered, this, nullptr);
        connect(NewFile, &QAction::triggered, this, [this] { NewFileClick(NewFile); });
    }
}

void TForm1::ReleaseDatabase()
{
    Navigation.reset();
    EditorSessions.reset();
    core_.ReleaseDatabase();
}

bool TForm1::LoadDatabase(const QString& FileName)
{
    if (!Database)
        return false;
    Database->ProgramCaption = ProgramCaption;
    Database->CommonDocumentsDir = core_.CommonDocumentsDir;
    return Database->LoadDatabase(FileName);
}

void TForm1::Open1Click(QObject* Sender)
{
    if (!Database)
        return;
    Database->ProgramCaption = ProgramCaption;
    Database->CommonDocumentsDir = core_.CommonDocumentsDir;
    Database->Open1Click(callerOf(this, Sender));
}

void TForm1::NewFileClick(QObject* Sender)
{
    if (!Database)
        return;
    Database->ProgramCaption = ProgramCaption;
    Database->CommonDocumentsDir = core_.CommonDocumentsDir;
    Database->NewFileClick(callerOf(this, Sender));
}

platform::RowSet TForm1::SendSQLQry(const QString& SQL, const QVariantList& values)
{
    return Database ? Database->SendSQLQry(SQL, values) : platform::RowSet();
}

bool TForm1::SendSQLCmd(const QString& SQL, const QVariantList& values)
{
    return Database && Database->SendSQLCmd(SQL, values);
}

QString TForm1::CourseFromPoolLength(int PoolLength)
{
    return ::CourseFromPoolLength(PoolLength);
}
