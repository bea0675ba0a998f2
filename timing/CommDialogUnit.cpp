/*
 * Builds the small state window in code and keeps it hidden until it is wanted. The constructor
 * makes the widgets, which the dialog owns as their Qt parent; FormCreate then applies scaling,
 * font and language. Cancel and Esc both end in hide(), so the object and its widgets stay usable
 * for the next time.
 */
#include "timing/CommDialogUnit.h"

#include "foundations/KeTools.h"
#include "language/LanguageLoaders.h"
#include "platform/WidgetHint.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using platform::setHint;

// Stays null until it is assigned; the constructor does not set it.
TCommdialog* Commdialog = nullptr;

TCommdialog::TCommdialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Commdialog"));
    setWindowTitle(QStringLiteral("Communication state"));
    setHint(this, QStringLiteral("shows communication to timing device"));
    setWindowOpacity(220.0 / 255.0);
    resize(281, 109);

    CommStateL = new QLabel(QStringLiteral("Com state:"), this);
    CommStateL->setObjectName(QStringLiteral("CommStateL"));
    setHint(CommStateL, QStringLiteral("Shows actual initialization state"));
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    setHint(Cancel, QStringLiteral("Abort initialization of hardware"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    setHint(ProgressBar1, QStringLiteral("shows flashing progress"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    // Hidden explicitly, so showing the dialog does not bring the bar up with it.
    ProgressBar1->hide();
    CTSPanel = new QLabel(QStringLiteral("CTS ?"), this);
    CTSPanel->setObjectName(QStringLiteral("CTSPanel"));
    setHint(CTSPanel, QStringLiteral("Verify if data can be sent"));
    CTSPanel->setFrameShape(QFrame::Panel);
    CTSPanel->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the Window colour that SetCTS puts into its palette.
    CTSPanel->setAutoFillBackground(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(CommStateL, 0, 0, 1, 2);
    layout->addWidget(ProgressBar1, 1, 0, 1, 2);
    layout->addWidget(CTSPanel, 2, 0);
    layout->addWidget(Cancel, 2, 1);

    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(Cancel); });
}

void TCommdialog::FormCreate(QObject* Sender, const QString& languageFileName)
{
    // Scaling only for the dialog's own call keeps a repeat from another sender from scaling the
    // form again.
    if (Sender == this)
        KeTools::ScaleForm(this);
    if (parentWidget())
        setFont(parentWidget()->font());
    language::LoadFormLanguage(this, {}, languageFileName, language::CommdialogSection());
    hide();
}

void TCommdialog::CancelClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    hide();
}

void TCommdialog::SetCTS(bool on)
{
    QPalette palette = CTSPanel->palette();
    palette.setColor(QPalette::Window, on ? Qt::green : Qt::red);
    CTSPanel->setPalette(palette);
    CTSPanel->setText(on ? QStringLiteral("CTS OK") : QStringLiteral("NO CTS"));
}

void TCommdialog::keyPressEvent(QKeyEvent* event)
{
    // Handled here, Esc does not reach QDialog, which would call reject(); accepting the event
    // keeps it from going on to the parent.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        hide();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
