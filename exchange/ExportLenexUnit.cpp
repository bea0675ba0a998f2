/*
 * Builds a form of progress labels and lends its single query to the Lenex results export.
 * FormCreate loads the texts and AttachConnection chooses the database, which must happen before a
 * heat is exported. ExportHeatResults then hands SendSQLQry to the fragment builder as its way to
 * the data, so a failing statement is reported here and ends the export by exception.
 */
#include "exchange/ExportLenexUnit.h"

#include "exchange/LenexResultsFragment.h"
#include "foundations/KeFunctions.h"
#include "foundations/KeTools.h"
#include "language/LanguageLoaders.h"
#include "lenex/LenexProgressRows.h"
#include "platform/DatabaseError.h"
#include "platform/MessageBoxService.h"
#include "platform/WidgetHint.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TExportLenForm* ExportLenForm = nullptr;

TExportLenForm::TExportLenForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportLenForm"));
    setWindowTitle(QStringLiteral("Export Lenex"));
    platform::setHint(this, QStringLiteral("export of Lenex data"));
    resize(465, 260);

    ExportDataGB = new QGroupBox(QStringLiteral("Exporting Lenex data"), this);
    ExportDataGB->setObjectName(QStringLiteral("ExportDataGB"));
    platform::setHint(ExportDataGB, QStringLiteral("overview of Lenex export data"));
    // The addresses of the label members are passed, not their values, which are still null here;
    // the helper fills in two labels per row.
    AddLenexProgressRows(ExportDataGB, QStringLiteral("Export"),
                         {{{&ExportLenexL, &LenexL},
                           {&ExportMeetingL, &MeetingL},
                           {&ExportSessionL, &SessionL},
                           {&ExportEventL, &EventL},
                           {&ExportHeatL, &HeatL},
                           {&ExportAgeGroupL, &AgeGroupL},
                           {&ExportClubL, &ClubL},
                           {&ExportCompetitorL, &CompetitorL}}});

    CancelB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelB->setObjectName(QStringLiteral("CancelB"));
    platform::setHint(CancelB, QStringLiteral("Cancel Lenex export"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CancelB);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ExportDataGB);
    layout->addLayout(buttons);
}

void TExportLenForm::FormCreate(QObject* Sender, const QString& languageFileName)
{
    try {
        // Scaling is done only when the form itself is the sender, so a later run for a new
        // language does not scale it a second time.
        if (Sender == this)
            KeTools::ScaleForm(this);
        language::LoadFormLanguage(this, {}, languageFileName, language::ExportLenFormSection());
    } catch (const std::exception& error) {
        // The failure stops here and the form stays in existence; SendSQLQry, in contrast, raises
        // its error again.
        LastError = prefixedErrorText(error, QStringLiteral("Exception occured: ExportLenForm::FormCreate"));
        if (Log)
            Log(LastError);
        ShowMessageBox(LastError, QString(), platform::MB_OK);
    }
}

void TExportLenForm::AttachConnection(const QSqlDatabase& connection)
{
    // Closed first, so no result set of the former connection is open during the switch.
    SQLADOQuery1.close();
    SQLADOQuery1.setConnection(connection);
}

TSqlRows TExportLenForm::SendSQLQry(const QString& SQL, const QVariantList& values)
{
    try {
        return DataSetResultsQuery(SQLADOQuery1)(SQL, values);
    } catch (const std::exception& error) {
        // The query is closed before the message box, which waits for the user.
        SQLADOQuery1.close();
        LastError = prefixedErrorText(error, QStringLiteral("TExportLenForm::SendSQLQry: Exception occured: "));
        ShowMessageBox(LastError, QString(), platform::MB_OK);
        // Raises the original exception, with its type and text, not the prefixed LastError.
        throw;
    }
}

QStringList TExportLenForm::ExportHeatResults(int HeatID, int LenHeatID, float SplitDistance, const TShownLanes& Pool)
{
    return HeatResultsFragment([this](const QString& statement, const QVariantList& values) {
        return SendSQLQry(statement, values);
    }, HeatID, LenHeatID, SplitDistance, Pool);
}
