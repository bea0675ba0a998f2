#pragma once

#include "platform/LogSink.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class TImportMeet;

// The window of the text imports: the file's text in a fixed-pitch box above
// "Cancel" and "Import". "Import" runs the window's parser (OKBClick) and
// closes with OK when it succeeded; when it could not read the file it says
// why and stays open. The window owns the import model its parser fills.
class TTextImportDialog : public QDialog {
    Q_OBJECT
public:
    ~TTextImportDialog() override;

    // Shows the window modally and returns its result (QDialog::Accepted on
    // "Import"). Runs through ModalRunner when one is set.
    int ShowModal();
    // Replaces the modal loop, so that tests answer the window.
    static std::function<int(TTextImportDialog& dialog)> ModalRunner;

    // Puts an existing file's text into the box (byte-order mark, UTF-8 or
    // Windows-1252); false, and the box unchanged, when it cannot be read.
    bool LoadText(const QString& fileName);
    // The lines of the text box.
    QStringList BoxLines() const;
    // Makes the model when it does not exist yet, under the hourglass.
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);

    QPlainTextEdit* ImportFile = nullptr;
    QPushButton* CancelB = nullptr;
    QPushButton* OKB = nullptr;

    // The dialog's import model; null until first shown or first parsed.
    std::unique_ptr<TImportMeet> ImportMeet;
    // Where the parser's notes go (skipped events, heats and lanes).
    LogSink Log;

protected:
    TTextImportDialog(QWidget* parent, const QString& name);
    // Reads the file into ImportMeet; false when it could not.
    virtual bool Parse() = 0;
    // The model, made when it does not exist.
    TImportMeet& Model();
    // Runs a parser step; a file that cannot be read is shown and gives false.
    bool RunParser(const std::function<void()>& parse);
    void showEvent(QShowEvent* event) override;

private:
    void OKBClick();
};
