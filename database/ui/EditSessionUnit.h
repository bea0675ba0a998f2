#pragma once

#include "database/ui/DataEditorFrame.h"

class QComboBox;

// The session editor: the sessions of the meet that MeetADOTable shows.
class TEditSession : public TDataEditor {
    Q_OBJECT
public:
    explicit TEditSession(QWidget* parent = nullptr);

    void CourseCBChange(int index);
    void PoolTypeCBChange(int index);

    platform::DataSet MeetADOTable;
    platform::DataSource MeetDataSource;
    QComboBox* CourseCB = nullptr;
    QComboBox* PoolTypeCB = nullptr;
    // The session of the running heat (0: none); its course stays as it is.
    int RunningSessionID = 0;

protected:
    const language::Section& Section() const override;
    void CreateExtras() override;
    void DataSource1DataChange(const QString& field) override;
    void DataSource1StateChange() override;
};

extern TEditSession* EditSession;
