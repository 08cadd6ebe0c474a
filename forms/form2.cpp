/*
 * Sets up the first question page as a fixed-size MDI child whose button leads to Form3.
 */
#include "form2.h"

#include "app/slots.h"
#include "forms/form3.h"

namespace {
tk::WindowAttributes definition()
{
    tk::WindowAttributes a;
    a.caption = QStringLiteral("Form2");
    a.clientTwips = {8055, 11010};
    a.border = tk::BorderStyle::FixedSingle;
    a.minButton = false;
    a.maxButton = false;
    a.mdiChild = true;
    return a;
}
} // namespace

Form2::Form2(Slots &windows) : QuestionPage(windows, QStringLiteral("Form2"), definition(), 1) {}

void Form2::Command1_Click()
{
    // Shows the next page before hiding this one; Form3 does it the other way round.
    m_slots.form3().show();
    m_slots.form2().hide();
}
