#include "lenex/LenexImport.h"

#include "platform/DatabaseError.h"
#include "platform/SqlText.h"

#include <QSqlError>
#include <QSqlQuery>

TLenexImport::TLenexImport(TLenexTables& tables, TLenexImportView& view, LogSink log)
    : tables_(tables), view_(view), log_(std::move(log))
{
    ResetMessages();
    GenderWords = {QStringLiteral("female"), QStringLiteral("male"), QStringLiteral("mixed"), QStringLiteral("all")};
    HookTableErrors();
}

void TLenexImport::ResetMessages()
{
    static const char* const builtIn[MessageCount] = {
        "First name",
        "Last name",
        "Meeting does not exist in database. Import in current meeting?",
        "Meeting missing",
        "New age group",
        "No meet name",
        "Warning: Lenex 2.0 is not fully supported",
        "Lenex Version: ",
        "No team name",
        "No club",
        "apnea",
        "backstroke",
        "breaststroke",
        "butterfly",
        "freestyle",
        "immersion",
        "medley",
        "surface",
        "No team name",
        "Bi-fins",
        "Country code of Lenex File is not correct: See https://www.iso.org/iso-3166-country-codes.html "
        "for acceptable values",
        "dive",
        "glide",
        "leg movement",
        "arms movement",
        "start",
        "turn",
        "",
        "",
        "",
    };
    for (int i = 0; i < MessageCount; ++i)
        Messages[i] = QString::fromLatin1(builtIn[i]);
}

void TLenexImport::HookTableErrors()
{
    const auto handler = [this](platform::DataSet& dataSet, const EDatabaseError& error) {
        DatabaseError(dataSet, error);
    };
    for (platform::DataSet* table : tables_.Tables()) {
        table->onEditError = handler;
        table->onPostError = handler;
        table->onDeleteError = handler;
    }
}

void TLenexImport::DatabaseError(platform::DataSet& dataSet, const EDatabaseError& error)
{
    Log(QStringLiteral("Import Lenex Database Error: ") + dataSet.className() + QLatin1Char(' ') + error.message());
}

// --- reporting -------------------------------------------------------------------

void TLenexImport::Log(const QString& line) const
{
    if (log_)
        log_(line);
}

void TLenexImport::Memo(const QString& line)
{
    view_.AddMemoLine(line);
}

void TLenexImport::ReportText(const QString& text)
{
    ErrorText = text;
    Log(text);
    Memo(text);
}

void TLenexImport::ReportError(const std::exception& error, const QString& fallbackPrefix)
{
    if (const auto* own = dynamic_cast<const AppException*>(&error))
        ReportText(own->standardText());
    else
        ReportText(fallbackPrefix + QString::fromLocal8Bit(error.what()));
}

void TLenexImport::Tell(const QString& line)
{
    Log(line);
    Memo(line);
}

void TLenexImport::ReportSkipped(const QString& element, const QString& identity)
{
    Tell(element + QStringLiteral(" not imported, its row could not be found or added: ") + identity);
}

// --- element steps -----------------------------------------------------------------

TLenexImport::RowStep TLenexImport::FindOrAdd(platform::DataSet& table, const QStringList& keys,
                                              const QVariantList& values, Appender appender,
                                              const QString& appenderName, const std::function<QString()>& found,
                                              const QString& notFound, bool logAddToEmpty)
{
    try {
        if (table.isEmpty()) {
            if (!(this->*appender)())
                return RowStep::Failed;
            if (logAddToEmpty)
                Log(notFound);
            return RowStep::Added;
        }
        if (table.locate(keys, values)) {
            Log(found());
            return RowStep::Found;
        }
        if (!(this->*appender)())
            return RowStep::Failed;
        Log(notFound);
        return RowStep::Added;
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Exception occured: Locate/") + appenderName + QLatin1Char(' '));
        table.cancel();
        return RowStep::Failed;
    }
}

void TLenexImport::BeginEdit(platform::DataSet& table)
{
    if (table.state() != platform::DataSetState::Insert)
        table.edit();
}

bool TLenexImport::PostRow(platform::DataSet& table, const QString& componentName)
{
    try {
        table.post();
        return true;
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Exception occured at ") + componentName + QStringLiteral("->Post:"));
        table.cancel();
        return false;
    }
}

bool TLenexImport::AppendFailed(platform::DataSet& table, const std::exception& error, const QString& name)
{
    ReportError(error, QStringLiteral("Exception occured at ") + name + QStringLiteral(": "));
    // A half-made row is dropped, so that nothing of the element lands in it.
    table.cancel();
    return false;
}

// --- ad-hoc statements -------------------------------------------------------------

void TLenexImport::SendSQLQry(const QString& statement, const QVariantList& values)
{
    platform::DataSet& query = tables_.SQLADOQuery1;
    try {
        query.close();
        query.setSql(statement, values);
        query.open();
    } catch (const std::exception& error) {
        query.close();
        ErrorText = standardErrorText(error, QStringLiteral("SendSQLQry"));
        Memo(ErrorText);
    }
}

bool TLenexImport::SendSQLCmd(const QString& statement, const QVariantList& values)
{
    QSqlQuery command(tables_.Connection());
    bool ok = command.prepare(statement);
    if (ok) {
        for (const QVariant& value : values)
            command.addBindValue(platform::toSqlValue(value));
        ok = command.exec();
    }
    if (!ok) {
        ErrorText = QStringLiteral("SendSQLCmd: Exception occured: ") + platform::sqlErrorText(command.lastError());
        Memo(ErrorText);
    }
    return ok;
}
