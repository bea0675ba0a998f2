#pragma once

#include <QDialog>

class TEditRecordListsForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditRecordListsForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TEditRecordListsForm* EditRecordListsForm;
