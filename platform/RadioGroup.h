#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

// A captioned group of radio buttons built from a list of item texts, with
// the checked item addressed by its position (-1: none).
namespace platform {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList items() const { return items_; }
    // Replaces the buttons; no item is checked afterwards.
    void setItems(const QStringList& items);
    int itemIndex() const;
    // An index outside the items checks none.
    void setItemIndex(int index);

signals:
    void itemIndexChanged(int index);

private:
    QStringList items_;
    QButtonGroup* buttons_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace platform
