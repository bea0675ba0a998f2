#pragma once

#include "database/ui/DataEditorFrame.h"

class QComboBox;
class QPushButton;

namespace platform {
class TDBGrid;
}

// The relay-team editor: the rows of table RelayTeam and the members of the
// shown team. "Add comp." picks a competitor in the competitor editor and
// appends it at the next relay position; "Del. comp." removes the marked one.
class TEditRelayTeam : public TDataEditor {
    Q_OBJECT
public:
    explicit TEditRelayTeam(QWidget* parent = nullptr);

    void GenderCBChange(int index);
    void AddCompBClick();
    void DeleteCompBClick();

    // Runs the member list's statement; a failure is stored in LastError,
    // logged and shown, and the list stays empty.
    void SendSQLQry(const QString& statement, const QVariantList& values = {});
    // Builds the member list of the shown team again.
    void FillMemberList();

    QString LastError;

    platform::DataSet RelaySetADOTable;
    platform::DataSource RelaySetDataSource;
    platform::DataSet CompetitorsADOTable;
    platform::DataSource CompetitorsDataSource;
    platform::DataSet MemberListSQLADOQuery;
    QComboBox* GenderCB = nullptr;
    platform::TDBGrid* MemberListDBGrid = nullptr;
    QPushButton* AddCompB = nullptr;
    QPushButton* DeleteCompB = nullptr;

protected:
    const language::Section& Section() const override;
    void DataSource1DataChange(const QString& field) override;
};

extern TEditRelayTeam* EditRelayTeam;
