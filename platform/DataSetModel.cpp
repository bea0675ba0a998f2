#include "platform/DataSetModel.h"

#include <QLocale>

namespace platform {

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent)
{
    source_.onDataChange = [this](const QString& field) { followDataChange(field); };
    source_.onStateChange = [this] { followStateChange(); };
    setDataSet(dataSet);
}

void DataSetModel::setDataSet(DataSet* dataSet)
{
    beginResetModel();
    source_.setDataSet(dataSet);
    version_ = dataSet ? dataSet->rowsVersion() : 0;
    endResetModel();
    rows_ = rowCount();
    columns_ = columnCount();
    current_ = currentRow();
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    const DataSet* set = dataSet();
    if (parent.isValid() || !set || !set->isActive())
        return 0;
    return set->recordCount() + (set->state() == DataSetState::Insert ? 1 : 0);
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    const DataSet* set = dataSet();
    if (parent.isValid() || !set || !set->isActive())
        return 0;
    return static_cast<int>(set->fieldDefs().size());
}

int DataSetModel::currentRow() const
{
    const DataSet* set = dataSet();
    return set && set->isActive() ? set->recNo() - 1 : -1;
}

FieldValue DataSetModel::valueAt(int row, int column) const
{
    const DataSet* set = dataSet();
    const bool editing = set->state() == DataSetState::Edit || set->state() == DataSetState::Insert;
    if (editing && row == currentRow())
        return set->field(column);
    return set->rows().value(row, column);
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const FieldValue value = valueAt(index.row(), index.column());
    if (value.isNull())
        return {};
    if (role == Qt::EditRole)
        return value.variant();
    const QString format = dataSet()->displayFormat(dataSet()->fieldDefs().at(index.column()).name);
    switch (value.kind()) {
    case FieldKind::Date:
        return format.isEmpty() ? QLocale().toString(value.asDate(), QLocale::ShortFormat)
                                : value.asDate().toString(format);
    case FieldKind::Time:
        return value.asTime().toString(format.isEmpty() ? QStringLiteral("HH:mm:ss") : format);
    case FieldKind::DateTime:
        return format.isEmpty() ? QLocale().toString(value.asDateTime(), QLocale::ShortFormat)
                                : value.asDateTime().toString(format);
    case FieldKind::Boolean:
        return value.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.variant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    return dataSet()->fieldDefs().at(section).name;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (!readOnly_ && index.isValid())
        result |= Qt::ItemIsEditable;
    return result;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (readOnly_ || role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    DataSet* set = dataSet();
    try {
        if (index.row() != currentRow())
            setCurrentRow(index.row());
        set->edit();
        set->setField(set->fieldDefs().at(index.column()).name, value);
    } catch (const EDatabaseError&) {
        // The set's error handlers have reported it; the cell keeps its value.
        return false;
    }
    return true;
}

void DataSetModel::setCurrentRow(int row)
{
    if (DataSet* set = dataSet(); set && set->isActive())
        set->setRecNo(row + 1);
}

void DataSetModel::resetIfRowsChanged()
{
    const DataSet* set = dataSet();
    const quint64 version = set ? set->rowsVersion() : 0;
    if (version != version_ || rowCount() != rows_ || columnCount() != columns_) {
        beginResetModel();
        version_ = version;
        endResetModel();
        rows_ = rowCount();
        columns_ = columnCount();
    }
}

void DataSetModel::followDataChange(const QString& field)
{
    if (!field.isEmpty()) {
        const int column = dataSet()->fieldIndex(field);
        if (column >= 0 && currentRow() >= 0)
            emit dataChanged(index(currentRow(), column), index(currentRow(), column));
        return;
    }
    const quint64 before = version_;
    resetIfRowsChanged();
    const int row = currentRow();
    if (before == version_ && current_ >= 0 && current_ < rowCount() && columnCount() > 0)
        emit dataChanged(index(current_, 0), index(current_, columnCount() - 1));
    current_ = row;
    emit currentRowChanged(row);
}

void DataSetModel::followStateChange()
{
    resetIfRowsChanged();
    if (currentRow() >= 0 && columnCount() > 0)
        emit dataChanged(index(currentRow(), 0), index(currentRow(), columnCount() - 1));
}

} // namespace platform
