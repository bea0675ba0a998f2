#pragma once

#include <QDialog>

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);

    // Where the zip library lies, as the main window knows it.
    QString ZipDLLDirectory;
};

extern TAboutForm* AboutForm;
