#pragma once

#include <QString>

#include <array>

class QGroupBox;
class QLabel;

// The progress rows of the Lenex import and export windows: for the Lenex
// header, the meeting, session, event, heat, age group, club and competitor a
// caption ("Import meeting:") and a value label side by side in the group
// box. verb is "Import" or "Export"; it begins the captions' names
// ("ImportMeetingL") and words their texts and hints. The created labels go
// to the slots given, in that order of rows.
struct TLenexProgressRow {
    QLabel** caption;
    QLabel** value;
};
void AddLenexProgressRows(QGroupBox* box, const QString& verb, const std::array<TLenexProgressRow, 8>& rows);
