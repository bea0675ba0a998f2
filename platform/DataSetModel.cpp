/*
 * Presents a DataSet to Qt's views as a table, reading values from the set each time instead of
 * holding a copy. Notices from the set arrive through source_: a named field repaints one cell, an
 * unnamed one checks for new rows and then reports the current row. version_, rows_ and columns_
 * remember what the views were last told, and a difference from the set's present figures leads to
 * a reset. Edits go the other way, from setData through the set's own edit and setField.
 */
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
    // The baseline for resetIfRowsChanged; left stale, the next plain move would pass for new rows
    // and reset the views.
    rows_ = rowCount();
    columns_ = columnCount();
    current_ = currentRow();
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    const DataSet* set = dataSet();
    if (parent.isValid() || !set || !set->isActive())
        return 0;
    // With 3 stored rows and an insert pending this gives 4, the new row being the last, at index
    // 3.
    return set->recordCount() + (set->state() == DataSetState::Insert ? 1 : 0);
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    const DataSet* set = dataSet();
    if (parent.isValid() || !set || !set->isActive())
        return 0;
    return shown_.isEmpty() ? static_cast<int>(set->fieldDefs().size()) : static_cast<int>(shown_.size());
}

void DataSetModel::setColumns(const QStringList& fields)
{
    beginResetModel();
    shown_ = fields;
    endResetModel();
    rows_ = rowCount();
    columns_ = columnCount();
}

void DataSetModel::setColumnTitles(const QStringList& titles)
{
    titles_ = titles;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int DataSetModel::fieldOfColumn(int column) const
{
    const DataSet* set = dataSet();
    if (!set || !set->isActive() || column < 0 || column >= columnCount())
        return -1;
    return shown_.isEmpty() ? column : set->fieldIndex(shown_.at(column));
}

// A field that is not shown gives -1, and followDataChange then leaves the views alone. Names
// compare without regard to case.
int DataSetModel::columnOfField(int field) const
{
    if (shown_.isEmpty())
        return field;
    const DataSet* set = dataSet();
    if (!set || field < 0 || field >= set->fieldDefs().size())
        return -1;
    const QString& name = set->fieldDefs().at(field).name;
    for (int column = 0; column < shown_.size(); ++column) {
        if (shown_.at(column).compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

bool DataSetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0)
        return false;
    // Pads with empty titles up to the section: titling section 2 of an empty list makes 3
    // entries, and headerData shows field names for the two empty ones.
    while (titles_.size() <= section)
        titles_ << QString();
    titles_[section] = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

int DataSetModel::currentRow() const
{
    const DataSet* set = dataSet();
    return set && set->isActive() ? set->recNo() - 1 : -1;
}

FieldValue DataSetModel::valueAt(int row, int column) const
{
    const DataSet* set = dataSet();
    // From here on column is the set's field index. The -1 also covers a missing or closed set, so
    // set is not null below.
    column = fieldOfColumn(column);
    if (column < 0)
        return {};
    const bool editing = set->state() == DataSetState::Edit || set->state() == DataSetState::Insert;
    // Unsaved values are not in rows(), so the row being edited is read through field(); an
    // inserted row is not in rows() at all.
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
    const QString format = dataSet()->displayFormat(dataSet()->fieldDefs().at(fieldOfColumn(index.column())).name);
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
    if (section < titles_.size() && !titles_.at(section).isEmpty())
        return titles_.at(section);
    const int field = fieldOfColumn(section);
    return field < 0 ? QVariant(shown_.value(section)) : QVariant(dataSet()->fieldDefs().at(field).name);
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
        // edit() works on the current row, so the set moves first. A row already current is not
        // moved to again, since that would make the set's details read anew.
        if (index.row() != currentRow())
            setCurrentRow(index.row());
        set->edit();
        const int field = fieldOfColumn(index.column());
        if (field < 0)
            return false;
        set->setField(set->fieldDefs().at(field).name, value);
    } catch (const EDatabaseError&) {
        // The set's error handlers have reported it; the cell keeps its value.
        return false;
    }
    return true;
}

void DataSetModel::setCurrentRow(int row)
{
    // A row of -1 becomes record 0, which lies outside the rows and so moves nothing.
    if (DataSet* set = dataSet(); set && set->isActive())
        set->setRecNo(row + 1);
}

void DataSetModel::resetIfRowsChanged()
{
    const DataSet* set = dataSet();
    const quint64 version = set ? set->rowsVersion() : 0;
    // The version catches a read that brings other rows in equal number; the row count catches an
    // insert that starts or is cancelled, which stores nothing and so does not count as a new
    // version.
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
        const int column = columnOfField(dataSet()->fieldIndex(field));
        if (column >= 0 && currentRow() >= 0)
            emit dataChanged(index(currentRow(), column), index(currentRow(), column));
        return;
    }
    const quint64 before = version_;
    resetIfRowsChanged();
    const int row = currentRow();
    // Under an unchanged version the row just left is repainted, since it may have shown pending
    // values; current_ still names it here and is updated only afterwards. A cancelled insert at
    // index 3 leaves 3 rows, so the bound check skips it.
    if (before == version_ && current_ >= 0 && current_ < rowCount() && columnCount() > 0)
        emit dataChanged(index(current_, 0), index(current_, columnCount() - 1));
    current_ = row;
    emit currentRowChanged(row);
}

// Entering or leaving an edit switches valueAt between pending and stored values, so the whole
// current row is repainted.
void DataSetModel::followStateChange()
{
    resetIfRowsChanged();
    if (currentRow() >= 0 && columnCount() > 0)
        emit dataChanged(index(currentRow(), 0), index(currentRow(), columnCount() - 1));
}

} // namespace platform
