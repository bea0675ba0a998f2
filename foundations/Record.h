#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// One record (best time) of a record list, one field per column of table
// Records. A plain value: the main window keeps the three current records of
// the event and every lane panel keeps its own copies.
class TRecord {
public:
    TRecord() { Clear(); }

    // Puts every field back to its reset value.
    void Clear()
    {
        AgeMin = -1;
        AgeMax = -1;
        Course = QStringLiteral("UNKNOWN");
        Gender.clear();
        RecordListName.clear();
        RecordListNation.clear();
        RecordListType.clear();
        RecordTime = 0;
        Distance = 100;
        RelayCount = 1;
        Stroke = QStringLiteral("UNKNOWN");
        MeetCity = QStringLiteral("City");
        MeetDate = zeroDate();
        MeetName.clear();
        MeetNation.clear();
        AthleteBirthdate = zeroDate();
        AthleteFirstName.clear();
        AthleteLastName.clear();
        AthleteGender = QStringLiteral("U");
        AthleteNation.clear();
        ClubCode.clear();
        ClubNation.clear();
        ClubName.clear();
    }

    // The date that stands for "no date".
    static QDateTime zeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

    int AgeMin;
    int AgeMax;
    QString Course;
    QString Gender;
    QString RecordListName;
    QString RecordListNation;
    QString RecordListType;
    // The record time in 1/10000 s (column Records.Tarvelon); 0 or less: no record.
    int RecordTime;
    int Distance;
    int RelayCount;
    QString Stroke;
    QString MeetCity;
    QDateTime MeetDate;
    QString MeetName;
    QString MeetNation;
    QDateTime AthleteBirthdate;
    QString AthleteFirstName;
    QString AthleteLastName;
    QString AthleteGender;
    QString AthleteNation;
    QString ClubCode;
    QString ClubNation;
    QString ClubName;
};
