#include "windowdefinitions.h"

#include "resources/heart.h"

#include <array>

namespace forms {

namespace {
using tk::BorderStyle;

constexpr tk::FontSpec kResultFont{"MS Sans Serif", 18, 700, true};

// One row a window. A child without an icon of its own shows a blank one: see ARCHITECTURE.md,
// deliberate behaviour 14.
// clang-format off
const std::array<tk::WindowDefinition, 6> kWindows{{
    // name         caption      client twips    border                    min    max    maximized icon           font               child
    {"Form1",      "Rosequill", {7695, 3750},   BorderStyle::Sizable,     true,  true,  false,    &rq::heartIcon, tk::kDefaultFont, false},
    {"MDIForm1",   "Rosequill", {9135, 6210},   BorderStyle::Sizable,     true,  true,  true,     &rq::heartIcon, tk::kDefaultFont, false},
    {"Form2",      "Form2",     {8055, 11010},  BorderStyle::FixedSingle, false, false, false,    nullptr,        tk::kDefaultFont, true},
    {"Form3",      "",          {7845, 10770},  BorderStyle::FixedSingle, false, false, false,    &rq::heartIcon, tk::kDefaultFont, true},
    {"Form4",      "",          {7980, 6750},   BorderStyle::FixedSingle, false, false, false,    &rq::heartIcon, kResultFont,      true},
    {"frmBrowser", "",          {10860, 7575},  BorderStyle::Sizable,     true,  true,  true,     nullptr,        tk::kDefaultFont, true},
}};
// clang-format on
} // namespace

const tk::WindowDefinition &windowDefinition(WindowId window)
{
    return kWindows[std::size_t(window)];
}

} // namespace forms
