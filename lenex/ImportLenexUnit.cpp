/*
 * Builds the progress window of the Lenex import and ties it to the importer. Calls from outside
 * pass through the form to Import, which works on Tables and reports back through the form's
 * private view methods, so labels, memo and visibility change while a call is still running.
 * FormCreate readies the messages, the document and the error hooks, and AttachAndOpen the tables;
 * both belong before the first import. Three flags decide whether the window stays up between and
 * after the files of a batch.
 */
#include "lenex/ImportLenexUnit.h"

#include "foundations/KeTools.h"
#include "language/LanguageChoice.h"
#include "language/LanguageLoaders.h"
#include "lenex/LenexProgressRows.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TImportLenForm* ImportLenForm = nullptr;

TImportLenForm::TImportLenForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportLenForm"));
    setWindowTitle(QStringLiteral("Import Lenex"));
    setToolTip(QStringLiteral("import of Lenex data"));
    setStatusTip(toolTip());
    setFont(QFont(QStringLiteral("Tahoma")));
    resize(465, 321);

    ImportDataGB = new QGroupBox(QStringLiteral("Importing Lenex data"), this);
    ImportDataGB->setObjectName(QStringLiteral("ImportDataGB"));
    ImportDataGB->setToolTip(QStringLiteral("overview of Lenex import data"));
    ImportDataGB->setStatusTip(ImportDataGB->toolTip());
    AddLenexProgressRows(ImportDataGB, QStringLiteral("Import"),
                         {{{&ImportLenexL, &LenexL},
                           {&ImportMeetingL, &MeetingL},
                           {&ImportSessionL, &SessionL},
                           {&ImportEventL, &EventL},
                           {&ImportHeatL, &HeatL},
                           {&ImportAgeGroupL, &AgeGroupL},
                           {&ImportClubL, &ClubL},
                           {&ImportCompetitorL, &CompetitorL}}});

    ErrorMemo = new QPlainTextEdit(this);
    ErrorMemo->setObjectName(QStringLiteral("ErrorMemo"));
    ErrorMemo->setReadOnly(true);
    ErrorMemo->setToolTip(QStringLiteral("Shows possible errors on Lenex import"));
    ErrorMemo->setStatusTip(ErrorMemo->toolTip());

    CancelB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelB->setObjectName(QStringLiteral("CancelB"));
    CancelB->setToolTip(QStringLiteral("Cancel Lenex import"));
    CancelB->setStatusTip(CancelB->toolTip());
    connect(CancelB, &QPushButton::clicked, this, [this] { CancelBClick(CancelB); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CancelB);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ImportDataGB);
    layout->addWidget(ErrorMemo, 1);
    layout->addLayout(buttons);

    // The view is a private base, so the conversion has to happen here, inside the class;
    // make_unique could not turn *this into a TLenexImportView itself. Tables is declared before
    // Import and therefore outlives it on destruction.
    TLenexImportView& view = *this;
    Import = std::make_unique<TLenexImport>(Tables, view, [this](const QString& text) { WriteLog(text); });
}

TImportLenForm::~TImportLenForm() = default;

void TImportLenForm::FormCreate(QObject* Sender)
{
    FormCreate(Sender, language::ChosenLanguageFile());
}

void TImportLenForm::FormCreate(QObject* Sender, const QString& languageFileName)
{
    try {
        // Only a call with the form itself as sender scales it; a repeat with another sender, say
        // after a change of language, leaves the size alone.
        if (Sender == this)
            KeTools::ScaleForm(this);
        // The built-in messages go in first, so a missing or too short language file still leaves
        // a full message table.
        Import->ResetMessages();
        if (!languageFileName.isEmpty() && QFileInfo::exists(languageFileName)) {
            // Caught separately so that a bad language file costs only a memo line and the
            // document and table hooks below are still set up. Texts loaded before the exception
            // stay.
            try {
                if (language::LoadLanguageCodeImportLenForm(this, Import->Messages, languageFileName) < 0)
                    ErrorMemo->appendPlainText(QStringLiteral("Wrong Language File, not completely loaded"));
            } catch (const std::exception&) {
                ErrorMemo->appendPlainText(QStringLiteral("Error Loading Language File"));
            }
        }
        Import->LenexDoc.clear();
        Import->HookTableErrors();
    } catch (const std::exception& error) {
        Import->ErrorText = standardErrorText(error, QStringLiteral("TImportLenForm::FormCreate"));
        WriteLog(Import->ErrorText);
        ErrorMemo->appendPlainText(Import->ErrorText);
    }
}

void TImportLenForm::CancelBClick(QObject*)
{
    Import->CancelImport = true;
}

void TImportLenForm::AttachAndOpen(const QSqlDatabase& connection)
{
    Tables.Attach(connection);
    Tables.Open();
}

void TImportLenForm::CloseTables()
{
    Tables.Close();
}

void TImportLenForm::SetGenderWords(const std::array<QString, 4>& words)
{
    Import->GenderWords = words;
}

void TImportLenForm::SetShownLanes(const TShownLanes& lanes)
{
    Import->ShownLanes = lanes;
}

bool TImportLenForm::ImportLenex(const QString& path)
{
    documentShown_ = false;
    const bool imported = Import->ImportLenex(path);
    // ShowWindow and HideWindow set documentShown_ during the import, and the result is gathered
    // here. If file 1 leaves the window up and file 2 hides it again, documentShown_ ends false
    // but keepShown_ stays true, so EndBatch does not hide the window.
    keepShown_ = keepShown_ || documentShown_;
    return imported;
}

bool TImportLenForm::ImportLenexMeeting(const QString& text)
{
    return Import->ImportLenexMeeting(text);
}

bool TImportLenForm::ImportSendNames(const QString& block, int meetId, int sessionId, int eventId)
{
    return Import->ImportSendNames(block, meetId, sessionId, eventId);
}

void TImportLenForm::WriteLog(const QString& line)
{
    // Log is looked up at each call, so a sink set after construction also receives the import's
    // lines.
    if (Log)
        Log(line);
}

// --- the view the import writes to -------------------------------------------------

void TImportLenForm::ShowLabel(TLenexLabel which, const QString& text)
{
    // Indexed by the enum's value, so the order here must follow that of TLenexLabel.
    QLabel* const labels[] = {LenexL, MeetingL, SessionL, EventL, HeatL, AgeGroupL, ClubL, CompetitorL};
    QLabel* target = labels[static_cast<int>(which)];
    target->setText(text);
    if (target->isVisible())
        target->repaint();
}

void TImportLenForm::AddMemoLine(const QString& line)
{
    ErrorMemo->appendPlainText(line);
    if (ErrorMemo->isVisible())
        ErrorMemo->repaint();
}

void TImportLenForm::ShowWindow()
{
    show();
    raise();
    documentShown_ = true;
}

void TImportLenForm::HideWindow()
{
    documentShown_ = false;
    lower();
    // Within a batch the window only drops behind the others; EndBatch does the hiding.
    if (!batch_)
        hide();
}

void TImportLenForm::BeginBatch()
{
    batch_ = true;
    keepShown_ = false;
}

void TImportLenForm::EndBatch()
{
    batch_ = false;
    if (!keepShown_)
        hide();
    keepShown_ = false;
}
