#pragma once

#include <QKeyEvent>
#include <QWidget>

// An editor sees the keys typed into its controls before they do, so that its
// own shortcuts (Esc, Enter, Ctrl+End ...) work from whichever control has the
// focus. The form installs itself as the event filter of its controls and asks
// KeyPressedInForm in its eventFilter.

// Makes the form the event filter of every control it holds now.
inline void PreviewControlKeys(QWidget* form)
{
    for (QWidget* child : form->findChildren<QWidget*>())
        child->installEventFilter(form);
}

// The key pressed in one of the form's own controls, or null for any other
// event. An open drop-down list is a window of its own and keeps its keys: Esc
// and Enter only close it.
inline const QKeyEvent* KeyPressedInForm(const QWidget* form, QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != form)
        return nullptr;
    return static_cast<const QKeyEvent*>(event);
}
