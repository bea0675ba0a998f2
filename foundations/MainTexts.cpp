/*
 * Keeps the program's message texts as a numbered list that starts in English and can be
 * overwritten entry by entry. The constant table holds the English originals, and each object
 * carries its own changeable copy, filled by reset when the object is made. Reading through at and
 * writing through set touch only that copy, while builtIn goes to the table, so an original can be
 * fetched whatever has been stored over it. The position in the table is the number of the text,
 * so inserting or removing an entry in the middle would shift the numbers of all later ones.
 */
#include "foundations/MainTexts.h"

namespace {

// The built-in English texts. Leading and trailing blanks belong to the texts;
// "&" marks a menu caption's accelerator. Entries 203 to 209 are spare.
constexpr const char16_t* kEnglish[TMainTexts::Count] = {
    u"automatic", // 0
    u"Could not find serial port", // 1
    u"Port open error", // 2
    u"Com port opened: COM", // 3
    u"Could not open serial port", // 4
    u"No Taktor connected!", // 5
    u"No hardware detected", // 6
    u"No hardware connected!", // 7
    u"running on flash", // 8
    u"running on EPROM", // 9
    u"Wrong info:", // 10
    u"Oxel Controller ZRC", // 11
    u"Taktor for Oxel BRQ", // 12
    u"Do you really want to close the application?", // 13
    u"Close application?", // 14
    u"Competition", // 15
    u"Overwrite file?", // 16
    u"File exists", // 17
    u"No HVX END at start bus. Add HVX END and press retry to reinitialize or press abort to work without HVX END", // 18
    u"The HVX END is missing", // 19
    u"No HVX END at turn bus. Add HVX END and press retry to reinitialize or press abort to work without HVX END", // 20
    u"Timeout: No life tick received for 10 sec. Please check connection to timing device", // 21
    u"Life tick missing", // 22
    u"Asking for controller state...", // 23
    u"There are times stored in timing device, do you want to restore these times? No stops the race of the timing device without restoring its times; the times stored here stay, and the heat can still be ended.", // 24
    u"Restore times", // 25
    u"Init controller...", // 26
    u"Recall times", // 27
    u"Sending settings...", // 28
    u"Different number of HVXs on turn and finish bus. Press retry to reinitialize or press abort to continue.", // 29
    u"Different number of HVXs found", // 30
    u"No HVX found on main (start) bus. At least one HVX is required. Press retry to reinitialize or press abort to continue", // 31
    u"No HVX found on main (start) bus", // 32
    u"Too many HVX's connected per bus. Press retry to reinitialize or press abort to continue", // 33
    u"Too many HVX's connected per bus", // 34
    u"Automatic sync at:", // 35
    u"Manual sync at:", // 36
    u"Terminal error detected! Press retry to reinitialize or press abort to continue", // 37
    u"Terminal error", // 38
    u"Terminal number:", // 39
    u" is missing on start bus. Please check connections!", // 40
    u" is missing on turn bus. Please check connections!", // 41
    u"Supply error on timing device. Please check power supply!", // 42
    u"Supply error detected", // 43
    u"End of Terminal error", // 44
    u"Power supply error detected", // 45
    u"Power supply good", // 46
    u"Short circuit on timing channel", // 47
    u"Short circuit released", // 48
    u"Running heat", // 49
    u"Ready for start", // 50
    u"Race stopped", // 51
    u"Short circuit on start bus Lane Nr:", // 52
    u"Short circuit on turn bus Lane Nr:", // 53
    u"Timing channel:", // 54
    u"Touchpad", // 55
    u"Manual button", // 56
    u"Start block", // 57
    u"Short circuit on timing channel", // 58
    u"Do you really want to reprogram your timing device?", // 59
    u"Update timing device", // 60
    u"It is not allowed to reprogram the timing device while an event is running.", // 61
    u"Update started... Erasing flash", // 62
    u"Ask for controller version", // 63
    u"Sending update file...please wait", // 64
    u"Please update the firmware of your timing device", // 65
    u"Please update firmware", // 66
    u"More lanes in database than in pool setting. Please correct the database", // 67
    u"Number of lanes does not fit", // 68
    u"Lane number in database is smaller than lane number in pool setting. Please check settings and/or database", // 69
    u"Lane number counting from does not fit", // 70
    u"Highest lane number in database is bigger than highest lane number in pool. Please check settings and/or database", // 71
    u"Highest lane number does not fit", // 72
    u"New competition", // 73
    u"Was it really a false start?", // 74
    u"False start", // 75
    u"Sending race Info", // 76
    u"Distance of this heat is less than the length of the pool!", // 77
    u"Distance or pool length does not fit", // 78
    u"There are valid times stored in database for this heat. Delete these times?", // 79
    u"Delete times", // 80
    u"No meet name", // 81
    u"Please restart program to load the language file", // 82
    u"Restart program", // 83
    u"Could not load language file", // 84
    u"Error loading language file", // 85
    u"Wrong language file, it was not completely loaded", // 86
    u"Please restart program to sync", // 87
    u"Sync info", // 88
    u"Waiting for sync at:", // 89
    u"There are valid times in current heat: Delete all times?", // 90
    u"Delete all times?", // 91
    u"New age group", // 92
    u"Error Extracting lxf File. Maybe the file is damaged:", // 93
    u"Error decompressing", // 94
    u"File not found: Error importing Lenex File", // 95
    u"Touch count", // 96
    u"Competition database", // 97
    u"No valid lane found for this race. Enable at least one lane", // 98
    u"No lane enabled", // 99
    u"Not all competitors reached the finish. Are you sure you want to end this heat?", // 100
    u"Warning: Not all competitors finished", // 101
    u"Could not send data to ZRC/BRQ:", // 102
    u"Exchange folder for Splash Tarvelon", // 103
    u"Waiting for Splash", // 104
    u"Splash connected:", // 105
    u"Error importing events from Splash", // 106
    u"Error importing names from Splash", // 107
    u"Can't change course while a race is running", // 108
    u"Error changing course", // 109
    u"Can't change event data while a race is running", // 110
    u"Error changing event data", // 111
    u"Error extracting µC Software", // 112
    u"female", // 113
    u"male", // 114
    u"mixed", // 115
    u"all", // 116
    u"Unknown swim style", // 117
    u"Can't change meeting while a race is running", // 118
    u"Error change meeting", // 119
    u"Can't change session while a race is running", // 120
    u"Error change session", // 121
    u"start block number", // 122
    u"reaction/block off time", // 123
    u"last touch on this touchpad/finished", // 124
    u"block time", // 125
    u"left click to disable lane", // 126
    u"this is the main (start) timing bus", // 127
    u"this is the second (turn) timing bus", // 128
    u"actual laptime", // 129
    u"actual totaltime", // 130
    u"actual manual time", // 131
    u"actual touches", // 132
    u"click to emulate manual button", // 133
    u"name of competitor on this lane; right click to edit", // 134
    u"club and nation of the competior in this lane; right click to edit", // 135
    u"&Edit competitor", // 136
    u"edit competitor data in database for this lane", // 137
    u"&Clear competitor", // 138
    u"clear competitor information for this lane", // 139
    u"&Lane enabled", // 140
    u"Enable/disable this lane", // 141
    u"Edit &Times", // 142
    u"opens the edit times dialog for this lane", // 143
    u"&Status", // 144
    u"here you can change the status for this lane", // 145
    u"OK", // 146
    u"there is no disqualification", // 147
    u"DSQ", // 148
    u"competitor or team is disqualified", // 149
    u"DNF", // 150
    u"competitor or team did not finish the heat", // 151
    u"DNS", // 152
    u"competitor or team did not start", // 153
    u"Take &manual time", // 154
    u"replaces the touchpad time with the manual time", // 155
    u"Restore &last time", // 156
    u"restore last touchpad time if possible", // 157
    u"Time is &ok", // 158
    u"clear the warning", // 159
    u"Touch +", // 160
    u"increase one touch", // 161
    u"Touch -", // 162
    u"decrease one touch", // 163
    u"Unnamed session", // 164
    u"English.frc", // 165
    u"PrintResultEvent-EN.fr3", // 166
    u"PrintResultTeamEvent-EN.fr3", // 167
    u"State of competitor on this lane; right click to edit", // 168
    u"Help file not found", // 169
    u"File not found", // 170
    u"Could not execute help", // 171
    u"Can't change the COM port while the race is running", // 172
    u"Error changing COM port", // 173
    u"Attention: There are valid times for this heat, but no valid start time!", // 174
    u"Attention: No valid start time", // 175
    u"none", // 176
    u"Could not open Calypso com port: ", // 177
    u"interim for:", // 178
    u"Result for:", // 179
    u"Rank|Lane| Time", // 180
    u"Disqualified:", // 181
    u"Did not finish:", // 182
    u"Did not start:", // 183
    u"Lane:", // 184
    u"Error creating share", // 185
    u"Could not create share. Maybe you do not have sufficient rights for this action or sharing is disabled.", // 186
    u"Ev", // 187
    u"PrintResultHeat-EN.fr3", // 188
    u"Could not open Colorado com port: ", // 189
    u"Heat", // 190
    u"Windows 7 or higher and Microsoft .NET 4.6.1 or higher must be installed", // 191
    u"Quib present", // 192
    u" B-up: ", // 193
    u" no Backup", // 194
    u"Too many touches", // 195
    u"The system can handle up to 400 touches only", // 196
    u"An other instance of this Program is already running.", // 197
    u"Prewarning for touchpad on this lane: Touchpad could get defect; Please exchange touchpad", // 198
    u"New Record on Lane ", // 199
    u" for the record list: ", // 200
    u"No Record", // 201
    u"There is no record for this event", // 202
    u"", // 203
    u"", // 204
    u"", // 205
    u"", // 206
    u"", // 207
    u"", // 208
    u"", // 209
};

} // namespace

// A new object answers with the English texts at once; no separate loading step is needed before
// at is called.
TMainTexts::TMainTexts()
{
    reset();
}

// Returns a reference into the object, not a copy. It is valid as long as the object lives, but a
// later set, reset or clear changes the text behind it, so a caller that needs the old wording
// must copy it first. An index outside 0 to Count - 1 gives an empty text instead of an error,
// which looks the same as an entry that is empty.
const QString& TMainTexts::at(int index) const
{
    // Static because a reference to it is returned; a local string would be gone when the method
    // ends. All calls with a bad index share it.
    static const QString empty;
    // The range test must come before the cast below: -1 turned into std::size_t would be a huge
    // index far outside the array.
    if (index < 0 || index >= Count)
        return empty;
    return texts_[static_cast<std::size_t>(index)];
}

// Replaces one text and reports whether the index exists. With a bad index nothing changes and the
// result is false, so a caller that fills the list from elsewhere can notice numbers that do not
// belong to it. An empty text is accepted like any other: at then returns it empty and does not
// fall back to the English one.
bool TMainTexts::set(int index, const QString& text)
{
    if (index < 0 || index >= Count)
        return false;
    // Stored exactly as given. Nothing is trimmed, so blanks at the ends, as in " B-up: ", and the
    // "&" of a menu caption must already be in the text that is passed in.
    texts_[static_cast<std::size_t>(index)] = text;
    return true;
}

// Overwrites every entry with its built-in text, so all changes made through set are lost. It also
// brings the list back after clear.
void TMainTexts::reset()
{
    for (int i = 0; i < Count; ++i)
        texts_[static_cast<std::size_t>(i)] = builtIn(i);
}

// Empties the texts but keeps the entries, so each index stays valid for at and set. Until set or
// reset fills them again, at returns empty texts. An empty entry is no sure sign of one not yet
// filled, because the spare entries 203 to 209 are empty after reset as well.
void TMainTexts::clear()
{
    for (auto& text : texts_)
        text.clear();
}

// Reads the constant table and not the object's texts. After set(113, ...) or clear, builtIn(113)
// still gives "female".
QString TMainTexts::builtIn(int index)
{
    // The table is declared with Count elements, so an index that passes this test lies inside it.
    if (index < 0 || index >= Count)
        return {};
    // No length is given, so the text is copied up to its terminating zero. The entries are UTF-16
    // literals, so characters such as the "µ" in entry 112 arrive unchanged whatever the system's
    // local encoding is. The caller gets its own string and may change it without touching the
    // table.
    return QString::fromUtf16(kEnglish[index]);
}
