/*
 * Shows a Hy-Tek event schedule as editable text and parses it into the import model. The base
 * dialog supplies the text box, the buttons, the model and the parser's error handling; its Parse
 * hook leads to ImportSchedule.
 */
#include "exchange/GenericEventScheduleImportUnit.h"

#include "exchange/ImportModel.h"
#include "exchange/StartListParsers.h"
#include "foundations/KeTools.h"
#include "language/LanguageChoice.h"
#include "language/LanguageLoaders.h"
#include "platform/WidgetHint.h"

#include <QPlainTextEdit>
#include <QPushButton>

TGenericEventScheduleImportForm* GenericEventScheduleImportForm = nullptr;

TGenericEventScheduleImportForm::TGenericEventScheduleImportForm(QWidget* parent)
    : TTextImportDialog(parent, QStringLiteral("GenericEventScheduleImportForm"))
{
    setWindowTitle(QStringLiteral("Generic Event Schedule import"));
    platform::setHint(this, QStringLiteral("Hy-Tek Generic Event Schedule import"));
    platform::setHint(ImportFile, QStringLiteral("event schedule to import"));
    platform::setHint(CancelB, QStringLiteral("Abort import"));
    platform::setHint(OKB, QStringLiteral("Import this event schedule"));
    resize(635, 346);
}

void TGenericEventScheduleImportForm::FormCreate(QObject* Sender)
{
    if (Sender == this)
        KeTools::ScaleForm(this);
    // Takes over the owner's font; without a parent the form keeps its own.
    if (parentWidget())
        setFont(parentWidget()->font());
    LanguageFileName = language::ChosenLanguageFile();
    language::LoadFormLanguage(this, {}, LanguageFileName, language::GenericEventScheduleImportFormSection());
    // Each run puts the limit back to 50, so a different pool length must be set after this
    // handler.
    RelayDistanceLimit = 50.0;
}

bool TGenericEventScheduleImportForm::ImportSchedule()
{
    TImportMeet& meet = Model();
    const QStringList lines = BoxLines();
    // The lines and the limit are captured by reference, so the parser works on the text as it
    // stood when BoxLines was called.
    return RunParser([&] { ImportHyTekSchedule(meet, lines, RelayDistanceLimit, Log); });
}
