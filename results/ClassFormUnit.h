#pragma once

#include "foundations/TimeValue.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class QLabel;
class QTimer;
class TRegTools;

namespace settings {
class SettingValues;
}

// The classification window: an always-on-top, semi-transparent window that
// shows the live places of the running heat, one row per place with the
// place, the lane, the time and the manual time, in a font that grows with
// the window. Its labels and timers are made at run time; a row that shows an
// intermediate result clears itself after the display time.
class TClassForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int RowLimit = 32;
    static constexpr int Columns = 4;
    // The window's size as designed, also its place's default in the settings.
    static constexpr int DesignedWidth = 653;
    static constexpr int DesignedHeight = 337;

    explicit TClassForm(QWidget* parent = nullptr);
    ~TClassForm() override;

    // The window's creation handler; safe to run again on a change of language
    // (after FormDestroy).
    void FormCreate(QObject* Sender);
    // Stores the window's place and releases what FormCreate made.
    void FormDestroy(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormHide(QObject* Sender);
    // Lays the rows out for the client height.
    void FormResize(QObject* Sender);

    // Sets the number of rows (kept within 1..32) and lays them out again.
    int SetRowCount(int count);
    int RowCount() const { return rowCount_; }
    // Shows a lane in the row of its place (times in 1/10000 s); place 0 or
    // less takes the lane out of the rows. A lane that has not finished is
    // cleared again after the display time.
    void UpdateRow(int place, int lane, TTimeValue time, TTimeValue manualTime, bool finished);
    // Empties the lane, time and manual texts of the rows in use.
    void ClearRows();
    // The handler of every row's clear timer.
    void ClearRankTimerTimer(QTimer* timer);

    // The label of a row (0: headings; 1 to 32: places) and column (0 place,
    // 1 lane, 2 time, 3 manual); null before FormCreate.
    QLabel* Label(int row, int column) const;
    QTimer* ClearRankTimer(int row) const;

    // The window's texts: the four column headings and two spare entries.
    std::array<QString, 6> Messages;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void releaseRows();
    QString timeText(TTimeValue time, int width) const;
    // The window's settings by name, on its own store.
    settings::SettingValues Values();

    std::unique_ptr<TRegTools> tools_;
    int rowCount_ = 10;
    int displayTime_ = 50000;
    std::array<std::array<QLabel*, Columns>, RowLimit + 1> labels_{};
    std::array<QTimer*, RowLimit + 1> timers_{};
    QLabel* measure_ = nullptr;
};

extern TClassForm* ClassForm;
