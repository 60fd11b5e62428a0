// Boxes of digits laid out without text shaping look exactly as shaped ones.
#include "platform/ui/FormBlocks.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLineEdit>

using namespace plexon;

namespace {

// Grabs a fixed-size, read-only box as an image so that two renderings compare pixel by pixel.
// When digitsOnly is set, showsDigitsOnly is applied before the text.
QImage drawn(const QString& text, Qt::Alignment alignment, bool digitsOnly)
{
    QLineEdit box;
    box.setReadOnly(true);
    box.setAlignment(alignment);
    box.setFixedSize(92, 24);
    if (digitsOnly) ui::showsDigitsOnly(&box);
    box.setText(text);
    return box.grab().toImage();
}

TEST(ShowsDigitsOnlyTest, ABoxOfDigitsLooksAsItDidShaped)
{
    // The texts have leading spaces, commas, dots and a minus, and each must render identically at
    // both alignments.
    for (const QString text : {"02", "1234567", "   1234,5678", "     -12,000", "9.876.543,21", "0,00", "60"})
        for (Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight})
            EXPECT_EQ(drawn(text, alignment, true), drawn(text, alignment, false)) << text.toStdString();
}

}  // namespace
