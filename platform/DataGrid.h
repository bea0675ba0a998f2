#pragma once

#include "platform/DataSetModel.h"

#include <QTableView>

// The data grid: a read-only table view over a data set, one row per row of
// the set, whose selected row is the set's current row (both ways). Column
// titles set before the grid had a data set (by the language file, in the
// property "columnTitles") apply once it has one.
namespace platform {

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);

    // Binds the grid to a set; nullptr unbinds it.
    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return model_->dataSet(); }
    // The fields shown, in order; empty shows every field.
    void setColumns(const QStringList& fields);
    DataSetModel* dataModel() const { return model_; }

private:
    void applyTitles();
    void followCurrentRow(int row);

    DataSetModel* model_ = nullptr;
};

} // namespace platform
