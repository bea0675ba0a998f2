#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A read-only text box that shows a running log: it keeps the last lines up to
// a limit, and takes new lines in batches. While it is shown, the lines of one
// turn of the event loop go in together at the end of that turn; while it is
// hidden they wait (up to the limit) until it is shown, so a log that nobody
// looks at costs next to nothing. Reading its text puts the waiting lines in
// first, so the text is always the whole log up to the limit.
namespace platform {

class TLogMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kDefaultMaximumLines = 10000;

    explicit TLogMemo(QWidget* parent = nullptr, int maximumLines = kDefaultMaximumLines);

    void appendLine(const QString& line);
    // Puts the waiting lines into the box now.
    void flush();
    int waitingLines() const { return static_cast<int>(waiting_.size()); }

    // The box's text with the waiting lines in it (QPlainTextEdit's own
    // toPlainText, which this hides, would leave them out).
    QString toPlainText();
    // Empties the box and drops the waiting lines.
    void clear();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleFlush();

    int maximumLines_;
    QStringList waiting_;
    bool flushScheduled_ = false;
};

} // namespace platform
