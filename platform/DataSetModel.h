#pragma once

#include "platform/DataSet.h"

#include <QAbstractTableModel>

// A table model over a data set, for the data grids: one row per row of the
// set (plus the pending new row while one is inserted), one column per field,
// dates and times shown with the set's display formats. The model follows the
// set: new rows reset it, a move only reports the new current row, a changed
// field only its cell. Editing a cell edits the set's row (the set posts it
// when it moves on); a read-only model edits nothing.
namespace platform {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* dataSet = nullptr, QObject* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return source_.dataSet(); }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // The fields shown, in this order; empty shows every field of the set.
    void setColumns(const QStringList& fields);
    const QStringList& columns() const { return shown_; }
    // Column titles by position, kept when the set changes; a column without
    // a title shows its field's name.
    void setColumnTitles(const QStringList& titles);
    QStringList columnTitles() const { return titles_; }
    // The set's field index of a column; -1 when there is none.
    int fieldOfColumn(int column) const;
    bool isReadOnly() const { return readOnly_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    // The model row of the set's current row; -1 when there is none.
    int currentRow() const;
    // Moves the set to a model row (a grid's selection).
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    FieldValue valueAt(int row, int column) const;
    void followDataChange(const QString& field);
    void followStateChange();
    void resetIfRowsChanged();

    DataSource source_;
    int columnOfField(int field) const;

    QStringList shown_;
    QStringList titles_;
    bool readOnly_ = true;
    quint64 version_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    int current_ = -1;
};

} // namespace platform
