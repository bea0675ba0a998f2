/*
 * A modal window that shows a text file and, on "Import", parses what the box holds. LoadText
 * fills the box, BoxLines gives its lines, and RunParser turns an unreadable file into a message
 * and a false result that keeps the window open. The model is made at the first show or the first
 * call of Model, whichever comes first, and lasts until FormDestroy or the end of the dialog.
 */
#include "exchange/TextImportDialog.h"

#include "exchange/ImportModel.h"
#include "platform/CodePages.h"
#include "platform/MessageBoxService.h"
#include "platform/WaitCursor.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// While this is empty ShowModal runs the normal modal loop; once set, it answers for every dialog
// of this class.
std::function<int(TTextImportDialog& dialog)> TTextImportDialog::ModalRunner;

TTextImportDialog::TTextImportDialog(QWidget* parent, const QString& name)
    : QDialog(parent)
{
    setObjectName(name);

    ImportFile = new QPlainTextEdit(this);
    ImportFile->setObjectName(QStringLiteral("ImportFile"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    ImportFile->setFont(font);
    // With the fixed-pitch font, unwrapped lines keep the columns of a report under one another.
    ImportFile->setLineWrapMode(QPlainTextEdit::NoWrap);
    ImportFile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ImportFile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    CancelB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelB->setObjectName(QStringLiteral("CancelB"));
    OKB = new QPushButton(QStringLiteral("Import"), this);
    OKB->setObjectName(QStringLiteral("OKB"));
    OKB->setDefault(true);
    connect(CancelB, &QPushButton::clicked, this, &QDialog::reject);
    // Not connected to accept directly: the window may close only after the text was parsed.
    connect(OKB, &QPushButton::clicked, this, [this] { OKBClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CancelB);
    buttons->addWidget(OKB);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ImportFile, 1);
    layout->addLayout(buttons);
}

TTextImportDialog::~TTextImportDialog() = default;

int TTextImportDialog::ShowModal()
{
    if (ModalRunner)
        return ModalRunner(*this);
    return exec();
}

bool TTextImportDialog::LoadText(const QString& fileName)
{
    QFile file(fileName);
    // On false the box keeps the text it had before.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QString text = platform::decodeTextFile(file.readAll());
    // The pairs must go first. Replacing single CRs before them would turn "a\r\nb" into two line
    // breaks and add a blank line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ImportFile->setPlainText(text);
    return true;
}

QStringList TTextImportDialog::BoxLines() const
{
    // Reads the box and not the file, so changes made to its text are included. A text ending in a
    // line break gives an empty last line.
    return ImportFile->toPlainText().split(QLatin1Char('\n'));
}

void TTextImportDialog::FormShow(QObject*)
{
    // The dialog can be shown again, and the model made earlier is then kept.
    if (ImportMeet)
        return;
    const platform::WaitCursor waiting;
    ImportMeet = std::make_unique<TImportMeet>();
}

void TTextImportDialog::FormDestroy(QObject*)
{
    ImportMeet.reset();
}

TImportMeet& TTextImportDialog::Model()
{
    if (!ImportMeet)
        ImportMeet = std::make_unique<TImportMeet>();
    return *ImportMeet;
}

bool TTextImportDialog::RunParser(const std::function<void()>& parse)
{
    try {
        parse();
        return true;
    } catch (const EImportFileError& error) {
        // Only EImportFileError is handled; other exceptions go on to the caller. The log may be
        // empty, but the operator gets the message box either way.
        if (Log)
            Log(error.message());
        platform::messageBoxService().show(error.message(), windowTitle(), platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
}

void TTextImportDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow(this);
}

void TTextImportDialog::OKBClick()
{
    if (Parse())
        accept();
}
