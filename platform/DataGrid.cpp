/*
 * Ties the selected table row to the data set's current row in both directions, through one
 * DataSetModel. A selection made in the view moves the set, and a move of the set or a reset of
 * the model comes back through followCurrentRow. Both directions compare rows before they act, so
 * the two do not chase each other.
 */
#include "platform/DataGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace platform {

TDBGrid::TDBGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new DataSetModel(nullptr, this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(model_, &DataSetModel::currentRowChanged, this, &TDBGrid::followCurrentRow);
    // A model reset empties the selection model, so the set's row has to be selected anew.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { followCurrentRow(model_->currentRow()); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != model_->currentRow())
                    model_->setCurrentRow(current.row());
            });
}

void TDBGrid::setDataSet(DataSet* dataSet)
{
    model_->setDataSet(dataSet);
    applyTitles();
    followCurrentRow(model_->currentRow());
}

void TDBGrid::setColumns(const QStringList& fields)
{
    model_->setColumns(fields);
    applyTitles();
}

void TDBGrid::applyTitles()
{
    const QStringList titles = property("columnTitles").toStringList();
    if (!titles.isEmpty())
        model_->setColumnTitles(titles);
}

void TDBGrid::followCurrentRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, qMax(0, currentIndex().column()));
    // clearSelection leaves the current index in place, so the right row can be current and still
    // unselected; both are tested.
    if (currentIndex().row() != row || !selectionModel()->isRowSelected(row, QModelIndex()))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace platform
