#pragma once

#include "database/LaneTimesList.h"
#include "foundations/TimeValue.h"
#include "platform/DataSet.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class TNumberEntry;
class TUpDown;
}

// The times editor: every stored time of one lane of a heat, narrowed by
// filters; the selected time is corrected (value, touch number, validity) and
// handed to race control, and a missed time is added.
class TEditTimes : public QDialog {
    Q_OBJECT
public:
    explicit TEditTimes(QWidget* parent = nullptr);
    ~TEditTimes() override;

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);

    void SetLaneNr(int laneNr);
    int GetLaneNr() const { return LaneNr; }
    void SetLaneID(int laneId);
    int GetLaneID() const { return LaneID; }
    // Decimals of the time texts and of the time edit, 0 to 4.
    void SetPrecision(int precision);
    int GetPrecision() const { return Precision; }

    // Builds the list again; the first item becomes the selected one.
    void FillTimesList();
    // A row of Times was stored (lane row, channel). While the editor is
    // shown and the row is one its list may show, the list is built again
    // right after the caller has returned: one build for a burst of rows,
    // none when the editor builds it itself meanwhile.
    void TimeStored(int laneId, char channel);

    void TimesListViewSelectItem();
    // Stores the correction of the selected time. False when the typed time
    // was refused (the operator was told; nothing written).
    bool UpdateBClick();
    void NewTime1Click();
    // Esc, and Enter while an update is pending; true when the key was used.
    bool FormShortCut(int key, Qt::KeyboardModifiers modifiers);
    void BOKClick() {}

    // The editor's own statement runners. A failure stores its text in
    // LastError and shows it; the caller then reads no rows.
    TSqlRows SendSQLQry(const QString& statement, const QVariantList& values = {});
    TSqlRows SendSQLQry2(const QString& statement, const QVariantList& values = {});
    bool SendSQLCmd(const QString& statement, const QVariantList& values = {});

    int LaneID = 0;
    int LaneNr = 0;
    int Precision = 4;
    TTimeValue HeatStartTime = 0;
    std::array<QString, 15> Messages;
    QString LastError;

    // Every correction, as race control takes it: the editor, the new time
    // of day, the Times row, valid, valid before, the channel, lane number,
    // Lanes row and touch count.
    std::function<void(QObject* Sender, TTimeValue DayTime, int TimeID, bool Valid, bool WasValid, char Channel,
                       int LaneNr, int LaneID, int TouchCount)>
        OnTimeChanged;

    platform::DataSet SQLADOQuery1;
    platform::DataSet SQLADOQuery2;

    QLabel* EditTimesL = nullptr;
    QLabel* LaneL = nullptr;
    QTreeWidget* TimesListView = nullptr;
    QMenu* NewTimePopup = nullptr;
    QAction* NewTime1 = nullptr;
    QLabel* TimeL = nullptr;
    QLineEdit* TimeME = nullptr;
    QLabel* TouchesL = nullptr;
    platform::TNumberEntry* Touches = nullptr;
    QLineEdit* TouchesE = nullptr;
    platform::TUpDown* TouchesUD = nullptr;
    QCheckBox* TimeValidCB = nullptr;
    QPushButton* UpdateB = nullptr;
    QPushButton* BOK = nullptr;
    QGroupBox* FilterTimesGB = nullptr;
    QCheckBox* TimeValueCB = nullptr;
    QLabel* FilterTimeFromL = nullptr;
    QLineEdit* TimeFromME = nullptr;
    QLabel* FilterTimeToL = nullptr;
    QLineEdit* TimeToME = nullptr;
    QCheckBox* FilterLastRelayCB = nullptr;
    QCheckBox* FilterSourceCB = nullptr;
    QComboBox* SourceCB = nullptr;
    QCheckBox* FilterValidityCB = nullptr;
    QComboBox* ValidCB = nullptr;
    QCheckBox* OrderASCCB = nullptr;
    QCheckBox* ShowInversCB = nullptr;
    QCheckBox* ShowOtherStartsCB = nullptr;

    // Columns of the list; the last one, hidden, holds the row's id.
    enum Column { TimeColumn = 0, RelayColumn = 1, SourceColumn = 2, ValidColumn = 3, IdColumn = 4 };

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Runner;

    TTimesFilter Filter() const;
    QString SourceText(const QString& channel) const;
    QString ConnectionName() const;
    TSqlRows RunQuery(platform::DataSet& query, const QString& method, const QString& statement,
                      const QVariantList& values);
    void ReportError(const QString& text);

    std::unique_ptr<Runner> listRunner_;
    std::unique_ptr<Runner> lookupRunner_;
    std::unique_ptr<TLaneTimesList> times_;
    bool refillPending_ = false;
};

extern TEditTimes* EditTimes;
