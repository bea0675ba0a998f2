#pragma once

#include <QDialog>

class TGenericScoreboardStartlistImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TGenericScoreboardStartlistImportForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TGenericScoreboardStartlistImportForm* GenericScoreboardStartlistImportForm;
