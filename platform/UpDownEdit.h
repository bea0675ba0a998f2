#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The number entries of the dialogs: an edit with an up-down beside it, each
// half a named control of its own (the language file gives both a hint).
namespace platform {

// Two arrow buttons that step a position inside a range. Setting the position
// clamps it to the range; every set, by an arrow or by the program, reports
// the resulting position, also when it did not change.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    void setPosition(int position);
    // Steps by one, as an arrow click does.
    void stepBy(int steps);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void positionSet(int position);

private:
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

// An edit and its up-down, named baseName + "E" and baseName + "UD".
//
// Whole numbers: the edit shows the up-down's position. Every key released in
// the edit reads its text (the fallback when it is not a number), clamps it
// to the range and shows the result, so the edit never keeps a value other
// than the one stored (an emptied edit waits until it loses the focus).
//
// Decimals: the edit is masked ("9.99" with the locale's separator) and shows
// the position as seconds; the position counts hundredths (thousandths when
// decimals is 3). A typed value is taken as typed, also above the up-down's
// range; the arrows then continue from the range's nearer end.
//
// valueChanged reports the value after every arrow click, every program set
// and every key released in the edit.
class TNumberEntry : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Integer, Decimal };

    TNumberEntry(QWidget* parent, const QString& baseName, Kind kind, int minimum, int maximum, int fallback,
                 int decimals = 2);

    QLineEdit* edit() const { return edit_; }
    TUpDown* upDown() const { return upDown_; }
    Kind kind() const { return kind_; }

    // The value the entry holds: the position, or for a decimal entry the
    // typed units.
    int value() const { return value_; }
    // Sets the up-down's position (clamped) and shows it in the edit.
    void setPosition(int position);
    // Sets the mask again with the locale's separator (decimal entries).
    void updateMask();

signals:
    void valueChanged(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPosition(int position);
    void takeTypedText();

    Kind kind_;
    int fallback_;
    int decimals_;
    int value_ = 0;
    QLineEdit* edit_ = nullptr;
    TUpDown* upDown_ = nullptr;
};

} // namespace platform
