#pragma once

#include "database/SqlRunner.h"
#include "database/UnshownEntries.h"
#include "platform/DataSet.h"
#include "platform/LogSink.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>

class QGroupBox;
class QLabel;
class QPushButton;

// The holder of the Lenex results export that answers Splash. The program
// creates it once and never shows it; its progress rows take their texts
// from the language file like every other window. Its query reads the
// competition database on the connection it is attached to.
class TExportLenForm : public QDialog {
    Q_OBJECT
public:
    explicit TExportLenForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of
    // language. The one-argument form takes the main window's language file.
    void FormCreate(QObject* Sender);
    void FormCreate(QObject* Sender, const QString& languageFileName);

    // The query reads the database of this connection from now on.
    void AttachConnection(const QSqlDatabase& connection);
    // Runs one SELECT on the form's query with its values bound in order and
    // returns its rows. A failure becomes LastError and is shown, and then
    // raised, so that an export ends rather than answer with missing rows.
    TSqlRows SendSQLQry(const QString& SQL, const QVariantList& values = {});
    // The Lenex results fragment of the heat with this Heat.ID, for Splash's
    // heat id, with splits every SplitDistance, of the pool's lanes (see
    // LenexResultsFragment.h).
    QStringList ExportHeatResults(int HeatID, int LenHeatID, float SplitDistance, const TShownLanes& Pool);

    platform::DataSet SQLADOQuery1;
    QString LastError;
    // Where the creation handler's failure is logged.
    LogSink Log;

    QGroupBox* ExportDataGB = nullptr;
    QLabel* ExportLenexL = nullptr;
    QLabel* LenexL = nullptr;
    QLabel* ExportMeetingL = nullptr;
    QLabel* MeetingL = nullptr;
    QLabel* ExportSessionL = nullptr;
    QLabel* SessionL = nullptr;
    QLabel* ExportEventL = nullptr;
    QLabel* EventL = nullptr;
    QLabel* ExportHeatL = nullptr;
    QLabel* HeatL = nullptr;
    QLabel* ExportAgeGroupL = nullptr;
    QLabel* AgeGroupL = nullptr;
    QLabel* ExportClubL = nullptr;
    QLabel* ClubL = nullptr;
    QLabel* ExportCompetitorL = nullptr;
    QLabel* CompetitorL = nullptr;
    QPushButton* CancelB = nullptr;
};

extern TExportLenForm* ExportLenForm;
