/*
 * Shows a Hy-Tek scoreboard start list as editable text and parses it into the import model. The
 * base dialog supplies the text box, the buttons, the model and the parser's error handling; its
 * Parse hook leads to ImportStartlist.
 */
#include "exchange/GenericScoreboardStartlistImportUnit.h"

#include "exchange/ImportModel.h"
#include "exchange/StartListParsers.h"
#include "foundations/KeTools.h"
#include "language/LanguageChoice.h"
#include "language/LanguageLoaders.h"
#include "platform/WidgetHint.h"

#include <QPlainTextEdit>
#include <QPushButton>

TGenericScoreboardStartlistImportForm* GenericScoreboardStartlistImportForm = nullptr;

TGenericScoreboardStartlistImportForm::TGenericScoreboardStartlistImportForm(QWidget* parent)
    : TTextImportDialog(parent, QStringLiteral("GenericScoreboardStartlistImportForm"))
{
    setWindowTitle(QStringLiteral("Generic Scoreboard start list import"));
    platform::setHint(this, QStringLiteral("Hy-Tek Generic Scoreboard start list import"));
    platform::setHint(ImportFile, QStringLiteral("start list to import"));
    platform::setHint(CancelB, QStringLiteral("Abort import"));
    platform::setHint(OKB, QStringLiteral("Import this start list"));
    resize(635, 337);
}

void TGenericScoreboardStartlistImportForm::FormCreate(QObject* Sender)
{
    // Any other sender, as on a change of language, skips the scaling, which would otherwise add
    // up.
    if (Sender == this)
        KeTools::ScaleForm(this);
    // Each run returns to lane 1, so a pool that starts at lane 0 must be set after this handler.
    FirstLane = 1;
    if (parentWidget())
        setFont(parentWidget()->font());
    LanguageFileName = language::ChosenLanguageFile();
    language::LoadFormLanguage(this, {}, LanguageFileName, language::GenericScoreboardStartlistImportFormSection());
}

bool TGenericScoreboardStartlistImportForm::ImportStartlist()
{
    TImportMeet& meet = Model();
    const QStringList lines = BoxLines();
    // FirstLane is read when the parser runs, so it must be right before the import starts.
    return RunParser([&] { ImportHyTekScoreboardStartlist(meet, lines, FirstLane, Log); });
}
