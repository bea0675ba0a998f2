#pragma once

#include <QDialog>

class TGenericEventScheduleImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TGenericEventScheduleImportForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TGenericEventScheduleImportForm* GenericEventScheduleImportForm;
