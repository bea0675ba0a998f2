/*
 * Shows the running log and offers entry lines for console commands and SQL, together with sample
 * grids and board texts. Log lines enter through ShowLogLineInDebugWindow, which stamps them with
 * the time and passes them to the memo. The entry lines hand their text to OnSendCommand or
 * SqlRunner, which come from outside and may be unset. SetUpAtStart hides the SQL parts and the
 * grids, and fillMemoToBottom keeps the memo stretched over everything below the entry lines.
 */
#include "shell/DebugUnit.h"

#include "database/SqlRunner.h"
#include "platform/AppException.h"
#include "platform/ClockService.h"
#include "platform/CodePages.h"
#include "platform/FileDialogs.h"
#include "platform/LocaleService.h"
#include "platform/LogMemo.h"
#include "platform/WholeFileSave.h"
#include "timing/ConsoleCommands.h"

#include <QAction>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTime>

// While this is null, log lines for the window are dropped.
TDebugForm* DebugForm = nullptr;

namespace {

constexpr int kCommandLineBottom = 28;

// Fills the memo with a column ruler: 2 lines at width 16 give "1234567890123456" twice. The digit
// string is 32 characters long, so a greater width would still give 32.
QPlainTextEdit* boardSample(QWidget* parent, const char* name, int lines, int width, QRect geometry)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QString digits = QStringLiteral("12345678901234567890123456789012").left(width);
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << digits;
    memo->setPlainText(text.join(QLatin1Char('\n')));
    memo->setGeometry(geometry);
    return memo;
}

// All grids get the same rectangle and so lie on top of each other; the caller keeps them apart by
// object name.
QTableView* grid(QWidget* parent, const char* name)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setGeometry(0, 300, 200, 100);
    return view;
}

} // namespace

TDebugForm::TDebugForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DebugForm"));
    setWindowTitle(QStringLiteral("Debug"));
    resize(640, 480);

    ChatL = new QLabel(QStringLiteral("Send To Timing:"), this);
    ChatL->setObjectName(QStringLiteral("ChatL"));
    ChatL->setGeometry(4, 4, 96, 20);
    // Ready to ask the console for its version, the usual first question.
    ChatE = new QLineEdit(QString::fromLatin1(ConsoleCommands::VersionQuery()).trimmed(), this);
    ChatE->setObjectName(QStringLiteral("ChatE"));
    ChatE->setGeometry(104, 2, 160, 22);
    connect(ChatE, &QLineEdit::returnPressed, this, &TDebugForm::ChatEKeyDown);

    QueryL = new QLabel(QStringLiteral("Query:"), this);
    QueryL->setObjectName(QStringLiteral("QueryL"));
    QueryL->setGeometry(272, 4, 44, 20);
    SQLQryEdit = new QLineEdit(this);
    SQLQryEdit->setObjectName(QStringLiteral("SQLQryEdit"));
    SQLQryEdit->setGeometry(318, 2, 140, 22);
    connect(SQLQryEdit, &QLineEdit::returnPressed, this, &TDebugForm::SQLQryEditKeyDown);
    CommandL = new QLabel(QStringLiteral("Command:"), this);
    CommandL->setObjectName(QStringLiteral("CommandL"));
    CommandL->setGeometry(462, 4, 60, 20);
    SQLCmdEdit = new QLineEdit(this);
    SQLCmdEdit->setObjectName(QStringLiteral("SQLCmdEdit"));
    SQLCmdEdit->setGeometry(524, 2, 112, 22);
    connect(SQLCmdEdit, &QLineEdit::returnPressed, this, &TDebugForm::SQLCmdEditKeyDown);

    DebugMemo = new platform::TLogMemo(this);
    DebugMemo->setObjectName(QStringLiteral("DebugMemo"));
    DebugMemo->setReadOnly(true);
    DebugMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    DebugMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DebugMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DebugMemo->setGeometry(0, kCommandLineBottom, 640, 280);
    // With this policy the memo emits customContextMenuRequested instead of opening its standard
    // edit menu. The position comes in memo coordinates, hence mapToGlobal below.
    DebugMemo->setContextMenuPolicy(Qt::CustomContextMenu);

    SaveLogPopup = new QMenu(this);
    SaveLogPopup->setObjectName(QStringLiteral("SaveLogPopup"));
    SaveLogfile1 = SaveLogPopup->addAction(QStringLiteral("Save Logfile"));
    SaveLogfile1->setObjectName(QStringLiteral("SaveLogfile1"));
    connect(SaveLogfile1, &QAction::triggered, this, [this] { SaveLogfile1Click(SaveLogfile1); });
    connect(DebugMemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { SaveLogPopup->popup(DebugMemo->mapToGlobal(at)); });

    SaveLogDialog1 = new platform::TSaveDialog(this);
    SaveLogDialog1->setObjectName(QStringLiteral("SaveLogDialog1"));
    SaveLogDialog1->DefaultExt = QStringLiteral("txt");
    SaveLogDialog1->FileName = QStringLiteral("TarvelonLogFile");
    SaveLogDialog1->Filter = QStringLiteral("*.txt|*.txt");

    MeetDBGrid1 = grid(this, "MeetDBGrid1");
    SessionDBGrid1 = grid(this, "SessionDBGrid1");
    EventDBGrid1 = grid(this, "EventDBGrid1");
    HeatDBGrid1 = grid(this, "HeatDBGrid1");
    LanesDBGrid1 = grid(this, "LanesDBGrid1");
    TimesDBGrid1 = grid(this, "TimesDBGrid1");
    SQLDBGrid1 = grid(this, "SQLDBGrid1");
    CompetitorsDBGrid1 = grid(this, "CompetitorsDBGrid1");
    AgeGroupDBGrid1 = grid(this, "AgeGroupDBGrid1");

    VEXL26x8Memo = boardSample(this, "VEXL26x8Memo", 8, 26, {0, 312, 220, 140});
    VEXL16x2Memo = boardSample(this, "VEXL16x2Memo", 2, 16, {224, 312, 140, 44});
    VEXL26x5Memo = boardSample(this, "VEXL26x5Memo", 5, 26, {368, 312, 220, 92});
    VEXL26x2Memo = boardSample(this, "VEXL26x2Memo", 2, 26, {224, 360, 220, 44});
    VEXL21x2Memo = boardSample(this, "VEXL21x2Memo", 2, 21, {224, 408, 180, 44});

}

void TDebugForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Drops any sender set earlier, so OnSendCommand has to be assigned after FormCreate.
    OnSendCommand = nullptr;
}

void TDebugForm::SetUpAtStart()
{
    for (QTableView* view : {MeetDBGrid1, SessionDBGrid1, EventDBGrid1, HeatDBGrid1, LanesDBGrid1, TimesDBGrid1,
                             SQLDBGrid1, CompetitorsDBGrid1, AgeGroupDBGrid1})
        view->hide();
    // Called directly because Qt holds back resize events while a window is hidden.
    fillMemoToBottom();
    hide();
    // The list type is spelled out because labels and line edits have no common type that the
    // compiler could deduce.
    for (QWidget* widget : std::initializer_list<QWidget*>{CommandL, SQLCmdEdit, QueryL, SQLQryEdit})
        widget->hide();
    resize(640, 480);
}

// Stretches the memo from its own top edge to the bottom of the window: at height 480 with the top
// at 28 it becomes 452 high. qMax keeps the height from going negative in a very low window, and
// raise() puts the memo above the board samples that share this area.
void TDebugForm::fillMemoToBottom()
{
    DebugMemo->setGeometry(0, DebugMemo->y(), width(), qMax(0, height() - DebugMemo->y()));
    DebugMemo->raise();
}

void TDebugForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fillMemoToBottom();
}

void TDebugForm::AddLogLine(const QString& line)
{
    DebugMemo->appendLine(line);
}

// Gives each line the form "14:05:09", a tab and the text, with the locale's time separator in
// place of the colons.
void ShowLogLineInDebugWindow(const QString& line)
{
    if (!DebugForm)
        return;
    const QChar separator = platform::localeSeparators().timeSeparator;
    const QString format = QStringLiteral("HH%1mm%1ss").arg(separator);
    // The program's clock: Qt's own local clock looks the zone up again at every call.
    const QTime now = platform::clockService().now().time();
    DebugForm->AddLogLine(now.toString(format) + QLatin1Char('\t') + line);
}

void TDebugForm::ChatEKeyDown()
{
    // The text is converted to Windows-1252 bytes, and the entry field is passed along as the
    // sender. Without a handler, Enter does nothing.
    if (OnSendCommand)
        OnSendCommand(ChatE, platform::toWindows1252(ChatE->text()));
}

void TDebugForm::SQLQryEditKeyDown()
{
    // The runner is fetched anew at each Enter, so it may come and go while the window exists. An
    // unset function and a null runner both mean that nothing is run.
    if (TSqlRunner* sql = SqlRunner ? SqlRunner() : nullptr)
        sql->Query(SQLQryEdit->text());
}

void TDebugForm::SQLCmdEditKeyDown()
{
    if (TSqlRunner* sql = SqlRunner ? SqlRunner() : nullptr)
        sql->Command(SQLCmdEdit->text());
}

void TDebugForm::SaveLogfile1Click(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Cancelling the dialog writes nothing.
    if (SaveLogDialog1->Execute())
        SaveLogTo(SaveLogDialog1->FileName);
}

// Writes the log as UTF-8 with a newline after every line, the last one included, so the lines "a"
// and "b" become "a\nb\n". A failed save is raised as an AppException with the file name and the
// reason.
void TDebugForm::SaveLogTo(const QString& fileName) const
{
    // The flush has to come before the document is read, as the loop sees only what is in the
    // document.
    DebugMemo->flush();
    const QTextDocument* document = DebugMemo->document();
    QByteArray text;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A QTextDocument has one block even when it holds no text; without this test the file
        // would contain a lone newline.
        if (block == document->begin() && !block.next().isValid() && block.text().isEmpty())
            break; // an empty memo saves an empty file
        text += block.text().toUtf8();
        text += '\n';
    }
    QString error;
    if (!platform::saveWholeFile(fileName, text, error))
        throw AppException(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, error), "EFCreateError");
}
