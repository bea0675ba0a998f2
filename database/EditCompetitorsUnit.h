#pragma once

#include <QDialog>

class TEditCompetitors : public QDialog {
    Q_OBJECT
public:
    explicit TEditCompetitors(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TEditCompetitors* EditCompetitors;
