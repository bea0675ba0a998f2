/*
 * Builds the grid of labels that shows how far a Lenex import or export has come.
 * AddLenexProgressRows words the texts from the verb, and progressLabel makes each label, which
 * goes both into the grid and to the caller's pointer, so that the caller can reach it afterwards.
 */
#include "lenex/LenexProgressRows.h"

#include "platform/WidgetHint.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// The box becomes the label's parent and deletes it along with its other children.
QLabel* progressLabel(QGroupBox* box, const QString& name, const QString& text, const QString& hint,
                      Qt::Alignment alignment)
{
    auto* label = new QLabel(text, box);
    label->setObjectName(name);
    platform::setHint(label, hint);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

void AddLenexProgressRows(QGroupBox* box, const QString& verb, const std::array<TLenexProgressRow, 8>& rows)
{
    const QString lower = verb.toLower();
    struct Row {
        const char* name;     // of the value label; the caption's is the verb and this
        QString caption;
        const char* value;
        QString hint;
    };
    // The order must match that of the rows argument, as one counter indexes both. With "Import"
    // the club row gets the caption "Import club:" and the hint "Name of currently imported club",
    // so a verb has to take a plain "ed".
    const Row texts[] = {
        {"LenexL", QStringLiteral("Lenex:"), "???", QStringLiteral("Lenex information")},
        {"MeetingL", verb + QStringLiteral(" meeting:"), "Meeting",
         QStringLiteral("Name of current %1 meet").arg(lower)},
        {"SessionL", verb + QStringLiteral(" session:"), "Session",
         QStringLiteral("Name of current %1 session").arg(lower)},
        {"EventL", verb + QStringLiteral(" event:"), "Event", QStringLiteral("Name of current %1 event").arg(lower)},
        {"HeatL", verb + QStringLiteral(" heat:"), "Heat", QStringLiteral("Name of current %1 heat").arg(lower)},
        {"AgeGroupL", verb + QStringLiteral(" age group:"), "Age group",
         QStringLiteral("Name of currently %1ed age group").arg(lower)},
        {"ClubL", verb + QStringLiteral(" club:"), "Club", QStringLiteral("Name of currently %1ed club").arg(lower)},
        {"CompetitorL", verb + QStringLiteral(" competitor:"), "Name",
         QStringLiteral("Name of currently %1ed competitor").arg(lower)},
    };
    // Given the box as parent, the layout installs itself there; the box must not have a layout
    // yet.
    auto* grid = new QGridLayout(box);
    for (int row = 0; row < 8; ++row) {
        const Row& text = texts[row];
        const QString name = QString::fromLatin1(text.name);
        *rows[row].caption = progressLabel(box, verb + name, text.caption, text.hint, Qt::AlignRight);
        *rows[row].value = progressLabel(box, name, QString::fromLatin1(text.value), text.hint, Qt::AlignLeft);
        grid->addWidget(*rows[row].caption, row, 0);
        grid->addWidget(*rows[row].value, row, 1);
    }
    // Spare width goes to the value column.
    grid->setColumnStretch(1, 1);
}
