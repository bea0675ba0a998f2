#pragma once

#include "database/ui/DataEditorFrame.h"

class QComboBox;
class QGroupBox;

// The meet editor: the rows of table Meet, with the nation and contact
// country lists.
class TEditMeet : public TDataEditor {
    Q_OBJECT
public:
    explicit TEditMeet(QWidget* parent = nullptr);

    // The operator chose an age-date type.
    void AgeDateTypeCBChange(int index);

    platform::DataSet NationADOTable;
    platform::DataSet CountryADOTable;
    platform::TDBLookupComboBox* NationDBLookupComboBox = nullptr;
    platform::TDBLookupComboBox* CountryDBLookupComboBox = nullptr;
    QComboBox* AgeDateTypeCB = nullptr;
    QGroupBox* ContactDataGB = nullptr;

protected:
    const language::Section& Section() const override;
    void DataSource1DataChange(const QString& field) override;
    void DataSource1StateChange() override;
};

extern TEditMeet* EditMeet;
