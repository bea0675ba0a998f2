#pragma once

#include "race/ControllerState.h"

#include "database/SqlRunner.h"
#include "language/SectionLoader.h"
#include "platform/DataControls.h"
#include "platform/DataSet.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <span>

class QGridLayout;
class QLabel;
class QPushButton;
class QComboBox;

// What the data editors use of the main window: its connection, language
// file, race state, log, shared query and command, texts, and the creation of
// new levels. The main window fills it when it creates its database; until
// then every entry is empty and the editors do without.
struct TEditorHost {
    std::function<QString()> ConnectionName;
    std::function<QString()> LanguageFileName;
    std::function<TControllerState()> ControllerState;
    std::function<void(const QString& line)> Log;
    std::function<TSqlRunner*()> Sql;
    // An entry of the main window's text table.
    std::function<QString(int index)> Text;
    std::function<void()> InsertNewMeet;
    std::function<void()> InsertNewSession;
    std::function<void()> InsertNewHeat;
    // The main window's heat table: pending changes dropped, and re-read
    // after heats were added behind it (staying on its heat).
    std::function<void()> CancelMainHeat;
    std::function<void()> HeatsAdded;
    // The warning sound.
    std::function<void()> WarningBeep;
    // Race control's store of a new time: lane row, touch number, time of
    // day, channel, side, trigger and status.
    std::function<void(int LaneID, int RelayNr, int DayTime, char Channel, char Side, char Invers, char Status)>
        SaveTimeInDatabase;

    bool HeatRunning() const;
    void WriteLog(const QString& line) const;
};

TEditorHost& EditorHost();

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
    void watchKeys();

    QList<platform::DataSet*> tables_;
    QList<QWidget*> advanced_;
};
