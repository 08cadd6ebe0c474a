// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "windowdefinitions.h"

#include "resources/heart.h"

namespace forms {

namespace {
using windowkit::BorderStyle;

struct Row
{
    WindowId id;
    windowkit::WindowDefinition definition;
};

constexpr windowkit::FontSpec kResultFont{"MS Sans Serif", 18, 700, true};

// One row a window. A window without a caption has a name for screen readers of its own, never
// shown; a child without an icon of its own shows a blank one (ARCHITECTURE.md, deliberate
// behaviour blank-child-icon).
// clang-format off
constexpr Row kWindows[] = {
    //                     name        caption      spoken name           client twips    border                    min    max    maximized icon            font              child  frame
    {WindowId::Intro,      {"Form1",      "Rosequill", "",                    {7695, 3750},   BorderStyle::Sizable,     true,  true,  false,    &resources::heartIcon, windowkit::kDefaultFont, false, false}},
    {WindowId::Frame,      {"MDIForm1",   "Rosequill", "",                    {9135, 6210},   BorderStyle::Sizable,     true,  true,  true,     &resources::heartIcon, windowkit::kDefaultFont, false, true}},
    {WindowId::FirstPage,  {"Form2",      "Form2",     "",                    {8055, 11010},  BorderStyle::FixedSingle, false, false, false,    nullptr,        windowkit::kDefaultFont, true,  false}},
    {WindowId::SecondPage, {"Form3",      "",          "Questions 6 to 10",   {7845, 10770},  BorderStyle::FixedSingle, false, false, false,    &resources::heartIcon, windowkit::kDefaultFont, true,  false}},
    {WindowId::Result,     {"Form4",      "",          "Your result",         {7980, 6750},   BorderStyle::FixedSingle, false, false, false,    &resources::heartIcon, kResultFont,      true,  false}},
    {WindowId::Browser,    {"frmBrowser", "",          "Gift store browser",  {10860, 7575},  BorderStyle::Sizable,     true,  true,  true,     nullptr,        windowkit::kDefaultFont, true,  false}},
};
// clang-format on
static_assert(oneRowAWindow(kWindows), "the table has one row a window, in the order of WindowId");
} // namespace

const windowkit::WindowDefinition &windowDefinition(WindowId window)
{
    return kWindows[std::size_t(window)].definition;
}

} // namespace forms
