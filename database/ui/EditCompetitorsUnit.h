#pragma once

#include "database/ui/DataEditorFrame.h"

#include <QVariant>

class QComboBox;
class QLabel;

// The competitor editor: the rows of table Competitors. The row shown when
// the operator presses OK is the one the caller takes (a lane's swimmer, a
// relay team's new member). A new row starts with the gender and nation of
// the row shown before it.
class TEditCompetitors : public TDataEditor {
    Q_OBJECT
public:
    explicit TEditCompetitors(QWidget* parent = nullptr);

    void GenderCBChange(int index);
    // The age of the shown competitor, while the editor is on screen.
    void EditBirthdayChange();
    bool FormShortCut(int key, Qt::KeyboardModifiers modifiers) override;

    // Gender and nation of the last row shown with a known one.
    QString LastGender = QStringLiteral("M");
    QVariant LastNation = QStringLiteral("AUT");

    platform::DataSet NationADOTable;
    platform::DataSource NationDataSource;
    QComboBox* GenderCB = nullptr;
    platform::TDBLookupComboBox* NationCB = nullptr;
    platform::TDBEdit* EditBirthday = nullptr;
    QLabel* AgeL = nullptr;

protected:
    const language::Section& Section() const override;
    void CreateExtras() override;
    void DataSource1DataChange(const QString& field) override;

private:
    bool IsKnownNation(const QVariant& code) const;
};

extern TEditCompetitors* EditCompetitors;
