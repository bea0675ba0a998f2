#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The "Communication state" window: the progress of the console handshake
// and of a firmware update, and a lamp for the console's CTS line. Closing it
// (Cancel, Esc) only hides it; the main window sees the hidden window and
// ends the handshake.
class TCommdialog : public QDialog {
    Q_OBJECT
public:
    explicit TCommdialog(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    // The first takes the main window's language file.
    void FormCreate(QObject* Sender);
    void FormCreate(QObject* Sender, const QString& languageFileName);
    void CancelClick(QObject* Sender);
    // Green "CTS OK" or red "NO CTS".
    void SetCTS(bool on);

    QLabel* CommStateL = nullptr;
    QPushButton* Cancel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* CTSPanel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TCommdialog* Commdialog;
