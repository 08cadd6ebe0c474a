/*
 * Builds windows on first use: an accessor passes its slot to instance(), which constructs the
 * window with this object as host or returns the existing one. References stay valid until the
 * destructor empties the slots, frame first.
 */
#include "slots.h"

#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "forms/resultwindow.h"

namespace {
// The arguments matter only while the slot is empty; later calls ignore them.
template <typename Form, typename... Args>
Form &instance(std::unique_ptr<Form> &slot, Args &&...args)
{
    if (!slot)
        slot = std::make_unique<Form>(std::forward<Args>(args)...);
    return *slot;
}
} // namespace

Slots::Slots() = default;

Slots::~Slots()
{
    // The frame owns every child's widgets, web views included: it goes first, while the
    // children's window objects can still hear that their widgets are gone.
    m_frame.reset();
    // Implicit destruction would run in reverse declaration order, reaching the frame only after
    // four other windows.
    m_browser.reset();
    m_result.reset();
    m_secondPage.reset();
    m_firstPage.reset();
    m_intro.reset();
}

IntroWindow &Slots::intro()
{
    return instance(m_intro, *this);
}
FrameWindow &Slots::frame()
{
    return instance(m_frame, *this);
}
QuestionPage &Slots::firstPage()
{
    return instance(m_firstPage, *this, 1);
}
QuestionPage &Slots::secondPage()
{
    return instance(m_secondPage, *this, 2);
}
ResultWindow &Slots::result()
{
    return instance(m_result, *this);
}
BrowserWindow &Slots::browser()
{
    return instance(m_browser, *this);
}

// An unknown name and a window not yet created both give null.
tk::Window *Slots::peek(const QString &name) const
{
    const tk::Window *const windows[] = {m_intro.get(),      m_frame.get(),  m_firstPage.get(),
                                         m_secondPage.get(), m_result.get(), m_browser.get()};
    for (const tk::Window *window : windows) {
        if (window && window->name() == name)
            return const_cast<tk::Window *>(window);
    }
    return nullptr;
}

QMdiArea *Slots::mdiWorkspace()
{
    // This may create the frame, but does not load it here.
    return frame().workspace();
}

void Slots::windowLoading(tk::Window &window)
{
    if (loadObserver)
        loadObserver(window);
}
