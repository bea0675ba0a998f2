/*
 * Lays two arrow buttons one above the other and turns each click into a request to the owner
 * through onChanging; the position stays as it is until the owner calls setPosition.
 */
#include "race/UpDownCounter.h"

#include <QResizeEvent>
#include <QToolButton>

UpDownCounter::UpDownCounter(QWidget* parent)
    : QWidget(parent),
      up_(new QToolButton(this)),
      down_(new QToolButton(this))
{
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setFocusPolicy(Qt::NoFocus);
    down_->setFocusPolicy(Qt::NoFocus);
    // A held button keeps sending clicked, so one long press makes many requests.
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    connect(up_, &QToolButton::clicked, this, &UpDownCounter::clickUp);
    connect(down_, &QToolButton::clicked, this, &UpDownCounter::clickDown);
}

void UpDownCounter::clickUp()
{
    step(1);
}

void UpDownCounter::clickDown()
{
    step(-1);
}

void UpDownCounter::step(int delta)
{
    const int newValue = position_ + delta;
    Direction direction = delta > 0 ? Up : Down;
    // At position 100 with maximum 100, an up click still asks, with 101 and None.
    if (newValue < minimum_ || newValue > maximum_)
        direction = None;
    if (onChanging)
        onChanging(newValue, direction);
}

void UpDownCounter::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    up_->setGeometry(0, 0, w, h / 2);
    down_->setGeometry(0, h / 2, w, h - h / 2);
}
