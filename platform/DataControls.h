#pragma once

#include "platform/DataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVariantList>
#include <QWidget>

#include <array>

class QToolButton;

// Controls that show and edit one field of a data set's current row. Each
// keeps its own source on the set: it follows moves and changes of the row,
// puts the set into edit state when the operator changes the value, and
// stores the value when the set posts or moves on.
namespace platform {

// One field of a data set in an edit. The text is stored into the row when
// the set posts or moves and when the edit loses the focus; a text that is no
// value of the field is refused with a message and stays in the edit.
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return source_.dataSet(); }
    void setDataField(const QString& field);
    const QString& dataField() const { return field_; }

    // Stores a typed text into the row; raises EFieldTextError when the text
    // is no value of the field (the text stays as typed).
    void updateRecord();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void typed();

    DataSource source_;
    QString field_;
    bool modified_ = false;
    bool refusing_ = false;
};

// One field of a data set as read-only text.
class TDBText : public QLabel {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    void setDataField(const QString& field);

private:
    void showField();

    DataSource source_;
    QString field_;
};

// A yes/no field of a data set as a check box.
class TDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    void setDataField(const QString& field);

private:
    void showField();

    DataSource source_;
    QString field_;
};

// The record navigator: moves through a data set, inserts, deletes (after
// asking), edits, posts, cancels and refreshes. Insert only starts an insert
// of the set, so a reader of the set's state can put its own insert in place.
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int ButtonCount = 10;

    explicit TDBNavigator(QWidget* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return source_.dataSet(); }

    void setButtonVisible(Button button, bool visible);
    bool isButtonVisible(Button button) const;
    QToolButton* button(Button button) const { return buttons_[button]; }

    // What a button press does, without the button.
    void btnClick(Button button);

private:
    void updateButtons();

    DataSource source_;
    std::array<QToolButton*, ButtonCount> buttons_{};
    std::array<bool, ButtonCount> visible_{};
};

// A drop-down list of the rows of a list data set that stores the key column
// of the chosen row into a field of the edited data set. The drop-down shows
// the list columns side by side, the closed box the display column.
class TDBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    void setDataField(const QString& field);
    // keyField: the column stored; listFields: the columns of the drop-down;
    // displayField: the column of the closed box.
    void setListSource(DataSet* list, const QString& keyField, const QStringList& listFields,
                       const QString& displayField);

    // The key of the entry the closed box shows (NULL when none).
    QVariant keyValue() const;
    // Picks the entry at a position as the operator does.
    void choose(int index);

private:
    void fillList();
    void showField();

    DataSource source_;
    DataSource listSource_;
    QString field_;
    QString keyField_;
    QStringList listFields_;
    QString displayField_;
    QVariantList keys_;
    quint64 listVersion_ = 0;
};

// The values of one column of every row of a data set as a read-only list;
// the set's current row is the selected one.
class TDBLookupListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TDBLookupListBox(QWidget* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    void setListField(const QString& field);

private:
    void fillList();

    DataSource source_;
    QString field_;
};

} // namespace platform
