/*
 * Sets up the second question page as a fixed-size MDI child whose button hides it and then shows
 * Form4.
 */
#include "form3.h"

#include "app/slots.h"
#include "forms/form4.h"
#include "resources/heart.h"

namespace {
tk::WindowAttributes definition()
{
    tk::WindowAttributes a;
    // The title bar stays empty, so spokenName is what carries a description of the window.
    a.caption = QString();
    a.spokenName = QStringLiteral("Questions 6 to 10");
    a.clientTwips = {7845, 10770};
    a.border = tk::BorderStyle::FixedSingle;
    a.minButton = false;
    a.maxButton = false;
    a.mdiChild = true;
    a.icon = rq::heartIcon();
    return a;
}
} // namespace

Form3::Form3(Slots &windows) : QuestionPage(windows, QStringLiteral("Form3"), definition(), 2) {}

void Form3::Form_Load() {}

void Form3::Command1_Click()
{
    m_slots.form3().hide();
    m_slots.form4().show();
}
