/*
 * Holds the rows of a table or of an SQL statement in memory with a current position, and writes
 * edits back one row at a time. Reads run through load and loadFor into rows_; a set opened on
 * demand, or a detail whose master moved, only marks its read as waiting, and readPendingRows
 * carries it out at the first use. Edits live in buffer_ until post stores them and reads the row
 * back, or cancel drops them. Moves first settle an open edit through checkBrowseMode, then tell
 * the details and after them the registered data sources.
 */
#include "platform/DataSet.h"

#include "platform/SqlText.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <type_traits>

namespace platform {

namespace {

QString lower(const QString& name)
{
    return name.toLower();
}

} // namespace

DataSet::DataSet() = default;

// Details and sources may outlive the set, so their pointers to it are cleared here. A source's
// destructor would otherwise unregister itself from a set that is gone.
DataSet::~DataSet()
{
    for (DataSet* detail : details_)
        detail->master_ = nullptr;
    for (DataSource* source : sources_)
        source->dataSet_ = nullptr;
    if (master_)
        master_->details_.removeAll(this);
}

// Prepared statements and declared column types belong to the connection they came from and are
// given up with it. Rows already held stay until the next read.
void DataSet::setConnectionName(const QString& name)
{
    connectionName_ = name;
    declaredKindsRead_ = false;
    prepared_.clear();
}

// A set reads either a table or a statement: naming a table clears the statement, and setSql
// clears the table name. className, loadFor and checkWritable tell the two apart by which text is
// empty.
void DataSet::setTableName(const QString& table)
{
    tableName_ = table;
    declaredKindsRead_ = false;
    dropKeptReads();
    prepared_.clear();
    sql_.clear();
    sqlValues_.clear();
}

void DataSet::setSql(const QString& statement, const QVariantList& values)
{
    sql_ = statement;
    sqlValues_ = values;
    tableName_.clear();
    dropKeptReads();
}

// Registers the link on both sides but reads nothing; it takes effect with the next load. With an
// empty detailColumn the set still hears of its master's moves, but its rows are not filtered.
void DataSet::setMaster(DataSet* master, const QString& masterColumn, const QString& detailColumn)
{
    if (master_)
        master_->details_.removeAll(this);
    master_ = master;
    masterColumn_ = masterColumn;
    detailColumn_ = detailColumn;
    dropKeptReads();
    if (master_)
        master_->details_.append(this);
}

QString DataSet::className() const
{
    return sql_.isEmpty() ? QStringLiteral("TADOTable") : QStringLiteral("TADOQuery");
}

// --- reading ---------------------------------------------------------------

// A data set runs the same few statements again and again (a detail on every
// move of its master, the row just stored, the update of a row), so it keeps
// them prepared. A statement that no longer runs on the connection (closed
// and opened again) is prepared anew; only a fresh statement's failure is the
// database's answer.
QSqlQuery& DataSet::executed(const QString& statement, const QVariantList& values) const
{
    const QSqlDatabase db = connection();
    const auto run = [&values](QSqlQuery& query) {
        // Values go to the ? markers by position, so the list must be in the order of the markers.
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, toSqlValue(values.at(i)));
        return query.exec();
    };
    if (const auto found = prepared_.find(statement); found != prepared_.end()) {
        if (found->second->driver() == db.driver() && run(*found->second))
            return *found->second;
        prepared_.erase(found);
    }
    constexpr std::size_t kPreparedLimit = 16;
    // The seventeenth distinct statement empties the store first. This also destroys queries
    // handed out earlier, so a returned reference holds only until the next call of executed;
    // callers must take what they need from it before then.
    if (prepared_.size() >= kPreparedLimit)
        prepared_.clear();
    auto query = std::make_unique<QSqlQuery>(db);
    query->setForwardOnly(true);
    if (!query->prepare(statement) || !run(*query))
        throw EDatabaseError(sqlErrorText(query->lastError()));
    return *prepared_.insert_or_assign(statement, std::move(query)).first->second;
}

void DataSet::load()
{
    // No key stands for two cases here, a set without a link and a detail whose master has no
    // usable row. loadFor tells them apart by looking at the link again.
    loadFor(master_ && !detailColumn_.isEmpty() ? masterKey() : std::nullopt);
}

void DataSet::loadFor(const std::optional<QVariant>& key)
{
    if (!connection().isOpen())
        throw EDatabaseError(QStringLiteral("The database connection is not open"));
    // The flags go down before the statement runs, so a read that throws is not started again by
    // the next access.
    rowsPending_ = false;
    pendingKeyKnown_ = false;

    if (!sql_.isEmpty()) {
        // A statement runs as it was given: the key is not used, and neither a link condition nor
        // an order is added.
        QSqlQuery& query = executed(sql_, sqlValues_);
        RowSet rows = RowSet::read(query);
        // Ends the fetch, so that the kept statement does not hold on to its cursor and locks
        // until it runs again.
        query.finish();
        setRows(std::move(rows));
        return;
    }
    if (tableName_.isEmpty())
        throw EDatabaseError(QStringLiteral("No table name given"));

    // A detail reads its master's rows by an indexed link column.
    QString statement = QStringLiteral("SELECT * FROM ") + quotedName(tableName_);
    QVariantList values;
    const bool detail = master_ && !detailColumn_.isEmpty();
    // Rows kept from an earlier visit to the same master key save the query. What the set now
    // holds is recorded just as after a real read.
    if (keepsDetailReads_ && detail && takeUpKeptRead(key)) {
        readForMaster_ = true;
        readForKey_ = key;
        currentReadKeepable_ = true;
        return;
    }
    if (key) {
        statement += QStringLiteral(" WHERE ") + quotedName(detailColumn_) + QStringLiteral(" = ?");
        values.append(*key);
    } else if (detail) {
        // A detail without a master key gets no rows, but the statement still runs, so the columns
        // are known and can be looked up by name.
        statement += QStringLiteral(" WHERE 0");
    }
    statement += QStringLiteral(" ORDER BY ID");

    QSqlQuery& query = executed(statement, values);
    RowSet rows = RowSet::read(query);
    query.finish();
    applyDeclaredKinds(rows);
    setRows(std::move(rows));
    // Records what the rows were read for: reloadFromMaster compares this key with the master's
    // present one, and takeUpKeptRead files the rows under it.
    readForMaster_ = detail;
    readForKey_ = key;
    currentReadKeepable_ = true;
}

std::optional<QVariant> DataSet::masterKey() const
{
    // A row being inserted is not stored yet, so no detail rows can belong to it. While the master
    // is in edit state, the value comes from its edit buffer.
    if (!master_->isActive() || master_->state() == DataSetState::Insert || master_->isEmpty())
        return std::nullopt;
    return master_->field(masterColumn_).variant();
}

// The declared kinds by column position; worked out once per opening, as a
// detail reads the same columns again and again.
void DataSet::applyDeclaredKinds(RowSet& rows)
{
    const QList<FieldDef>& fields = rows.fields();
    bool known = kindsByPosition_.size() == fields.size();
    // The kept kinds count only if the same names stand at the same positions. A read with other
    // columns, or in another order, has them worked out again.
    for (int i = 0; known && i < fields.size(); ++i)
        known = fields.at(i).name == kindsByPosition_.at(i).first;
    if (!known) {
        kindsByPosition_.clear();
        for (const FieldDef& field : fields)
            kindsByPosition_.append({field.name, std::nullopt});
        for (const auto& [column, kind] : declaredKinds())
            if (const int index = rows.fieldIndex(column); index >= 0)
                kindsByPosition_[index].second = kind;
    }
    // Positions without a declared kind keep the kind the read gave them.
    for (int i = 0; i < kindsByPosition_.size(); ++i)
        if (kindsByPosition_.at(i).second)
            rows.setFieldKind(i, *kindsByPosition_.at(i).second);
}

void DataSet::readPendingRows() const
{
    if (!rowsPending_ || !isActive())
        return;
    // Reading at the first use changes what the data set holds, not what it is.
    auto* self = const_cast<DataSet*>(this);
    // loadFor lowers rowsPending_, so calls made after it do not read again. With no key stored,
    // load asks the master now, which first reads the master's own waiting rows. Nobody is
    // notified here, because observers were told when the read was put off.
    if (pendingKeyKnown_)
        self->loadFor(pendingKey_);
    else
        self->load();
    self->resetPosition();
}

namespace {

// The key of kept detail rows: master keys are row ids.
std::optional<qlonglong> keptReadKey(const std::optional<QVariant>& key)
{
    if (!key || key->isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong id = key->toLongLong(&ok);
    // A key that is no whole number gives nullopt, so rows read for it are neither kept nor looked
    // for.
    return ok ? std::optional<qlonglong>(id) : std::nullopt;
}

} // namespace

void DataSet::setKeepsDetailReads(bool keep)
{
    keepsDetailReads_ = keep;
    dropKeptReads();
}

// Puts the present rows away under the key they were read for, then looks for rows kept under the
// wanted key. If the rows of key 5 are held and the master moves to 7, they are filed under 5; the
// result is true if 7 was visited before and kept, otherwise false, and the caller must query.
bool DataSet::takeUpKeptRead(const std::optional<QVariant>& key)
{
    if (const auto held = keptReadKey(readForKey_); held && readForMaster_ && currentReadKeepable_) {
        // A copy of the rows (they are shared, not copied), so that a failed
        // read below still finds the rows it replaces.
        KeptRead& kept = keptReads_[*held];
        kept.rows = rows_;
        kept.indexes = std::move(indexes_);
        indexes_.clear();
        // These rows are filed now. Were they filed again after a failed read, the emptied index
        // list would replace the one just stored.
        currentReadKeepable_ = false;
    }
    const auto wanted = keptReadKey(key);
    const auto found = wanted ? keptReads_.find(*wanted) : keptReads_.end();
    if (found == keptReads_.end())
        return false;
    // setRows clears the indexes, so the kept ones go in after it. They fit because they were
    // built on these very rows.
    setRows(std::move(found->second.rows));
    indexes_ = std::move(found->second.indexes);
    keptReads_.erase(found);
    return true;
}

void DataSet::dropKeptReads()
{
    keptReads_.clear();
    // The rows held at this moment may be out of date too, so they are not filed on the next move
    // either.
    currentReadKeepable_ = false;
}

void DataSet::dropPendingRead()
{
    rowsPending_ = false;
    pendingKeyKnown_ = false;
}

// Indexes refer to row positions and cannot survive a change of rows. The version number grows
// with each replacement or change of rows, so that a reader can tell whether a list it built
// earlier still fits.
void DataSet::setRows(RowSet rows)
{
    rows_ = std::move(rows);
    indexes_.clear();
    ++rowsVersion_;
}

void DataSet::appendRow(RowSet::Row row)
{
    rows_.appendRow(std::move(row));
    // A new last row shifts no other row, so the indexes are extended instead of built again.
    for (const auto& index : indexes_)
        index->rowAppended(rows_, rows_.rowCount() - 1);
    ++rowsVersion_;
}

void DataSet::replaceRow(int position, RowSet::Row row)
{
    // The indexes need the old values to find the entry that the new row replaces, so a copy is
    // taken first.
    const RowSet::Row before = rows_.row(position);
    rows_.replaceRow(position, std::move(row));
    for (const auto& index : indexes_)
        index->rowReplaced(before, rows_, position);
    ++rowsVersion_;
}

void DataSet::removeRow(int position)
{
    rows_.removeRow(position);
    // The positions after it moved: the indexes are built again when needed.
    indexes_.clear();
    ++rowsVersion_;
}

// The declared types tell dates, times and yes/no columns apart. They are
// read once per opening: a detail reloads on every move of its master, and
// the table's columns do not change while it is open.
const std::vector<std::pair<QString, FieldKind>>& DataSet::declaredKinds()
{
    if (declaredKindsRead_)
        return declaredKinds_;
    declaredKinds_.clear();
    QSqlQuery columns(connection());
    // In the result of table_info, column 1 is the column's name and column 2 its declared type.
    if (columns.exec(QStringLiteral("PRAGMA table_info(") + quotedName(tableName_) + QLatin1Char(')'))) {
        while (columns.next())
            declaredKinds_.emplace_back(columns.value(1).toString(), fieldKindOfDeclaredType(columns.value(2).toString()));
        declaredKindsRead_ = true;
    }
    return declaredKinds_;
}

// Reads a row back after it was stored, so that defaults and other changes made by the database
// show up. If the row is not found or its number of columns differs, the values in the edit buffer
// are returned; the buffer must therefore not be cleared before this call.
RowSet::Row DataSet::readRow(qint64 id) const
{
    QSqlQuery& query = executed(QStringLiteral("SELECT * FROM ") + quotedName(tableName_) + QStringLiteral(" WHERE ID = ?"),
                                {id});
    RowSet row = RowSet::read(query);
    query.finish();
    if (row.isEmpty() || row.fieldCount() != rows_.fieldCount())
        return buffer_;
    return row.row(0);
}

int DataSet::rowOf(qint64 id) const
{
    const int idColumn = rows_.fieldIndex(QStringLiteral("ID"));
    if (idColumn < 0)
        return -1;
    // A NULL ID would convert to 0 and be taken for row id 0, hence the null test.
    for (int row = 0; row < rows_.rowCount(); ++row)
        if (!rows_.row(row).at(idColumn).isNull() && rows_.row(row).at(idColumn).toLongLong() == id)
            return row;
    return -1;
}

// --- open and reload -------------------------------------------------------

void DataSet::open()
{
    if (isActive())
        return;
    dropKeptReads();
    if (readOnDemand_) {
        // The rows wait for the first call that needs them.
        setRows(RowSet());
        // Set after setRows and before the state changes, so that handlers told of the opening can
        // already ask for fields and get the rows read.
        rowsPending_ = true;
        readForMaster_ = false;
    } else {
        // Runs before the state changes: if the read throws, the set stays closed and nobody is
        // notified.
        load();
    }
    setState(DataSetState::Browse);
    resetPosition();
    rowChanged(true);
}

// An edit under way is dropped, not posted. Both end marks are set, so a loop that runs until eof
// stops at once.
void DataSet::close()
{
    if (!isActive())
        return;
    buffer_.clear();
    modified_.clear();
    setRows(RowSet());
    dropPendingRead();
    dropKeptReads();
    readForMaster_ = false;
    declaredKindsRead_ = false;
    kindsByPosition_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    setState(DataSetState::Inactive);
}

// Reads anew and goes to the first row, while refresh tries to stay on the present one. An open
// edit is posted or cancelled first; if that throws, the rows and the position stay as they were.
void DataSet::requery()
{
    checkActive();
    checkBrowseMode();
    dropPendingRead();
    dropKeptReads();
    load();
    resetPosition();
    rowChanged(true);
}

void DataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    // Unread rows are read now, and the data set is on its first row.
    dropPendingRead();
    dropKeptReads();
    const int oldPosition = current_;
    // With a read still waiting, the position is -1, so no row counts as held and the set ends up
    // on the first row.
    const bool hadRow = current_ >= 0 && rows_.fieldIndex(QStringLiteral("ID")) >= 0;
    const qint64 id = hadRow ? field(QStringLiteral("ID")).asLargeInt() : 0;
    load();
    int position = hadRow ? rowOf(id) : -1;
    if (position < 0)
        position = std::min(std::max(oldPosition, 0), rows_.rowCount() - 1);
    current_ = position;
    bof_ = eof_ = rows_.isEmpty();
    rowChanged(true);
}

void DataSet::checkActive() const
{
    if (!isActive())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// The result of a statement has no table to write to, so only a set opened by table name can be
// changed.
void DataSet::checkWritable() const
{
    if (tableName_.isEmpty() || !sql_.isEmpty())
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

// --- moving ----------------------------------------------------------------

int DataSet::recordCount() const
{
    readPendingRows();
    return isActive() ? rows_.rowCount() : 0;
}

// Counts from 1, with 0 for no row. During an insert current_ is one past the last row, so a set
// of 3 rows gives 4.
int DataSet::recNo() const
{
    readPendingRows();
    return isActive() && current_ >= 0 ? current_ + 1 : 0;
}

bool DataSet::bof() const
{
    readPendingRows();
    return bof_;
}

bool DataSet::eof() const
{
    readPendingRows();
    return eof_;
}

const QList<FieldDef>& DataSet::fieldDefs() const
{
    readPendingRows();
    return rows_.fields();
}

int DataSet::fieldIndex(const QString& name) const
{
    readPendingRows();
    return rows_.fieldIndex(name);
}

const RowSet& DataSet::rows() const
{
    readPendingRows();
    return rows_;
}

quint64 DataSet::rowsVersion() const
{
    readPendingRows();
    return rowsVersion_;
}

void DataSet::resetPosition()
{
    // Must not touch rows_, which may still hold the rows of the previous master key.
    // readPendingRows calls this again once the new rows are in.
    if (rowsPending_) {
        current_ = -1;
        bof_ = eof_ = true;
        return;
    }
    current_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
}

// A move to the row the data set is on has its details read again: that is
// how a caller asks them to follow the database once more.
void DataSet::moveTo(int row)
{
    const bool sameRow = row == current_;
    current_ = row;
    bof_ = eof_ = false;
    rowChanged(sameRow);
}

void DataSet::first()
{
    checkActive();
    checkBrowseMode();
    readPendingRows();
    const int before = current_;
    resetPosition();
    rowChanged(current_ == before);
}

void DataSet::last()
{
    checkActive();
    checkBrowseMode();
    readPendingRows();
    const int before = current_;
    // On an empty set this gives -1, the mark for no row.
    current_ = rows_.rowCount() - 1;
    bof_ = rows_.isEmpty();
    eof_ = true;
    rowChanged(current_ == before);
}

void DataSet::next()
{
    checkActive();
    checkBrowseMode();
    readPendingRows();
    // On the last row only the end mark changes: the position stays and nobody is notified. With 3
    // rows and current_ at 2, 2 + 1 < 3 fails and eof_ is set, so a loop of next until eof handles
    // the last row once.
    if (current_ + 1 < rows_.rowCount())
        moveTo(current_ + 1);
    else
        eof_ = true;
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    readPendingRows();
    // A number out of range is ignored. So is the present row, because moveTo would take it as a
    // request to read the details again.
    if (recNo >= 1 && recNo <= rows_.rowCount() && recNo != current_ + 1)
        moveTo(recNo - 1);
}

void DataSet::prior()
{
    checkActive();
    checkBrowseMode();
    readPendingRows();
    if (current_ > 0)
        moveTo(current_ - 1);
    else
        bof_ = true;
}

namespace {

// Compares two values as numbers of one type; nullopt when either is no number,
// so the caller falls back to comparing the texts.
template <typename Number>
std::optional<bool> equalAsNumbers(const QVariant& stored, const QVariant& wanted)
{
    bool storedOk = false;
    bool wantedOk = false;
    Number a{};
    Number b{};
    if constexpr (std::is_floating_point_v<Number>) {
        a = stored.toDouble(&storedOk);
        b = wanted.toDouble(&wantedOk);
    } else {
        a = stored.toLongLong(&storedOk);
        b = wanted.toLongLong(&wantedOk);
    }
    if (!storedOk || !wantedOk)
        return std::nullopt;
    return a == b;
}

} // namespace

bool DataSet::rowMatches(int row, const QList<int>& columns, const QVariantList& values, unsigned options) const
{
    const auto sensitivity = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant stored = rows_.row(row).at(columns.at(i));
        const QVariant wanted = toSqlValue(values.value(i));
        // NULL matches NULL and nothing else; it equals neither an empty text nor 0.
        if (stored.isNull() || wanted.isNull()) {
            if (stored.isNull() != wanted.isNull())
                return false;
            continue;
        }
        // Number columns are compared as numbers, so a wanted text "5" finds a stored 5. This
        // holds for a partial key too: key 1 does not find 12. If either side is no number, the
        // texts are compared.
        std::optional<bool> numbersEqual;
        switch (rows_.fields().at(columns.at(i)).kind) {
        case FieldKind::Integer:
        case FieldKind::Boolean: numbersEqual = equalAsNumbers<qint64>(stored, wanted); break;
        case FieldKind::Float: numbersEqual = equalAsNumbers<double>(stored, wanted); break;
        default: break;
        }
        if (numbersEqual) {
            if (!*numbersEqual)
                return false;
            continue;
        }
        const QString text = stored.toString();
        const QString key = wanted.toString();
        const bool equal = (options & LocatePartialKey) ? text.startsWith(key, sensitivity)
                                                        : text.compare(key, sensitivity) == 0;
        if (!equal)
            return false;
    }
    return true;
}

// Sets of a few rows are scanned; a larger one is looked up in the index of
// the columns, which the first lookup builds.
QList<int> DataSet::findRows(const QList<int>& columns, const QVariantList& values, unsigned options, bool every)
{
    constexpr int kScannedRows = 32;
    constexpr std::size_t kIndexLimit = 4;
    QList<int> found;
    // Returns true when the search can stop, which is after the first match unless every match is
    // wanted.
    const auto take = [&](int row) {
        if (!rowMatches(row, columns, values, options))
            return false;
        found.append(row);
        return !every;
    };
    // With 32 rows or more the index is used. A partial key always scans.
    const bool scan = (options & LocatePartialKey) || rows_.rowCount() < kScannedRows;
    if (!scan) {
        const bool caseInsensitive = options & LocateCaseInsensitive;
        RowIndex* index = nullptr;
        for (const auto& existing : indexes_)
            if (existing->columns() == columns && existing->caseInsensitive() == caseInsensitive)
                index = existing.get();
        if (!index) {
            // At most four indexes are held; a fifth combination of columns and case rule drops
            // them and starts over.
            if (indexes_.size() >= kIndexLimit)
                indexes_.clear();
            index = indexes_.emplace_back(std::make_unique<RowIndex>(rows_, columns, caseInsensitive)).get();
        }
        // Candidates still pass through rowMatches, which alone decides on a match. An index that
        // cannot answer these values leaves the work to the scan below.
        if (index->answers(values)) {
            for (int row : index->candidates(values))
                if (take(row))
                    break;
            return found;
        }
    }
    for (int row = 0; row < rows_.rowCount(); ++row)
        if (take(row))
            break;
    return found;
}

int DataSet::findRow(const QList<int>& columns, const QVariantList& values, unsigned options)
{
    const QList<int> found = findRows(columns, values, options, false);
    return found.isEmpty() ? -1 : found.first();
}

// An open edit is settled before the search, even when nothing is found. Without a match the
// position stays; a match on the present row has the details read again through moveTo.
bool DataSet::locate(const QStringList& columns, const QVariantList& values, unsigned options)
{
    checkActive();
    checkBrowseMode();
    readPendingRows();
    QList<int> indexes;
    for (const QString& column : columns)
        indexes.append(rows_.checkedFieldIndex(column));
    const int row = findRow(indexes, values, options);
    if (row < 0)
        return false;
    moveTo(row);
    return true;
}

bool DataSet::locate(const QString& column, const QVariant& value, unsigned options)
{
    return locate(QStringList{column}, QVariantList{value}, options);
}

// Neither moves the set nor ends an edit; values still in the edit buffer are not searched. The
// positions returned count from 0, while setRecNo counts from 1.
QList<int> DataSet::rowsWith(const QString& column, const QVariant& value)
{
    checkActive();
    readPendingRows();
    return findRows({rows_.checkedFieldIndex(column)}, {value}, LocateExact, true);
}

// --- fields ----------------------------------------------------------------

FieldValue DataSet::field(int index) const
{
    checkActive();
    readPendingRows();
    if (index < 0 || index >= rows_.fieldCount())
        throw EDatabaseError(QStringLiteral("Field index out of range: %1").arg(index));
    // During an edit the buffer holds the valid values. During an insert there is no other source,
    // as current_ lies beyond the last row.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return FieldValue(buffer_.at(index), rows_.fields().at(index).kind);
    return rows_.value(current_, index);
}

FieldValue DataSet::field(const QString& name) const
{
    checkActive();
    readPendingRows();
    return field(rows_.checkedFieldIndex(name));
}

// For callers that cannot be sure of the set: a closed or empty set or an unknown column gives an
// empty value instead of an error.
FieldValue DataSet::fieldOrEmpty(const QString& name) const
{
    if (!isActive() || isEmpty() || fieldIndex(name) < 0)
        return {};
    return field(name);
}

void DataSet::setField(const QString& name, const QVariant& value)
{
    checkActive();
    readPendingRows();
    const int index = rows_.checkedFieldIndex(name);
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // Changes the buffer only; the database sees the value at post. A column is listed once
    // however often it is set, so it appears once in the statement, and setting an equal value
    // still counts as a change.
    buffer_[index] = toSqlValue(value);
    if (!modified_.contains(index))
        modified_.append(index);
    notifyData(rows_.fields().at(index).name);
}

void DataSet::setDisplayFormat(const QString& column, const QString& format)
{
    // Kept under the lower-case name, so that lookups ignore the case of the column name.
    displayFormats_[lower(column)] = format;
}

void DataSet::setEditMask(const QString& column, const QString& mask)
{
    editMasks_[lower(column)] = mask;
}

QString DataSet::displayFormat(const QString& column) const
{
    const auto found = displayFormats_.find(lower(column));
    return found == displayFormats_.end() ? QString() : found->second;
}

QString DataSet::editMask(const QString& column) const
{
    const auto found = editMasks_.find(lower(column));
    return found == editMasks_.end() ? QString() : found->second;
}

// --- editing ---------------------------------------------------------------

void DataSet::failed(const ErrorHandler& handler, const EDatabaseError& error)
{
    if (handler) {
        // Runs a copy, because the handler receives the set and may replace or clear the very
        // member it was called from. The callers throw the error on afterwards, so a handler that
        // returns does not hide it.
        const ErrorHandler call = handler;
        call(*this, error);
    }
}

// An append or edit on a closed or read-only set goes through the edit error
// handler before it fails.
void DataSet::checkEditable()
{
    try {
        checkActive();
        checkWritable();
    } catch (const EDatabaseError& error) {
        failed(onEditError, error);
        throw;
    }
}

void DataSet::append()
{
    checkEditable();
    // Has to come before the buffer is filled, as it may post an earlier edit, which uses and
    // clears the same buffer.
    checkBrowseMode();
    readPendingRows();
    positionBeforeInsert_ = current_;
    buffer_ = RowSet::Row(rows_.fieldCount(), QVariant());
    modified_.clear();
    if (master_ && !detailColumn_.isEmpty()) {
        const int link = rows_.fieldIndex(detailColumn_);
        // A new detail row belongs to the master's present row. The link column is marked as
        // changed, so it is part of the INSERT even if nobody else sets it.
        if (link >= 0 && master_->isActive() && !master_->isEmpty()) {
            buffer_[link] = master_->field(masterColumn_).variant();
            modified_.append(link);
        }
    }
    current_ = rows_.rowCount();
    bof_ = eof_ = false;
    setState(DataSetState::Insert);
    // A state handler may already have ended the insert, for example by cancelling it; then there
    // is no new row to announce.
    if (state_ == DataSetState::Insert)
        notifyData(QString());
}

void DataSet::edit()
{
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    checkEditable();
    readPendingRows();
    // With no row to edit, the call turns into an insert.
    if (isEmpty()) {
        append();
        return;
    }
    buffer_ = rows_.row(current_);
    modified_.clear();
    setState(DataSetState::Edit);
}

void DataSet::post()
{
    // Collects values from the controls before the try block, so an error raised there reaches the
    // caller without going through onPostError.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        updateRecord();
    try {
        checkActive();
        if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
            throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
        doPost();
    } catch (const EDatabaseError& error) {
        failed(onPostError, error);
        throw;
    }
}

void DataSet::doPost()
{
    if (state_ == DataSetState::Insert) {
        QStringList names;
        QStringList markers;
        QVariantList values;
        // Only columns that were set are named, which leaves the others to the defaults of the
        // table. If none was set, the DEFAULT VALUES form is used, since an empty column list is
        // no valid SQL.
        for (int index : modified_) {
            names.append(quotedName(rows_.fields().at(index).name));
            markers.append(QStringLiteral("?"));
            values.append(buffer_.at(index));
        }
        const QString statement = names.isEmpty()
            ? QStringLiteral("INSERT INTO ") + quotedName(tableName_) + QStringLiteral(" DEFAULT VALUES")
            : QStringLiteral("INSERT INTO ") + quotedName(tableName_) + QStringLiteral(" (") + names.join(", ")
                  + QStringLiteral(") VALUES (") + markers.join(", ") + QLatin1Char(')');
        // If the statement fails, the exception leaves the state and the buffer untouched, so the
        // values can be corrected and posted again.
        QSqlQuery& query = executed(statement, values);
        // The id must be taken before readRow, which runs a statement of its own and may destroy
        // the query referred to here.
        const qint64 id = query.lastInsertId().toLongLong();
        appendRow(readRow(id));
        current_ = rows_.rowCount() - 1;
    } else {
        if (!modified_.isEmpty()) {
            const int idColumn = rows_.checkedFieldIndex(QStringLiteral("ID"));
            // The id comes from the stored row, not the buffer, because the ID itself may have
            // been edited. If 7 was changed to 9, the UPDATE looks for 7 and the row is read back
            // as 9.
            const qint64 id = rows_.row(current_).at(idColumn).toLongLong();
            QStringList assignments;
            QVariantList values;
            for (int index : modified_) {
                assignments.append(quotedName(rows_.fields().at(index).name) + QStringLiteral(" = ?"));
                values.append(buffer_.at(index));
            }
            // Goes last, to match the marker in the WHERE clause after those of the assignments.
            values.append(id);
            QSqlQuery& query = executed(QStringLiteral("UPDATE ") + quotedName(tableName_) + QStringLiteral(" SET ")
                                           + assignments.join(", ") + QStringLiteral(" WHERE ID = ?"),
                                       values);
            // No row affected means that no row with this ID is left in the table.
            if (query.numRowsAffected() == 0)
                throw EDatabaseError(QStringLiteral("Row cannot be located for updating. "
                                                    "Some values may have been changed since it was last read."));
            replaceRow(current_, readRow(buffer_.at(idColumn).isNull() ? id : buffer_.at(idColumn).toLongLong()));
        }
    }
    // A row posted under another master key: what is kept of that key lacks
    // it, and the rows held are no longer those of one key.
    if (keepsDetailReads_ && readForMaster_
        && keptReadKey(readForKey_) != keptReadKey(rows_.value(current_, detailColumn_).variant()))
        dropKeptReads();
    // Cleared only now, since readRow may have returned the buffer. The state must leave edit or
    // insert before rowChanged, or handlers asking for fields would be sent to the emptied buffer.
    buffer_.clear();
    modified_.clear();
    bof_ = eof_ = false;
    setState(DataSetState::Browse);
    rowChanged();
}

void DataSet::cancel()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    // Goes back to the row the insert started from, or to -1 if the set is empty. Details are not
    // told, as append did not move them either.
    if (state_ == DataSetState::Insert)
        current_ = std::min(positionBeforeInsert_, rows_.rowCount() - 1);
    buffer_.clear();
    modified_.clear();
    bof_ = eof_ = rows_.isEmpty();
    setState(DataSetState::Browse);
    notifyData(QString());
}

void DataSet::deleteRecord()
{
    try {
        checkActive();
        checkWritable();
        // A row not stored yet is simply given up, with no statement run.
        if (state_ == DataSetState::Insert) {
            cancel();
            return;
        }
        // Deleting during an edit throws the changes away instead of posting them first.
        cancel();
        readPendingRows();
        if (isEmpty())
            throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
        doDelete();
    } catch (const EDatabaseError& error) {
        failed(onDeleteError, error);
        throw;
    }
}

void DataSet::doDelete()
{
    const qint64 id = rows_.value(current_, QStringLiteral("ID")).asLargeInt();
    executed(QStringLiteral("DELETE FROM ") + quotedName(tableName_) + QStringLiteral(" WHERE ID = ?"), {id});
    // The row leaves memory only after the database has deleted it, so a failed statement changes
    // nothing here.
    removeRow(current_);
    // The following row slides into the position. Deleting the last of 5 rows gives min(4, 3) = 3,
    // and deleting the only row gives -1.
    current_ = std::min(current_, rows_.rowCount() - 1);
    bof_ = eof_ = rows_.isEmpty();
    rowChanged();
}

// Called before moves, reads and new inserts. If the post fails, its exception stops the caller,
// and the set stays on the row being edited.
void DataSet::checkBrowseMode()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    // Text still in a control has to reach the buffer first, or the set would count as unchanged
    // and the edit would be cancelled.
    updateRecord();
    if (isModified())
        post();
    else
        cancel();
}

// --- notifications ---------------------------------------------------------

void DataSet::updateRecord()
{
    // A handler may add, remove or destroy sources. The loop therefore walks a copy and skips
    // sources that are no longer registered.
    const QList<DataSource*> sources = sources_;
    for (DataSource* source : sources) {
        if (!sources_.contains(source) || !source->onUpdateData)
            continue;
        // The copy keeps the function alive while it runs, even if its source is destroyed or
        // given another handler meanwhile.
        const auto handler = source->onUpdateData;
        handler();
    }
}

void DataSet::setState(DataSetState state)
{
    if (state_ == state)
        return;
    // Set before the notification, so handlers that ask for the state get the new one.
    state_ = state;
    notifyState();
}

void DataSet::rowChanged(bool rereadDetails)
{
    // Details follow first, so that a handler of this data set sees them
    // already on the new master row.
    const QList<DataSet*> details = details_;
    for (DataSet* detail : details)
        if (details_.contains(detail) && detail->isActive())
            detail->reloadFromMaster(rereadDetails);
    notifyData(QString());
}

// Told to read again, a detail reads again and has its own details read
// again; otherwise it reads only when its master's key is not the one it
// read for, and its details compare their keys in turn. The read waits for
// the detail's first use, with the key of this moment (or, when the master's
// own rows still wait, the master's key then), so that a master moved on
// several times is read for only once.
void DataSet::reloadFromMaster(bool reread)
{
    const bool masterRead = !master_->rowsPending_;
    if (!reread && !rowsPending_ && readForMaster_ && masterRead && readForKey_ == masterKey())
        return;
    // An edit in the detail is settled while its old rows are still there to be posted against.
    checkBrowseMode();
    if (reread)
        dropKeptReads();
    // From here on rows_ still holds the old rows, so a method that uses them must call
    // readPendingRows first. If the master goes from 5 to 7 and then to 8 without the detail being
    // used, the pending key becomes 7, then 8, and one read for 8 follows.
    rowsPending_ = true;
    pendingKeyKnown_ = masterRead;
    pendingKey_ = masterRead ? masterKey() : std::nullopt;
    resetPosition();
    rowChanged(reread);
}

// An empty field name means that the row as a whole may have changed; setField passes the name of
// the one column it changed.
void DataSet::notifyData(const QString& field)
{
    const QList<DataSource*> sources = sources_;
    for (DataSource* source : sources) {
        if (!sources_.contains(source) || !source->onDataChange)
            continue;
        const auto handler = source->onDataChange;
        handler(field);
    }
}

void DataSet::notifyState()
{
    const QList<DataSource*> sources = sources_;
    for (DataSource* source : sources) {
        if (!sources_.contains(source) || !source->onStateChange)
            continue;
        const auto handler = source->onStateChange;
        handler();
    }
}

// --- data source -----------------------------------------------------------

DataSource::DataSource(DataSet* dataSet)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    setDataSet(nullptr);
}

// Keeps both sides in step: the source leaves the old set's list before it joins the new one, so
// setting the same set twice does not register it twice. No handler is called, so the owner has to
// refresh its own display.
void DataSource::setDataSet(DataSet* dataSet)
{
    if (dataSet_)
        dataSet_->sources_.removeAll(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->sources_.append(this);
}

// Takes the data and state handlers off the source for the lifetime of this object, which must not
// outlive the source. onUpdateData stays, so values can still be collected for a post.
DataSource::Silence::Silence(DataSource& source)
    : source_(source)
    , dataChange_(std::move(source.onDataChange))
    , stateChange_(std::move(source.onStateChange))
{
    // A moved-from function has an unspecified value, so the members are emptied explicitly; the
    // notify methods test them before calling.
    source_.onDataChange = nullptr;
    source_.onStateChange = nullptr;
}

DataSource::Silence::~Silence()
{
    // Restores the handlers when the scope is left by an exception too. A handler assigned in the
    // meantime is overwritten.
    source_.onDataChange = std::move(dataChange_);
    source_.onStateChange = std::move(stateChange_);
}

} // namespace platform
