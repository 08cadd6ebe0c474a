/*
 * Sets up the result window as a fixed-size MDI child with a button that leads on to the store
 * browser. The click handler reaches both windows through the shared Slots object, which it also
 * uses to hide this one.
 */
#include "form4.h"

#include "app/slots.h"
#include "forms/form2.h"
#include "forms/form3.h"
#include "forms/form4.h"
#include "forms/frmbrowser.h"
#include "resources/heart.h"
#include "toolkit/controls.h"
#include "toolkit/runtimeerror.h"

namespace {
tk::WindowAttributes definition()
{
    tk::WindowAttributes a;
    a.caption = QStringLiteral("");
    a.clientTwips = {7980, 6750};
    a.border = tk::BorderStyle::FixedSingle;
    a.minButton = false;
    a.maxButton = false;
    a.mdiChild = true;
    a.icon = rq::heartIcon();
    return a;
}
} // namespace

Form4::Form4(Slots &windows)
    : tk::Window(windows, QStringLiteral("Form4"), definition()), m_slots(windows)
{}

QPushButton *Form4::Command1()
{
    client();
    return m_command1;
}

void Form4::createControls(QWidget *client)
{
    m_command1 = tk::createCommandButton(client, QStringLiteral("Command1"),
                                         QStringLiteral("Emergency Valentine Help"));
    connect(m_command1, &QPushButton::clicked, this, tk::guarded([this] { Command1_Click(); }));
}

void Form4::Command1_Click()
{
    // Hides this window before asking for the browser, whose load handler may start a navigation
    // as part of being shown.
    m_slots.form4().hide();
    m_slots.browser().show();
}
