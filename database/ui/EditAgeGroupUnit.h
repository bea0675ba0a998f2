#pragma once

#include "database/ui/DataEditorFrame.h"

class QComboBox;

// The age-group editor: the age groups of the event that EventADOTable shows.
// Its navigator inserts plain rows, which belong to that event.
class TEditAgeGroup : public TDataEditor {
    Q_OBJECT
public:
    explicit TEditAgeGroup(QWidget* parent = nullptr);

    void GenderCBChange(int index);
    void CalculateCBChange(int index);
    void TypeCBChange(int index);

    platform::DataSet EventADOTable;
    platform::DataSource EventDataSource;
    QComboBox* GenderCB = nullptr;
    QComboBox* CalculateCB = nullptr;
    QComboBox* TypeCB = nullptr;

protected:
    const language::Section& Section() const override;
    void DataSource1DataChange(const QString& field) override;
    bool DeleteRuleWhileRunning() const override { return true; }
};

extern TEditAgeGroup* EditAgeGroup;
