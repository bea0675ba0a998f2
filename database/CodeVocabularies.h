#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <vector>

// The coded text columns of the competition database hold fixed codes (the
// attribute values of Lenex where Lenex has the attribute). The editors show
// them as drop-down lists of readable texts and translate by list position,
// so a position stands for the same code in every language.
//
// Showing a stored value selects the first entry whose code equals it (case
// significant); NULL and the empty text select the vocabulary's "not set"
// entry, any other value its fallback entry (-1: no selection). Choosing an
// entry stores its code; an entry without a code stores NULL.
struct CodeEntry {
    QString code; // empty: the entry stands for "not set"
    QString text; // the English text of the list
};

class CodeVocabulary {
public:
    CodeVocabulary(std::initializer_list<CodeEntry> entries, int notSetEntry, int fallbackEntry);

    int count() const { return static_cast<int>(entries_.size()); }
    const CodeEntry& at(int entry) const { return entries_.at(static_cast<std::size_t>(entry)); }
    // The list texts in list order (the defaults a language file replaces).
    QStringList texts() const;

    // The list position that shows a stored value; -1 for no selection.
    int entryOf(const QVariant& stored) const;
    int entryOf(const QString& stored) const { return entryOf(QVariant(stored)); }
    // The value to store for a list position: the code, or NULL for a "not
    // set" entry and for a position outside the list.
    QVariant codeOf(int entry) const;

    int notSetEntry() const { return notSet_; }
    int fallbackEntry() const { return fallback_; }

private:
    std::vector<CodeEntry> entries_;
    int notSet_;
    int fallback_;
};

// Sessions.Course (also Records.Course).
extern const CodeVocabulary CourseCode;
// Sessions.Pooltype.
extern const CodeVocabulary PoolTypeCode;
// Event.Stroke (also Records.Stroke).
extern const CodeVocabulary StrokeCode;
// Event.Gender in the event editor's order: all, male, female, mixed.
extern const CodeVocabulary EventGenderCode;
// AgeGroup.Gender in the age-group editor's order: male, female, mixed, all.
extern const CodeVocabulary AgeGroupGenderCode;
// Competitors.Gender: male, female, non binary, unknown.
extern const CodeVocabulary CompetitorGenderCode;
// RelayTeam.Gender: male, female, mixed, unknown.
extern const CodeVocabulary RelayTeamGenderCode;
// Event.Round.
extern const CodeVocabulary RoundCode;
// Event.Technique: NULL or empty is normal swimming, which has no entry.
extern const CodeVocabulary TechniqueCode;
// Event.TimimgType: no fallback, an unknown value selects nothing.
extern const CodeVocabulary TimingTypeCode;
// Event.CurrencyType: entry 0 "unknown" stands for NULL.
extern const CodeVocabulary CurrencyTypeCode;
// Meet.AgeDateType.
extern const CodeVocabulary AgeDateTypeCode;
// AgeGroup.Calculate.
extern const CodeVocabulary AgeCalculateCode;
// AgeGroup.Type.
extern const CodeVocabulary AgeGroupTypeCode;

// The entry of the main window's text table that holds the word of an event
// or age-group gender code ("A" all 116, "M" male 114, "F" female 113,
// "X" mixed 115); -1 for any other code.
int GenderTextIndex(const QString& genderCode);
