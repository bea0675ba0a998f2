#pragma once

#include "platform/LogMemo.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QTableView;

class TSqlRunner;

namespace platform {
class TSaveDialog;
}

// The debug window: the program log live, a command line for the timing
// console, saving the log to a text file, and (hidden) lines that run an SQL
// query or command on the competition database.
class TDebugForm : public QDialog {
    Q_OBJECT
public:
    explicit TDebugForm(QWidget* parent = nullptr);

    // Clears OnSendCommand.
    void FormCreate(QObject* Sender);
    // The set-up the main window's second start-up stage runs: grids and SQL
    // lines hidden, log memo below the command line, window hidden, 640 x 480.
    void SetUpAtStart();

    // Appends one line to the log memo.
    void AddLogLine(const QString& line);

    void ChatEKeyDown();
    // Run the typed statement unchanged through the program's shared query or
    // command (SqlRunner); nothing happens without one.
    void SQLQryEditKeyDown();
    void SQLCmdEditKeyDown();
    // Asks for a file and writes every memo line to it; a file that cannot be
    // written raises an exception to the application's handler.
    void SaveLogfile1Click(QObject* Sender);
    // Writes the memo lines to fileName, replacing it; throws on failure.
    void SaveLogTo(const QString& fileName) const;

    // Where a typed console line goes (sender, 8-bit line); empty until the
    // main window sets it.
    std::function<void(QObject*, const QByteArray&)> OnSendCommand;
    // The competition database's shared query and command, or null while
    // there is none; set when the program puts its windows together.
    std::function<TSqlRunner*()> SqlRunner;

    QLabel* ChatL = nullptr;
    QLineEdit* ChatE = nullptr;
    // The last lines of the log; lines wait while the window is hidden.
    platform::TLogMemo* DebugMemo = nullptr;
    QMenu* SaveLogPopup = nullptr;
    QAction* SaveLogfile1 = nullptr;
    platform::TSaveDialog* SaveLogDialog1 = nullptr;
    QLabel* QueryL = nullptr;
    QLineEdit* SQLQryEdit = nullptr;
    QLabel* CommandL = nullptr;
    QLineEdit* SQLCmdEdit = nullptr;
    QTableView* MeetDBGrid1 = nullptr;
    QTableView* SessionDBGrid1 = nullptr;
    QTableView* EventDBGrid1 = nullptr;
    QTableView* HeatDBGrid1 = nullptr;
    QTableView* LanesDBGrid1 = nullptr;
    QTableView* TimesDBGrid1 = nullptr;
    QTableView* SQLDBGrid1 = nullptr;
    QTableView* CompetitorsDBGrid1 = nullptr;
    QTableView* AgeGroupDBGrid1 = nullptr;
    QPlainTextEdit* VEXL26x8Memo = nullptr;
    QPlainTextEdit* VEXL16x2Memo = nullptr;
    QPlainTextEdit* VEXL26x5Memo = nullptr;
    QPlainTextEdit* VEXL26x2Memo = nullptr;
    QPlainTextEdit* VEXL21x2Memo = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillMemoToBottom();
};

extern TDebugForm* DebugForm;

// Shows a line of the program log in the debug window, when there is one,
// after the time of day and a TAB.
void ShowLogLineInDebugWindow(const QString& line);
