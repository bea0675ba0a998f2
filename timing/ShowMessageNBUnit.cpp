/*
 * Collects messages in a read-only, unwrapped text area of a window that leaves the rest of the
 * program usable. AddMessage brings the window up and appends; the Close button and Enter both end
 * in CloseBClick, which empties the text and hides the window, while Esc hides it with the text
 * kept.
 */
#include "timing/ShowMessageNBUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

TShowMessageNBForm* ShowMessageNBForm = nullptr;

TShowMessageNBForm::TShowMessageNBForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ShowMessageNBForm"));
    setWindowTitle(QStringLiteral("Current messages"));
    setModal(false);
    resize(443, 169);

    MessageMemo = new QPlainTextEdit(this);
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    MessageMemo->setReadOnly(true);
    MessageMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    CloseB = new QPushButton(QStringLiteral("Close"), this);
    CloseB->setObjectName(QStringLiteral("CloseB"));
    // Keeps the dialog from making Close its default button, so that Enter is handled in
    // keyPressEvent.
    CloseB->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(MessageMemo, 0, 0, 1, 2);
    layout->addWidget(CloseB, 1, 1, Qt::AlignRight);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(0, 1);

    connect(CloseB, &QPushButton::clicked, this, [this] { CloseBClick(CloseB); });
}

void TShowMessageNBForm::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
}

void TShowMessageNBForm::AddMessage(const QString& text)
{
    show();
    MessageMemo->appendPlainText(text);
}

void TShowMessageNBForm::CloseBClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    MessageMemo->clear();
    hide();
}

void TShowMessageNBForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CloseBClick(this);
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TShowMessageNBForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends this event when the window becomes visible, so a message added while it is already
    // open does not raise it again.
    raise();
}
