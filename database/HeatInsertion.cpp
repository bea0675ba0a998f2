/*
 * Adds a run of numbered heats to an event and reads the highest number in use, from which a
 * caller can continue.
 */
#include "database/HeatInsertion.h"

int InsertHeats(TSqlRunner& sql, int eventId, int firstNumber, int lastNumber, const QString& heatWord)
{
    int stored = 0;
    // Both ends are included: 4 to 6 tries three heats, and a first number above the last stores
    // none.
    for (int number = firstNumber; number <= lastNumber; ++number) {
        if (sql.Command(QStringLiteral("INSERT INTO Heat (EventID, HeatNumber, [Order], Name) VALUES (?, ?, ?, ?)"),
                        {eventId, number, number, heatWord + QLatin1Char(' ') + QString::number(number)}))
            ++stored;
    }
    return stored;
}

int HighestHeatNumber(TSqlRunner& sql, int eventId)
{
    return RowInt(sql.Query(QStringLiteral("SELECT MAX(HeatNumber) FROM Heat WHERE EventID = ?"), {eventId}), 0, 0);
}
