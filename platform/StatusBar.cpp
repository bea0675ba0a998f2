/*
 * Builds a row of labels plus one hidden label for the simple text, and switches between the two
 * by visibility alone. Both keep their texts while hidden, so setSimpleText and setPanelText may
 * be called in either mode. The labels are children of the bar, which deletes them.
 */
#include "platform/StatusBar.h"

namespace platform {

TStatusBar::TStatusBar(int panelCount, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < panelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        addWidget(label);
        panels_.push_back(label);
    }
    simple_ = new QLabel(this);
    simple_->setObjectName(QStringLiteral("SimplePanel"));
    // The stretch lets the simple text take the free width.
    addWidget(simple_, 1);
    simple_->hide();
}

QLabel* TStatusBar::panel(int index) const
{
    // This one check serves the readers and writers by index, which take nullptr as no such panel.
    if (index < 0 || index >= panelCount())
        return nullptr;
    return panels_[static_cast<std::size_t>(index)];
}

QString TStatusBar::panelText(int index) const
{
    const QLabel* label = panel(index);
    return label ? label->text() : QString();
}

void TStatusBar::setPanelText(int index, const QString& text)
{
    if (QLabel* label = panel(index))
        label->setText(text);
}

int TStatusBar::panelWidth(int index) const
{
    const QLabel* label = panel(index);
    return label ? label->width() : 0;
}

void TStatusBar::setPanelWidth(int index, int width)
{
    // A negative width counts as 0.
    if (QLabel* label = panel(index))
        label->setFixedWidth(qMax(0, width));
}

void TStatusBar::setSimpleText(const QString& text)
{
    simpleText_ = text;
    simple_->setText(text);
}

void TStatusBar::setSimplePanel(bool on)
{
    simplePanel_ = on;
    simple_->setVisible(on);
    for (QLabel* label : panels_)
        label->setVisible(!on);
}

} // namespace platform
