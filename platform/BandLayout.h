#pragma once

#include "platform/BandMarkup.h"

#include <QString>

#include <memory>

class QPaintDevice;
class QPainter;

// One band of a report laid out at the page's width for the device it is
// printed on. The markup the built-in templates write (paragraphs, tables of
// text cells, rules) is laid out line by line with QTextLayout; any other
// markup by a QTextDocument of its own, which looks the same and is slower.
namespace platform {

class BandLayout {
public:
    static std::unique_ptr<BandLayout> create(const QString& html, QPaintDevice& device, double width);
    // The blocks laid out line by line; nothing when a cell's text does not
    // fit its column, which the text document would widen.
    static std::unique_ptr<BandLayout> fromBlocks(const QList<BandBlock>& blocks, QPaintDevice& device, double width);

    virtual ~BandLayout() = default;
    virtual double height() const = 0;
    // Paints the band with its top left corner at the painter's origin.
    virtual void draw(QPainter& painter) const = 0;
};

} // namespace platform
