#pragma once

#include <QDialog>

class TEditRelayTeam : public QDialog {
    Q_OBJECT
public:
    explicit TEditRelayTeam(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TEditRelayTeam* EditRelayTeam;
