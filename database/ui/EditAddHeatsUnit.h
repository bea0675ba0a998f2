#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// An up-down pair of arrows that steps a whole number within a range and
// writes it into its edit.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    void setAssociate(QLineEdit* edit) { associate_ = edit; }
    void setRange(int minimum, int maximum);
    int min() const { return min_; }
    void setMin(int minimum) { setRange(minimum, max_); }
    int max() const { return max_; }
    // The position is kept within the range.
    int position() const { return position_; }
    void setPosition(int position);

private:
    QLineEdit* associate_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

// The small dialog that asks how many heats to add. Its count is the
// position of AddHeatsUD, which keeps its value from one showing to the next;
// Esc puts it back to 1 and closes with Cancel.
class TEditAddHeats : public QDialog {
    Q_OBJECT
public:
    explicit TEditAddHeats(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
    void FormShow();
    // After every key release in the count edit: a count below 1 becomes "1",
    // the up-down follows the typed number.
    void AddHeatsEKeyUp();
    bool FormShortCut(int key);

    QLabel* AddHeatsL = nullptr;
    QLineEdit* AddHeatsE = nullptr;
    TUpDown* AddHeatsUD = nullptr;
    QPushButton* OKB = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern TEditAddHeats* EditAddHeats;
