#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The non-modal "Current messages" window: notes that must not block the
// operator pile up line by line until Close (or Enter) clears them; Esc only
// hides the window and keeps them for the next showing.
class TShowMessageNBForm : public QDialog {
    Q_OBJECT
public:
    explicit TShowMessageNBForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
    // Shows the window without making it modal and appends the text as one line.
    void AddMessage(const QString& text);
    void CloseBClick(QObject* Sender);

    QPlainTextEdit* MessageMemo = nullptr;
    QPushButton* CloseB = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

extern TShowMessageNBForm* ShowMessageNBForm;
