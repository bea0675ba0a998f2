#pragma once

#include <QDialog>

class TEditAgeGroup : public QDialog {
    Q_OBJECT
public:
    explicit TEditAgeGroup(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TEditAgeGroup* EditAgeGroup;
