#pragma once

#include "database/EditorHost.h"
#include "database/SqlRunner.h"
#include "language/SectionLoader.h"
#include "platform/DataControls.h"
#include "platform/DataSet.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <span>

class QGridLayout;
class QLabel;
class QPushButton;
class QComboBox;

// The frame of the data editors (meet, session, event, age group, heat): the
// edited table ADOTable1 with its navigator, OK and Cancel, Esc and Enter from
// any control, the table error log with the editor's prefix, the advanced
// fields, the delete rule and the insert through the navigator.
class TDataEditor : public QDialog {
    Q_OBJECT
public:
    TDataEditor(const QString& name, const QString& caption, QWidget* parent);
    ~TDataEditor() override;

    // The creation handler shared by the editors; safe to run again on a
    // change of language (Sender is then not the editor).
    void FormCreate(QObject* Sender);

    // Posts a pending row; false (the row still pending, the error shown)
    // when the post was refused.
    bool BOKClick();
    void BCancelClick();
    // Esc, Enter and the editors' own keys; true when the key was used.
    virtual bool FormShortCut(int key, Qt::KeyboardModifiers modifiers);

    // The error handler of every table of the editor: one log line with the
    // editor's prefix, the table's class name and the message.
    void DatabaseError(platform::DataSet& DataSet, const EDatabaseError& E);

    platform::DataSet ADOTable1;
    platform::DataSource DataSource1;
    platform::TDBNavigator* DBNavigator = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancel = nullptr;

public slots:
    void reject() override;

protected:
    virtual const language::Section& Section() const = 0;
    virtual std::span<QString> LanguageMessages() { return {}; }
    virtual QString ErrorPrefix() const;
    // Puts the built-in texts into the message table before the language file.
    virtual void FillMessages() {}
    // The editor's own steps at the end of the creation.
    virtual void CreateExtras() {}
    virtual void DataSource1DataChange(const QString& field) { Q_UNUSED(field); }
    virtual void DataSource1StateChange() {}
    // Whether the delete rule applies while a heat runs.
    virtual bool DeleteRuleWhileRunning() const { return false; }

    // The delete button shows only while ADOTable1 has two rows or more.
    void ApplyDeleteRule();
    // The insert button's insert is dropped; the editor puts its own in place.
    bool InsertStarted() const;
    // Moves ADOTable1 to its last row and starts editing it.
    void EditLastRow();

    // --- building the form -----------------------------------------------------
    void addTable(platform::DataSet& table, const QString& tableName);
    QLabel* label(const QString& name, const QString& caption, const QString& hint = QString());
    platform::TDBEdit* edit(const QString& name, const QString& field, const QString& hint = QString());
    platform::TDBText* text(const QString& name, const QString& field, const QString& hint = QString());
    QComboBox* list(const QString& name, const QStringList& items, const QString& hint = QString());
    // A row of a grid: label and control, both advanced when so marked.
    void row(QGridLayout* grid, int row, QLabel* label, QWidget* control, bool advanced = false, int column = 0);
    void advanced(QWidget* control) { advanced_ << control; }
    // Navigator, OK and Cancel below the fields.
    void finishLayout(QLayout* fields);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The shown row's rules (delete button, lists) once more over what the
    // caller set up.
    void showEvent(QShowEvent* event) override;

private:
    QList<platform::DataSet*> tables_;
    QList<QWidget*> advanced_;
};
