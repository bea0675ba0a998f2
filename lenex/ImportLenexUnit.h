#pragma once

#include "lenex/LenexImport.h"
#include "lenex/LenexImporter.h"
#include "lenex/LenexTables.h"

#include <QDialog>

#include <memory>
#include <span>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window the operator watches while a Lenex document is imported: eight
// progress rows, the error memo and Cancel. It owns the import's tables and
// the import itself, and lends the import its labels and memo.
//
// Labels repaint at once while the import runs; the message loop is not
// pumped inside an import, so Cancel takes effect when the running document
// has ended (its caller starts no further one).
class TImportLenForm : public QDialog, public TLenexImporter, private TLenexImportView {
    Q_OBJECT
public:
    explicit TImportLenForm(QWidget* parent = nullptr);
    ~TImportLenForm() override;

    // The window's creation handler; safe to run again on a change of
    // language. Loads the window's section of the chosen language file.
    void FormCreate(QObject* Sender);
    void FormCreate(QObject* Sender, const QString& languageFileName);
    void CancelBClick(QObject* Sender);

    // Attaches the tables and the query to a connection and opens the tables.
    void AttachAndOpen(const QSqlDatabase& connection) override;
    void CloseTables() override;

    // The entry points (see TLenexImport).
    bool ImportLenex(const QString& path) override;
    bool ImportLenexMeeting(const QString& text);
    // The words for an event's gender in the names of the events imported:
    // "female", "male", "mixed", "all" in the main window's language (the
    // built-in English ones until set).
    void SetGenderWords(const std::array<QString, 4>& words) override;
    // The lanes the main window shows: entries placed outside them are named
    // at the end of the import.
    void SetShownLanes(const TShownLanes& lanes) override;
    bool ImportSendNames(const QString& block, int meetId, int sessionId, int eventId);

    // While a batch of files is imported the window stays up between two
    // files, so that a Cancel clicked during one is handled before the next
    // starts; EndBatch hides it, unless a file left it up to show what went
    // wrong (an error, or a file that stored nothing or no start list).
    void BeginBatch() override;
    void EndBatch() override;

    std::span<QString> Messages() { return Import->Messages; }
    bool CancelImport() const override { return Import->CancelImport; }
    const QString& ErrorText() const { return Import->ErrorText; }

    // Where log lines go (the program log); nowhere while unset.
    LogSink Log;

    QGroupBox* ImportDataGB = nullptr;
    QLabel* ImportLenexL = nullptr;
    QLabel* LenexL = nullptr;
    QLabel* ImportMeetingL = nullptr;
    QLabel* MeetingL = nullptr;
    QLabel* ImportSessionL = nullptr;
    QLabel* SessionL = nullptr;
    QLabel* ImportEventL = nullptr;
    QLabel* EventL = nullptr;
    QLabel* ImportHeatL = nullptr;
    QLabel* HeatL = nullptr;
    QLabel* ImportAgeGroupL = nullptr;
    QLabel* AgeGroupL = nullptr;
    QLabel* ImportClubL = nullptr;
    QLabel* ClubL = nullptr;
    QLabel* ImportCompetitorL = nullptr;
    QLabel* CompetitorL = nullptr;
    QPlainTextEdit* ErrorMemo = nullptr;
    QPushButton* CancelB = nullptr;

    TLenexTables Tables;
    std::unique_ptr<TLenexImport> Import;

private:
    // TLenexImportView
    void ShowLabel(TLenexLabel label, const QString& text) override;
    void AddMemoLine(const QString& line) override;
    void ShowWindow() override;
    void HideWindow() override;

    void WriteLog(const QString& line);

    bool batch_ = false;
    // The running document has shown the window and not hidden it yet.
    bool documentShown_ = false;
    // A document of the batch left the window up.
    bool keepShown_ = false;
};

extern TImportLenForm* ImportLenForm;
