// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "quiztable.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

// The scoring rules of the result window. The caller reads the answer buttons and the score
// label; these functions only decide.
namespace quiz {

// A subtotal as the scoring keeps it: empty, or a 16-bit integer.
class Variant
{
public:
    Variant() = default;
    explicit Variant(qint16 value) : m_value(value) {}

    bool isEmpty() const { return !m_value.has_value(); }
    // The integer; 0 for an empty variant.
    qint16 toInt() const { return m_value.value_or(0); }
    // Decimal digits; an empty variant gives an empty text.
    QString toText() const;

    // Empty + n = n, empty + empty = integer 0; integers add as integers and throw
    // std::overflow_error past the 16-bit range.
    friend Variant operator+(const Variant &a, const Variant &b);
    friend bool operator==(const Variant &a, const Variant &b) { return a.m_value == b.m_value; }

private:
    std::optional<qint16> m_value;
};

// The order in which a page's answer buttons are read: question by question, top row first.
// Throws std::out_of_range for a page that does not exist.
std::vector<int> scoringOrder(int page);

// The points of the selected answers of one page, asking isSelected once per button in scoring
// order. Empty while no button is selected.
Variant pageSubtotal(int page, const std::function<bool(int index)> &isSelected);

// The score label's text as a double-precision number; nullopt where it is no number.
std::optional<double> textToDouble(const QString &text);

// Whether a rating test holds. Every comparison reads the score afresh: a two-sided test reads
// it twice and evaluates both sides.
bool passes(const RatingTest &test, const std::function<double()> &readScore);

// Runs the bands' rating tests in the legend's order, each on its own: every test that holds sets
// its rating, so a later one would overwrite an earlier one (ARCHITECTURE.md, deliberate
// behaviour rating-from-score-label).
void runRatingTests(const std::function<double()> &readScore,
                    const std::function<void(const QString &rating)> &setRating);

} // namespace quiz
