#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// The operator's hands in widget tests: keys pressed and released, text typed,
// and a step taken inside a modal dialog's own loop.
namespace testsupport {

// Presses and releases a key on the widget.
inline void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &up);
}

// Types a text into an edit as the operator does, after emptying it.
inline void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->clear();
    for (QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &down);
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &up);
    }
}

// Runs a step as soon as a modal dialog is on screen (from inside its loop).
inline void whenShown(QWidget* dialog, std::function<void()> step)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, dialog, step] {
        if (!dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start(5);
}

} // namespace testsupport
