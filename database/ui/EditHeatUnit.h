#pragma once

#include "database/ui/DataEditorFrame.h"

class QLabel;
class QPushButton;

// The heat editor: the heats of the event that EventADOTable shows, with
// "Add more heats".
class TEditHeat : public TDataEditor {
    Q_OBJECT
public:
    explicit TEditHeat(QWidget* parent = nullptr);

    // Asks for a count and adds that many heats after the event's highest
    // heat number; Esc in the count dialog adds none.
    void AddMoreHeatsBClick();

    platform::DataSet EventADOTable;
    platform::DataSource EventDataSource;
    QLabel* CurrentHeatL = nullptr;
    QLabel* MaxHeatL = nullptr;
    QPushButton* AddMoreHeatsB = nullptr;

protected:
    const language::Section& Section() const override;
    void DataSource1DataChange(const QString& field) override;
    void DataSource1StateChange() override;
};

extern TEditHeat* EditHeat;
