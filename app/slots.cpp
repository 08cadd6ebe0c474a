#include "slots.h"

#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/form3.h"
#include "forms/form4.h"
#include "forms/frmbrowser.h"
#include "forms/mdiform1.h"

namespace {
template <typename Form, typename... Arguments>
Form &instance(Slots &windows, std::unique_ptr<Form> &slot, const Arguments &...arguments)
{
    if (!slot)
        slot = std::make_unique<Form>(windows, arguments...);
    return *slot;
}
} // namespace

Slots::Slots(rq::Addresses addresses) : m_addresses(std::move(addresses)) {}

Slots::~Slots()
{
    // The frame owns every child's widgets, web views included: it goes first, while the
    // children's window objects can still hear that their widgets are gone.
    m_mdiForm1.reset();
    m_browser.reset();
    m_form4.reset();
    m_form3.reset();
    m_form2.reset();
    m_form1.reset();
}

Form1 &Slots::form1()
{
    return instance(*this, m_form1, m_addresses.maker);
}
MDIForm1 &Slots::mdiForm1()
{
    return instance(*this, m_mdiForm1);
}
Form2 &Slots::form2()
{
    return instance(*this, m_form2);
}
Form3 &Slots::form3()
{
    return instance(*this, m_form3);
}
Form4 &Slots::form4()
{
    return instance(*this, m_form4);
}
frmBrowser &Slots::browser()
{
    return instance(*this, m_browser, m_addresses);
}

tk::Window *Slots::peek(const QString &name) const
{
    const tk::Window *const windows[] = {m_form1.get(), m_mdiForm1.get(), m_form2.get(),
                                         m_form3.get(), m_form4.get(),    m_browser.get()};
    for (const tk::Window *window : windows) {
        if (window && window->name() == name)
            return const_cast<tk::Window *>(window);
    }
    return nullptr;
}

QMdiArea *Slots::mdiWorkspace()
{
    return mdiForm1().workspace();
}

void Slots::windowLoading(tk::Window &window)
{
    if (loadObserver)
        loadObserver(window);
}
