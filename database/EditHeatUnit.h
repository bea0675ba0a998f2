#pragma once

#include <QDialog>

class TEditHeat : public QDialog {
    Q_OBJECT
public:
    explicit TEditHeat(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TEditHeat* EditHeat;
