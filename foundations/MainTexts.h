#pragma once

#include <QString>

#include <array>
#include <span>

// The main window's message vocabulary: 210 texts addressed by their line in
// the language file's main-window section (0 to 209). Every part of the
// program that shows one of these texts takes it from here by its index.
//
// A new table holds the built-in English texts; reset() brings them back (the
// start-up does so before it applies a language file, so a change of language
// starts again from English). Indexes outside 0..209 read as an empty text and
// are ignored on write.
class TMainTexts {
public:
    static constexpr int Count = 210;

    TMainTexts();

    // The text at index, or an empty text when index is outside 0..Count-1.
    const QString& at(int index) const;
    const QString& operator[](int index) const { return at(index); }

    // Replaces one entry; an index outside 0..Count-1 changes nothing and returns false.
    bool set(int index, const QString& text);

    int count() const { return Count; }

    // Restores every entry to its built-in English text.
    void reset();

    // Empties every entry.
    void clear();

    // The entries in index order, for the language file's section loader.
    std::span<QString> entries() { return texts_; }
    std::span<const QString> entries() const { return texts_; }

    // The built-in English text of an entry (empty outside 0..Count-1).
    static QString builtIn(int index);

private:
    std::array<QString, Count> texts_;
};
