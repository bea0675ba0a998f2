#pragma once

#include "platform/DatabaseError.h"
#include "platform/RowIndex.h"
#include "platform/RowSet.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A table or a query of the competition database as the windows and editors
// work with it: the rows are read whole when it opens (a static cursor), one
// row is current, and the current row can be edited, appended, posted,
// cancelled and deleted. A table can follow a master: it then holds only the
// rows whose link column equals the master's current key. It reads them
// again whenever the master's current key changes (a move, a post, a delete),
// whenever the master is read again (open, requery, refresh) and whenever the
// master is moved to the row it is on; either of the last two has the whole
// chain of details below read again. A post of the master that keeps its key,
// or a move to another row with the same key, keeps the detail as it is. Such
// a read waits for the detail's first use (it reads for the master's key at
// the moment of the move), so a master moved several times in a row has its
// details read once, by their indexed link column.
//
// A lookup by key (locate) goes through a hash index of the looked-up
// columns, built at the first lookup and kept with the rows, so it does not
// read every row.
//
// A large table that is rarely looked at can be told to read on demand: it
// opens without reading, and reads its rows at the first call that needs
// them.
//
// Whoever shows or follows a data set attaches a DataSource to it and is told
// about changes of the current row (moves, opens, reloads, posts, field
// changes) and of the state. Handlers are plain function members and can be
// detached by clearing them.
//
// Failures raise EDatabaseError. A failing edit, post or delete first calls the
// data set's error handler of that operation (onEditError, onPostError,
// onDeleteError) and then still raises to the code that started it.
namespace platform {

class DataSource;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum LocateOption : unsigned {
    LocateExact = 0x0,
    LocateCaseInsensitive = 0x1,
    LocatePartialKey = 0x2,
};

class DataSet {
public:
    using ErrorHandler = std::function<void(DataSet& dataSet, const EDatabaseError& error)>;

    DataSet();
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // --- what it reads -------------------------------------------------
    // The data set keeps the connection's name, not a handle, so that the
    // owner of the connection can remove it while data sets still exist.
    void setConnection(const QSqlDatabase& connection) { setConnectionName(connection.connectionName()); }
    void setConnectionName(const QString& name);
    QSqlDatabase connection() const { return QSqlDatabase::database(connectionName_, false); }

    // Table mode: every row of the table (or of the master's current key), in
    // ID order.
    void setTableName(const QString& table);
    const QString& tableName() const { return tableName_; }

    // Query mode: the rows of a SELECT with its bound values, read only.
    void setSql(const QString& statement, const QVariantList& values = {});
    const QString& sql() const { return sql_; }

    // Limits a table to the rows whose detailColumn equals masterColumn of the
    // master's current row; nullptr removes the link. An empty or closed
    // master leaves no rows.
    void setMaster(DataSet* master, const QString& masterColumn, const QString& detailColumn);
    DataSet* master() const { return master_; }

    // The class name that error logs name ("TADOTable" or "TADOQuery").
    QString className() const;

    // A data set that reads on demand opens without reading its rows; the
    // first call that needs them (a count, a move, a field, a lookup, an
    // edit) reads them. Set it before the data set opens.
    void setReadOnDemand(bool onDemand) { readOnDemand_ = onDemand; }
    // Whether the rows are read, not waiting for their first use (after an
    // open on demand, or as a detail after a move of its master).
    bool rowsRead() const { return isActive() && !rowsPending_; }
    // A detail that keeps its reads holds on to the rows it read for every
    // master key it was on, and takes them up again when its master comes
    // back to that key instead of reading them anew; its own posts and
    // deletes keep them current. Only for a detail whose table nothing else
    // writes while it is open (an import's own tables): the kept rows are
    // dropped when it opens, closes or is read again, when its master is
    // read again, and when a post moves a row to another master key.
    void setKeepsDetailReads(bool keep);

    // --- open and reload -----------------------------------------------
    void open();
    // Discards a pending edit or insert.
    void close();
    bool isActive() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }

    // Reads the rows again and goes to the first row.
    void requery();
    // Reads the rows again and stays on the current row (by ID) when it is
    // still there, else on the same position.
    void refresh();

    // --- moving ---------------------------------------------------------
    int recordCount() const;
    // The position of the current row counted from 1; 0 when there is none.
    int recNo() const;
    bool isEmpty() const { return recordCount() == 0; }
    bool bof() const;
    bool eof() const;
    void first();
    void last();
    void next();
    void prior();
    // Moves to the row at a position counted from 1; outside the rows nothing moves.
    void setRecNo(int recNo);
    // Moves to the first row whose columns equal the values; false (and no
    // move) when there is none. NULL finds NULL; numbers of number columns
    // compare by value, everything else as text.
    bool locate(const QStringList& columns, const QVariantList& values, unsigned options = LocateExact);
    bool locate(const QString& column, const QVariant& value, unsigned options = LocateExact);
    // The positions (counted from 0) of every row whose column equals the
    // value as locate compares them, in row order; nothing moves.
    QList<int> rowsWith(const QString& column, const QVariant& value);

    // --- fields ---------------------------------------------------------
    const QList<FieldDef>& fieldDefs() const;
    int fieldIndex(const QString& name) const;
    // The current row's value (the pending one while editing); NULL when
    // there is no current row. Raises on a closed data set or an unknown name.
    FieldValue field(const QString& name) const;
    FieldValue field(int index) const;
    // The current row's value, or an empty one when the data set is closed or
    // empty or has no such column.
    FieldValue fieldOrEmpty(const QString& name) const;
    // Changes a value of the row being edited or inserted.
    void setField(const QString& name, const QVariant& value);
    bool isModified() const { return !modified_.isEmpty(); }

    // Raises EDatabaseError when the data set is closed.
    void checkActive() const;
    // Every row as read (without a pending insert).
    const RowSet& rows() const;
    // Counts every change of the rows themselves (reads, posts, deletes), so a
    // view can tell a move from new rows.
    quint64 rowsVersion() const;

    // How a column is shown and typed in grids and edits.
    void setDisplayFormat(const QString& column, const QString& format);
    void setEditMask(const QString& column, const QString& mask);
    QString displayFormat(const QString& column) const;
    QString editMask(const QString& column) const;

    // --- editing --------------------------------------------------------
    // Starts a new row at the end; a detail's link column is preset.
    void append();
    // Starts editing the current row; on an empty data set it appends.
    void edit();
    // Stores the pending row. A failure leaves the row pending.
    void post();
    void cancel();
    // Deletes the current row (a pending insert is only cancelled).
    void deleteRecord();
    // Posts a modified pending row, cancels an unmodified one.
    void checkBrowseMode();
    // Asks the sources to store what their controls show but have not yet
    // stored in the pending row. Post and every move do this first, so a
    // value still being typed is not lost.
    void updateRecord();

    ErrorHandler onEditError;
    ErrorHandler onPostError;
    ErrorHandler onDeleteError;

private:
    friend class DataSource;

    void checkWritable() const;
    // Reads the rows that wait for their first use, if any do.
    void readPendingRows() const;
    void dropPendingRead();
    // Reads the rows: a detail those of its master's current key, or of the given key.
    void load();
    void loadFor(const std::optional<QVariant>& key);
    void applyDeclaredKinds(RowSet& rows);
    // The master's current key (what load binds), or nullopt without one.
    std::optional<QVariant> masterKey() const;
    const std::vector<std::pair<QString, FieldKind>>& declaredKinds();
    // Binds and runs a statement, kept prepared for the next call with this
    // text; a refusal raises EDatabaseError.
    QSqlQuery& executed(const QString& statement, const QVariantList& values) const;
    RowSet::Row readRow(qint64 id) const;
    int rowOf(qint64 id) const;
    bool rowMatches(int row, const QList<int>& columns, const QVariantList& values, unsigned options) const;
    // The rows whose columns match the values, in row order; the first one
    // alone unless every one is asked for.
    QList<int> findRows(const QList<int>& columns, const QVariantList& values, unsigned options, bool every);
    // The first row whose columns match the values; -1 when none does.
    int findRow(const QList<int>& columns, const QVariantList& values, unsigned options);
    // Change the rows, keeping the indexes and the rows' version in step.
    void setRows(RowSet rows);
    // Keeps the rows held for the key they were read for (when they may be
    // kept), then takes up those kept for key; false when none are kept.
    bool takeUpKeptRead(const std::optional<QVariant>& key);
    void dropKeptReads();
    void appendRow(RowSet::Row row);
    void replaceRow(int position, RowSet::Row row);
    void removeRow(int position);
    void setState(DataSetState state);
    void moveTo(int row);
    void resetPosition();
    // The current row changed: details whose master key changed read again
    // (all of them, down the chain, with rereadDetails), then the sources are told.
    void rowChanged(bool rereadDetails = false);
    void reloadFromMaster(bool reread);
    void notifyData(const QString& field);
    void notifyState();
    void failed(const ErrorHandler& handler, const EDatabaseError& error);
    void checkEditable();
    void doPost();
    void doDelete();

    QString connectionName_;
    QString tableName_;
    QString sql_;
    QVariantList sqlValues_;

    DataSet* master_ = nullptr;
    QString masterColumn_;
    QString detailColumn_;
    QList<DataSet*> details_;
    QList<DataSource*> sources_;

    RowSet rows_;
    quint64 rowsVersion_ = 0;
    std::vector<std::unique_ptr<RowIndex>> indexes_;
    bool readOnDemand_ = false;
    // The rows wait for their first use; a detail's with the key it is to read for.
    bool rowsPending_ = false;
    bool pendingKeyKnown_ = false;
    std::optional<QVariant> pendingKey_;
    // The master key the rows were read for (nullopt: read without one).
    std::optional<QVariant> readForKey_;
    bool readForMaster_ = false;
    struct KeptRead {
        RowSet rows;
        std::vector<std::unique_ptr<RowIndex>> indexes;
    };
    bool keepsDetailReads_ = false;
    // The rows held are those read for readForKey_, kept current by this
    // data set alone, so they may be kept when it reads for another key.
    bool currentReadKeepable_ = false;
    std::map<qlonglong, KeptRead> keptReads_;
    DataSetState state_ = DataSetState::Inactive;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;

    RowSet::Row buffer_;
    QList<int> modified_;
    int positionBeforeInsert_ = -1;

    std::vector<std::pair<QString, FieldKind>> declaredKinds_;
    bool declaredKindsRead_ = false;
    QList<std::pair<QString, std::optional<FieldKind>>> kindsByPosition_;
    mutable std::map<QString, std::unique_ptr<QSqlQuery>> prepared_;

    std::map<QString, QString> displayFormats_;
    std::map<QString, QString> editMasks_;
};

// Connects a reader (a window, an editor, a grid) to a data set. The data
// change handler gets the changed field's name, or an empty name when the
// current row changed as a whole.
class DataSource {
public:
    explicit DataSource(DataSet* dataSet = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return dataSet_; }
    DataSetState state() const { return dataSet_ ? dataSet_->state() : DataSetState::Inactive; }

    std::function<void(const QString& field)> onDataChange;
    std::function<void()> onStateChange;
    // Stores what a control shows into the pending row; a text that is no
    // value of the field raises, which stops the post or move.
    std::function<void()> onUpdateData;

    // Switches a source's handlers off for its own lifetime and puts them
    // back afterwards, so a reload can pass without the reader following it.
    class Silence {
    public:
        explicit Silence(DataSource& source);
        ~Silence();
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;

    private:
        DataSource& source_;
        std::function<void(const QString& field)> dataChange_;
        std::function<void()> stateChange_;
    };

private:
    friend class DataSet;
    DataSet* dataSet_ = nullptr;
};

} // namespace platform
