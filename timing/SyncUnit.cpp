/*
 * Lets the operator type a time of day into a masked edit field and returns it as a TTimeValue.
 * The order is FormCreate, which sets the mask, then SetSyncTime, then GetSyncTime once the dialog
 * is accepted. Mask and text are both built from the locale's separators, so that they match place
 * by place.
 */
#include "timing/SyncUnit.h"

#include "foundations/KeTools.h"
#include "language/LanguageLoaders.h"
#include "platform/WidgetHint.h"
#include "platform/LocaleService.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::setHint;

TSyncForm* SyncForm = nullptr;

TSyncForm::TSyncForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SyncForm"));
    setWindowTitle(QStringLiteral("Enter sync time"));
    setHint(this, QStringLiteral("Please enter the sync time"));
    resize(251, 102);

    SyncTimeL = new QLabel(QStringLiteral("Sync time:"), this);
    SyncTimeL->setObjectName(QStringLiteral("SyncTimeL"));
    setHint(SyncTimeL, QStringLiteral("Please enter sync time"));
    SyncTimeL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SyncTimeME = new QLineEdit(this);
    SyncTimeME->setObjectName(QStringLiteral("SyncTimeME"));
    setHint(SyncTimeME, QStringLiteral("Please enter sync time"));
    BCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    setHint(BCancel, QStringLiteral("Abort sync"));
    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    setHint(BOK, QStringLiteral("Apply sync time"));
    BOK->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(SyncTimeL, 0, 0);
    layout->addWidget(SyncTimeME, 0, 1);
    layout->addWidget(BCancel, 1, 0);
    layout->addWidget(BOK, 1, 1);

    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSyncForm::FormCreate(QObject* Sender, const QString& languageFileName)
{
    // Scaling is done only when the form passes itself as the sender; a rerun with another sender
    // skips it.
    if (Sender == this)
        KeTools::ScaleForm(this);
    if (parentWidget())
        setFont(parentWidget()->font());
    language::LoadFormLanguage(this, {}, languageFileName, language::SyncFormSection());
    // Two digits each for hours, minutes and seconds and four decimals, in
    // the locale's separators; empty places show 0.
    const platform::LocaleSeparators separators = platform::localeSeparators();
    const QString time = separators.timeSeparator;
    const QString decimal = separators.decimalSeparator;
    // With ':' and '.' as separators the mask reads 99:99:99.9999;0, where the character behind
    // the semicolon fills the empty places.
    SyncTimeME->setInputMask(QStringLiteral("99") + time + QStringLiteral("99") + time + QStringLiteral("99") + decimal
                             + QStringLiteral("9999;0"));
}

void TSyncForm::SetSyncTime(TTimeValue time)
{
    const platform::LocaleSeparators separators = platform::localeSeparators();
    // The width of 13 is the length of the mask: six digits, two time separators, the decimal
    // separator and four decimals. Changing one means changing the other.
    SyncTimeME->setText(QString::fromLatin1(KeTools::FormatTime(time, 4, 13, separators.timeSeparator.toLatin1(),
                                                                separators.decimalSeparator.toLatin1(), true)));
}

TTimeValue TSyncForm::GetSyncTime() const
{
    // displayText is needed because text() on a masked field leaves out places that hold the blank
    // character, here 0, and the time would lose digits.
    return KeTools::ParseTime(SyncTimeME->displayText().toLatin1());
}

// Receives the keys that the focused child leaves unhandled; Esc and Enter end the dialog here,
// the others go on to QDialog.
void TSyncForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
