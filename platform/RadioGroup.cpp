/*
 * Keeps each button's id in the button group equal to its item's position.
 */
#include "platform/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent),
      buttons_(new QButtonGroup(this)),
      layout_(new QVBoxLayout(this))
{
    // idClicked comes from clicks, not from setChecked, so setItemIndex emits nothing.
    connect(buttons_, &QButtonGroup::idClicked, this, &TRadioGroup::itemIndexChanged);
}

void TRadioGroup::setItems(const QStringList& items)
{
    // buttons() returns a list of its own, so removing buttons does not disturb the loop.
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    items_ = items;
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new QRadioButton(items_[i], this);
        buttons_->addButton(button, i);
        layout_->addWidget(button);
    }
}

int TRadioGroup::itemIndex() const
{
    return buttons_->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = buttons_->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one step.
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
}

} // namespace platform
