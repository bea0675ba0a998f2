#pragma once

#include "database/ui/DataEditorFrame.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class TRecord;

// The event editor: the events of the session that SessionADOTable shows,
// with the swim-style name kept in step, the overall distance of a relay,
// the event's age groups and records, and new events with their heats.
class TEditEvent : public TDataEditor {
    Q_OBJECT
public:
    explicit TEditEvent(QWidget* parent = nullptr);

    bool FormShortCut(int key, Qt::KeyboardModifiers modifiers) override;
    void FormShow();

    // The coded lists: the operator's choice is stored as its code.
    void StrokeCBChange(int index);
    void GenderCBChange(int index);
    void TimimgTypeCBChange(int index);
    void CurrencyTypeCBChange(int index);
    void RoundCBChange(int index);
    void TechniqueCBChange(int index);
    // The operator typed or chose a distance.
    void DistanceCBChange();
    // The operator changed the relay count.
    void EditRelayCountChange();
    void AgeGroupEditClick();
    void EditAGBClick() { AgeGroupEditClick(); }

    void BuildSwimStyleName();
    void ShowOverallDistance();
    void InsertEventAfter();
    // Asks for the number of heats the event has afterwards and adds the
    // missing ones from the first number (2 when sender is the editor itself,
    // after the main window's new event with heat 1; 1 for an event inserted
    // here). Esc adds none, except heat 1 of an inserted event.
    void AddHeats(QObject* Sender);
    // Shows a record of list n (0 to 2) in the labels of that list.
    void ShowRecords(int n, const TRecord& record);

    platform::DataSet MeetADOTable;
    platform::DataSet SessionADOTable;
    platform::DataSet AgeGroupADOTable;
    platform::DataSet CurrencyADOTable;
    platform::DataSource MeetDataSource;
    platform::DataSource SessionDataSource;
    platform::DataSource AgeGroupDataSource;
    platform::DataSource CurrencyDataSource;

    QComboBox* DistanceCB = nullptr;
    QComboBox* StrokeCB = nullptr;
    QComboBox* GenderCB = nullptr;
    QComboBox* TimimgTypeCB = nullptr;
    QComboBox* CurrencyTypeCB = nullptr;
    QComboBox* RoundCB = nullptr;
    QComboBox* TechniqueCB = nullptr;
    platform::TDBEdit* EditRelayCount = nullptr;
    platform::TDBEdit* EditSwimStyleName = nullptr;
    QLabel* OverallDistanceL = nullptr;
    platform::TDBLookupListBox* DBLookupListBox1 = nullptr;
    QMenu* AgeGroupPopup = nullptr;
    QAction* AgeGroupEdit = nullptr;
    QPushButton* EditAGB = nullptr;
    QGroupBox* RecordsGB = nullptr;

    std::array<QString, 10> Messages;
    int RunningEventID = 0;
    bool AddHeatsOnShow = false;

protected:
    const language::Section& Section() const override;
    std::span<QString> LanguageMessages() override { return Messages; }
    QString ErrorPrefix() const override { return QStringLiteral("EditEvent Database Error: "); }
    void FillMessages() override;
    void CreateExtras() override;
    void DataSource1DataChange(const QString& field) override;
    void DataSource1StateChange() override;
    void showEvent(QShowEvent* event) override;

private:
    void storeCode(const char* column, const QVariant& code);
    int distanceOfText() const;
};

extern TEditEvent* EditEvent;
