#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class DataSet;
class TDBGrid;
}

// The record-list editor: the three record lists the program shows and
// compares against, chosen by name, and the stored records, which can be
// deleted here. The caller fills the name lists, binds the records, shows
// the dialog and stores the choices; deletions are written at once.
class TEditRecordListsForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditRecordListsForm(QWidget* parent = nullptr);

    // The window's creation handler.
    void FormCreate(QObject* Sender);

    // Selects the item of list n (0-2) that equals the name (none when no
    // item does) and returns the selected item's text.
    QString SetRecordType(int n, const QString& name);
    // The selected item of list n; empty when none is, also when a text
    // that is no item was typed.
    QString GetRecordType(int n) const;

    // Binds the grid to the records (nullptr unbinds it).
    void SetRecordsDataSet(platform::DataSet* records);

    bool FormShortCut(int key, Qt::KeyboardModifiers modifiers);
    // Ctrl+End, Ctrl+Home, and Ctrl+Delete after the operator confirmed.
    bool EditRecordsDBGridKeyDown(int key, Qt::KeyboardModifiers modifiers);

    QLabel* RecordType0L = nullptr;
    QLabel* RecordType1L = nullptr;
    QLabel* RecordType2L = nullptr;
    QComboBox* RecordType0CB = nullptr;
    QComboBox* RecordType1CB = nullptr;
    QComboBox* RecordType2CB = nullptr;
    QGroupBox* EditRecordsGB = nullptr;
    platform::TDBGrid* EditRecordsDBGrid = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QComboBox* RecordTypeCB(int n) const;
};

extern TEditRecordListsForm* EditRecordListsForm;
