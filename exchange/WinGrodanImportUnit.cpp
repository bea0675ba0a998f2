/*
 * Fills a read-only text box and a separate list of lines from a start-list file, then has the
 * parser turn that list into the window's model. LoadFile must come before an import, because
 * ImportStartlist reads Lines and not the box.
 */
#include "exchange/WinGrodanImportUnit.h"

#include "exchange/ImportModel.h"
#include "exchange/StartListParsers.h"
#include "foundations/KeTools.h"
#include "language/LanguageChoice.h"
#include "language/LanguageLoaders.h"
#include "platform/WidgetHint.h"

#include <QPlainTextEdit>
#include <QPushButton>

TWinGrodanImportForm* WinGrodanImportForm = nullptr;

TWinGrodanImportForm::TWinGrodanImportForm(QWidget* parent)
    : TTextImportDialog(parent, QStringLiteral("WinGrodanImportForm"))
{
    setWindowTitle(QStringLiteral("WinGrodan import"));
    platform::setHint(this, QStringLiteral("WinGrodan start list import"));
    platform::setHint(CancelB, QStringLiteral("Abort WinGrodan import"));
    platform::setHint(OKB, QStringLiteral("Import this start list"));
    platform::setHint(ImportFile, QStringLiteral("start list to import"));
    // What is imported is the file as loaded, not the box.
    ImportFile->setReadOnly(true);
    resize(643, 348);
}

void TWinGrodanImportForm::FormCreate(QObject* Sender)
{
    if (Sender == this)
        KeTools::ScaleForm(this);
    if (parentWidget())
        setFont(parentWidget()->font());
    language::LoadFormLanguage(this, {}, language::ChosenLanguageFile(),
                               language::WinGrodanImportFormSection());
    FileName.clear();
    Lines.clear();
}

// A failed load leaves FileName and Lines as they were, so the name returned is then the earlier
// file's, or empty when none was loaded.
QString TWinGrodanImportForm::LoadFile(const QString& fileName)
{
    if (LoadText(fileName)) {
        FileName = fileName;
        Lines = BoxLines();
    }
    return FileName;
}

// The parser removes lines from Lines as it reads, also when it fails further on, so another
// import needs a fresh LoadFile.
bool TWinGrodanImportForm::ImportStartlist()
{
    TImportMeet& meet = Model();
    return RunParser([&] { ImportWinGrodanStartlist(meet, Lines, Log); });
}
