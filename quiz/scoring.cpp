// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "scoring.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace quiz {

QString Variant::toText() const
{
    return m_value ? QString::number(*m_value) : QString();
}

Variant operator+(const Variant &a, const Variant &b)
{
    // Adding as int keeps the sum exact until the range check: 32767 + 1 gives 32768 and throws
    // instead of wrapping.
    const int sum = int(a.toInt()) + int(b.toInt());
    if (sum < std::numeric_limits<qint16>::min() || sum > std::numeric_limits<qint16>::max())
        throw std::overflow_error("Overflow");
    return Variant(qint16(sum));
}

std::vector<int> scoringOrder(int page)
{
    // Without this check an unknown page would give an empty order, as questionCount() returns 0
    // for it.
    if (page < 1 || page > pageCount())
        throw std::out_of_range("no page " + std::to_string(page));
    std::vector<int> order;
    // Page 1 starts 0, 1, 2, 3, 7, 4, 6, 5: by question, then from the top row down.
    for (int labelIndex = 0; labelIndex < questionCount(page); ++labelIndex) {
        for (int row = 1; row <= rowCount(page, labelIndex); ++row)
            order.push_back(answerInRow(page, labelIndex, row).index);
    }
    return order;
}

Variant pageSubtotal(int page, const std::function<bool(int index)> &isSelected)
{
    Variant subtotal;
    for (int index : scoringOrder(page)) {
        // A selected answer worth 0 still goes through the sum; with nothing selected, the
        // subtotal stays default-constructed.
        if (isSelected(index))
            subtotal = subtotal + Variant(qint16(answer(page, index).points));
    }
    return subtotal;
}

std::optional<double> textToDouble(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool passes(const RatingTest &test, const std::function<double()> &readScore)
{
    if (test.kind == RatingTest::Kind::Equals)
        return readScore() == test.low;
    // Both bounds are read before they are combined, so readScore runs twice even when the first
    // comparison fails.
    const bool above = readScore() > test.low;
    const bool below = readScore() < test.high;
    return above && below;
}

void runRatingTests(const std::function<double()> &readScore,
                    const std::function<void(const QString &rating)> &setRating)
{
    // The loop doesn't stop at a match, and a score that passes no test, such as 31, never calls
    // setRating.
    for (const Band &band : bands()) {
        if (passes(band.test, readScore))
            setRating(QString::fromLatin1(band.rating));
    }
}

} // namespace quiz
