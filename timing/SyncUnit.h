#pragma once

#include "foundations/TimeValue.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The modal "Enter sync time" dialog: the time of day at which the console
// or the hand-held timer is synchronised. Enter accepts, Esc cancels.
class TSyncForm : public QDialog {
    Q_OBJECT
public:
    explicit TSyncForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    // The first takes the main window's language file.
    void FormCreate(QObject* Sender);
    void FormCreate(QObject* Sender, const QString& languageFileName);
    // The time shown in the edit, with four decimals and the locale's separators.
    void SetSyncTime(TTimeValue time);
    TTimeValue GetSyncTime() const;

    QLabel* SyncTimeL = nullptr;
    QLineEdit* SyncTimeME = nullptr;
    QPushButton* BCancel = nullptr;
    QPushButton* BOK = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TSyncForm* SyncForm;
