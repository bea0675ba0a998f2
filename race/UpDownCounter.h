#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// A pair of arrow buttons that step a position between a minimum and a
// maximum. The counter never moves by itself: an arrow click asks its owner
// through onChanging, which decides and sets the position. A click that would
// leave the range asks with the direction None.
class UpDownCounter : public QWidget {
    Q_OBJECT
public:
    enum Direction { None, Up, Down };

    explicit UpDownCounter(QWidget* parent = nullptr);

    int position() const { return position_; }
    void setPosition(int position) { position_ = position; }
    int minimum() const { return minimum_; }
    void setMinimum(int minimum) { minimum_ = minimum; }
    int maximum() const { return maximum_; }
    void setMaximum(int maximum) { maximum_ = maximum; }

    // Asked before every arrow step: (new value, direction).
    std::function<void(int newValue, Direction direction)> onChanging;

    // What a click on an arrow does (also for tests).
    void clickUp();
    void clickDown();

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int delta);

    QToolButton* up_;
    QToolButton* down_;
    int position_ = 0;
    int minimum_ = 0;
    int maximum_ = 100;
};
