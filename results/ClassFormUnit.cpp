/*
 * Shows the ranking of a running heat as a grid of labels. FormCreate opens the settings store and
 * makes the labels, one timer per row and a hidden label for measuring; FormDestroy saves the
 * window's place and releases them. FormResize derives row height, font and columns from the
 * window's size and the row count. UpdateRow writes a lane into its place's row and starts the
 * row's timer, which later hides the texts but keeps them, so that the next update can tell a
 * cleared row from a new result.
 */
#include "results/ClassFormUnit.h"

#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "foundations/RegTools.h"
#include "language/FormLanguage.h"
#include "language/LanguageChoice.h"
#include "language/LanguageLoaders.h"
#include "platform/LocaleService.h"
#include "settings/SettingValues.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

TClassForm* ClassForm = nullptr;

namespace {

// Times count 1/10000 s, so an hour is 3600 * 10000 = 36000000. UpdateRow picks the text width by
// these limits.
constexpr int kOneHour = 36000000;
constexpr int kTenHours = 360000000;

std::array<QString, 6> defaultMessages()
{
    return {QStringLiteral("Rank"), QStringLiteral("Lane"), QStringLiteral("Time"), QStringLiteral("Manual"),
            QString(), QString()};
}

// The upper limit is there because labels_ and timers_ have no entry above RowLimit: 0 becomes 1,
// 40 becomes 32.
int clampRows(int count)
{
    return std::clamp(count, 1, TClassForm::RowLimit);
}

// QFont takes only point sizes above 0, and a very low window gives a computed size of 0.
void setFontSize(QLabel* label, int size)
{
    QFont font = label->font();
    font.setPointSize(std::max(1, size));
    label->setFont(font);
}

// A label that sizes itself to its text keeps the height it is given.
void fitWidth(QLabel* label, int height)
{
    label->adjustSize();
    label->resize(label->width(), height);
}

} // namespace

TClassForm::TClassForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ClassForm"));
    Messages = defaultMessages();
    setWindowTitle(QStringLiteral("Classification"));
    const QString hint = QStringLiteral("Shows the current classification in an extra window");
    setToolTip(hint);
    setStatusTip(hint);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setWindowOpacity(220.0 / 255.0);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    QFont base(QStringLiteral("Tahoma"));
    base.setPointSize(8);
    setFont(base);
    resize(DesignedWidth, DesignedHeight);
}

// Saves the window's place only when FormDestroy has not done so already: that call resets tools_.
TClassForm::~TClassForm()
{
    if (tools_)
        FormDestroy(this);
}

QLabel* TClassForm::Label(int row, int column) const
{
    if (row < 0 || row > RowLimit || column < 0 || column >= Columns)
        return nullptr;
    return labels_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

QTimer* TClassForm::ClearRankTimer(int row) const
{
    return row >= 0 && row <= RowLimit ? timers_[static_cast<size_t>(row)] : nullptr;
}

// Dereferences tools_, so it may be called only between FormCreate and FormDestroy; the callers
// test tools_ or have just made it.
settings::SettingValues TClassForm::Values()
{
    // The defaults of the window's place are where it is now; the others are
    // the settings record's own.
    static const TSettings record;
    settings::SettingsEnvironment environment;
    environment.classForm = QRect(x(), y(), width(), height());
    return settings::SettingValues(*tools_, environment, record);
}

void TClassForm::FormCreate(QObject* Sender)
{
    if (Sender == this)
        KeTools::ScaleForm(this);
    Messages = defaultMessages();
    language::LoadFormLanguage(this, Messages, language::ChosenLanguageFile(), language::ClassFormSection());

    // Without this a second call would leave the old labels and timers behind as children of the
    // window, with no pointer left to reach them.
    releaseRows();
    tools_ = std::make_unique<TRegTools>();
    settings::SettingValues values = Values();
    rowCount_ = clampRows(values.readInteger(kNumberOfLanes));
    displayTime_ = values.readInteger(kDisplayTime);
    const bool bold = values.readBool(kClassFormFontBold);
    const QString fontName = values.readText(kClassFormFontName);

    const auto makeLabel = [&](const QString& name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, Qt::yellow);
        colours.setColor(QPalette::Window, Qt::black);
        label->setPalette(colours);
        label->setAutoFillBackground(true);
        QFont font = label->font();
        font.setFamily(fontName);
        font.setBold(bold);
        label->setFont(font);
        return label;
    };

    for (int r = 0; r <= RowLimit; ++r) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("ClearRankTimer") + QString::number(r));
        // QTimer counts milliseconds, the display time tenths of them: 50000 gives 5000 ms, or 5
        // s.
        timer->setInterval(displayTime_ / 10);
        timer->setProperty("Tag", r);
        connect(timer, &QTimer::timeout, this, [this, timer] { ClearRankTimerTimer(timer); });
        timers_[static_cast<size_t>(r)] = timer;
        for (int c = 0; c < Columns; ++c) {
            QLabel* label = makeLabel(QStringLiteral("ClassL_%1_%2").arg(r).arg(c));
            if (r == 0) {
                label->setText(Messages[static_cast<size_t>(c)]);
                label->setToolTip(Messages[static_cast<size_t>(c)]);
                label->setStatusTip(label->toolTip());
                label->adjustSize();
            } else {
                label->resize(labels_[0][static_cast<size_t>(c)]->width(), label->height());
                label->setToolTip(Messages[static_cast<size_t>(c)] + QLatin1Char(' ') + QString::number(r));
                label->setStatusTip(label->toolTip());
            }
            label->show();
            labels_[static_cast<size_t>(r)][static_cast<size_t>(c)] = label;
        }
        if (r > 0)
            labels_[static_cast<size_t>(r)][0]->setText(QString::number(r));
    }
    // Stands for the widest time the columns are laid out for; FormResize measures it in the
    // current font. It is made last because FormResize and UpdateRow take a non-null measure_ as
    // the sign that all labels exist.
    measure_ = makeLabel(QStringLiteral("ClassL_33_4"));
    measure_->setText(QStringLiteral("1:59:59,00"));
    measure_->adjustSize();
    measure_->hide();
    FormResize(this);
}

// Sets each pointer to null after deleting it, so that it can run twice and Label, FormResize and
// UpdateRow can tell that nothing is there.
void TClassForm::releaseRows()
{
    for (auto& row : labels_)
        for (QLabel*& label : row) {
            delete label;
            label = nullptr;
        }
    for (QTimer*& timer : timers_) {
        delete timer;
        timer = nullptr;
    }
    delete measure_;
    measure_ = nullptr;
}

void TClassForm::FormDestroy(QObject*)
{
    if (tools_) {
        // Written before the release below, since Values needs the store that tools_ holds.
        settings::SettingValues values = Values();
        values.writeInteger(kClassFormWindowTop, y());
        values.writeInteger(kClassFormWindowLeft, x());
        values.writeInteger(kClassFormWindowWidth, width());
        values.writeInteger(kClassFormWindowHeight, height());
    }
    releaseRows();
    tools_.reset();
}

void TClassForm::FormShow(QObject*)
{
    if (!tools_)
        return;
    settings::SettingValues values = Values();
    int top = values.readInteger(kClassFormWindowTop);
    int left = values.readInteger(kClassFormWindowLeft);
    const int w = values.readInteger(kClassFormWindowWidth);
    const int h = values.readInteger(kClassFormWindowHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableVirtualGeometry();
        // At least 20 pixels must fall inside the desktop: with a bottom of 1079, a stored top of
        // 1070 would need 1090, so the window goes to the upper edge.
        if (top < desk.top() || desk.bottom() < top + 20)
            top = desk.top();
        if (left < desk.left() || desk.right() < left + 20)
            left = desk.left();
    }
    setGeometry(left, top, std::max(1, w), std::max(1, h));
    values.writeBool(kClassFormWindowVisible, true);
}

void TClassForm::FormHide(QObject*)
{
    if (tools_)
        Values().writeBool(kClassFormWindowVisible, false);
}

void TClassForm::FormResize(QObject*)
{
    if (!measure_)
        return;
    QLabel* const* heading = labels_[0].data();
    if (heading[2]->text().isEmpty())
        heading[2]->setText(QStringLiteral("Time"));
    // The headings take one row more: a client height of 337 and 10 rows give 337 / 11 = 30 per
    // row and a font size of 30 - 3 = 27. clampRows keeps the divisor at 2 or more.
    const int h = height() > 0 ? contentsRect().height() / (rowCount_ + 1) : 0;
    const int fontSize = h - h / 8;
    setFontSize(measure_, fontSize);
    fitWidth(measure_, h);
    const int timeWidth = measure_->width();
    // Row 0 must come first: the rows below take their widths and positions from the headings as
    // just laid out.
    for (int r = 0; r <= RowLimit; ++r) {
        auto& row = labels_[static_cast<size_t>(r)];
        if (r > rowCount_) {
            for (QLabel* label : row)
                label->hide();
            continue;
        }
        for (QLabel* label : row)
            setFontSize(label, fontSize);
        if (r == 0) {
            for (QLabel* label : row)
                fitWidth(label, h);
        } else {
            row[0]->resize(heading[0]->width() + 10, h);
            row[1]->resize(heading[1]->width() + 10, h);
            row[2]->resize(timeWidth + 10, h);
            row[3]->resize(timeWidth + 10, h);
        }
        const int top = r * h;
        // In row 0 the moves must go from left to right, because column 2 reads the x just given
        // to column 1, and column 3 that of column 2. Column 3 is placed by the measured time, not
        // by the heading's own width.
        row[0]->move(0, top);
        row[1]->move(heading[0]->width() + 20, top);
        row[2]->move(heading[1]->x() + heading[1]->width() + 20, top);
        row[3]->move(heading[2]->x() + timeWidth + 20, top);
        for (QLabel* label : row)
            label->show();
    }
}

int TClassForm::SetRowCount(int count)
{
    rowCount_ = clampRows(count);
    FormResize(this);
    return rowCount_;
}

QString TClassForm::timeText(TTimeValue time, int width) const
{
    const platform::LocaleSeparators separators = platform::localeSeparators();
    return QString::fromLatin1(KeTools::FormatTimeMode(time, 2, width, separators.timeSeparator.toLatin1(),
                                                       separators.decimalSeparator.toLatin1(), true, false));
}

// Works by comparing label texts, as the rows keep no other record of which lane they show. Does
// nothing before FormCreate or for a place below the rows in use.
void TClassForm::UpdateRow(int place, int lane, TTimeValue time, TTimeValue manualTime, bool finished)
{
    if (!measure_ || place > rowCount_)
        return;
    const QString laneText = QString::number(lane);
    if (place <= 0) {
        for (int r = 1; r <= rowCount_; ++r) {
            auto& row = labels_[static_cast<size_t>(r)];
            bool isNumber = false;
            // The flag is needed because an empty text also converts to 0 and would pass for lane
            // 0.
            const int shown = row[1]->text().toInt(&isNumber);
            if (!isNumber || shown != lane)
                continue;
            for (int c = 1; c < Columns; ++c) {
                row[static_cast<size_t>(c)]->clear();
                row[static_cast<size_t>(c)]->hide();
            }
            return;
        }
        return;
    }

    auto& placed = labels_[static_cast<size_t>(place)];
    const QString shortTime = timeText(time, 8);
    // Already shown and cleared after its display time: it stays cleared.
    if (placed[1]->isHidden() && placed[1]->text() == laneText && placed[2]->text() == shortTime)
        return;
    int target = place;
    // With lane 3 shown in row 2, lane 5 at place 2 with the same time goes to row 3, and a later
    // update of lane 3 still finds its own number in row 2. The test against RowLimit keeps target
    // at 32 or less.
    if (place < RowLimit && !placed[1]->isHidden() && placed[1]->text() != laneText && placed[2]->text() == shortTime)
        target = place + 1; // the same time: the second lane takes the next row
    placed[0]->setText(QString::number(place));

    auto& row = labels_[static_cast<size_t>(target)];
    QTimer* timer = timers_[static_cast<size_t>(target)];
    // A finished lane stays, also when an earlier time of the row was still to be cleared.
    if (finished)
        timer->stop();
    for (int c = 1; c < Columns; ++c)
        row[static_cast<size_t>(c)]->show();
    row[1]->setText(laneText);
    // 1:59:59,00 is 71990000, between the two limits, so it gets its 10 characters; a time under
    // an hour gets 8.
    const int width = time < kOneHour ? 8 : time < kTenHours ? 10 : 11;
    if (time > 0) {
        row[2]->setText(timeText(time, width));
        // Starting a running timer begins its interval anew, so the row stays for the full display
        // time after its latest update.
        if (!finished)
            timer->start();
    } else {
        row[2]->clear();
    }
    if (manualTime > 0) {
        row[3]->setText(timeText(manualTime, time > 0 ? width : 8));
        if (!finished)
            timer->start();
    } else {
        row[3]->clear();
    }
}

// Needs the labels from FormCreate. With the texts empty, a row hidden by its timer no longer
// matches the test in UpdateRow, so the same lane and time can be shown again in the next run.
void TClassForm::ClearRows()
{
    for (int r = 1; r <= rowCount_; ++r)
        for (int c = 1; c < Columns; ++c)
            labels_[static_cast<size_t>(r)][static_cast<size_t>(c)]->clear();
}

void TClassForm::ClearRankTimerTimer(QTimer* timer)
{
    if (!timer)
        return;
    timer->stop();
    const int row = timer->property("Tag").toInt();
    if (row < 0 || row > RowLimit)
        return;
    // Hides without emptying, because UpdateRow recognises a cleared result by these texts. The
    // place number in column 0 stays visible.
    for (int c = 1; c < Columns; ++c)
        labels_[static_cast<size_t>(row)][static_cast<size_t>(c)]->hide();
}

void TClassForm::showEvent(QShowEvent* event)
{
    FormShow(this);
    QDialog::showEvent(event);
}

void TClassForm::hideEvent(QHideEvent* event)
{
    FormHide(this);
    QDialog::hideEvent(event);
}

void TClassForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize(this);
}
