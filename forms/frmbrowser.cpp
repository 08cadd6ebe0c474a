/*
 * Runs the store browser window: an address box in a top panel, a web browser under it and a timer
 * that keeps the caption current. Loading fills the box and starts the first navigation; later
 * ones come from a list choice or Enter, and both end in cboAddress_Click. The handlers reach the
 * window through m_slots.browser() and not through this, so they act on the window that slot
 * returns. Each navigation starts the timer first, which polls until the browser is idle and then
 * stops itself.
 */
#include "frmbrowser.h"

#include "app/slots.h"
#include "forms/addresses.h"
#include "toolkit/controls.h"
#include "toolkit/runtimeerror.h"
#include "toolkit/webbrowser.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
tk::WindowAttributes definition()
{
    tk::WindowAttributes a;
    a.spokenName = QStringLiteral("Gift store browser");
    a.clientTwips = {10860, 7575};
    a.maximized = true;
    a.mdiChild = true;
    return a;
}

// Character codes, not Qt key codes: they are compared with the first character of the key event's
// text.
constexpr int kEnter = 13;
constexpr int kEscape = 27;

// A QPointer turns null when its control is deleted, so a handler that runs late gets a run-time
// error here instead of a dangling pointer.
template <typename Control> Control *present(const QPointer<Control> &control)
{
    if (!control)
        throw tk::RuntimeError(tk::errors::kObjectVariableNotSet,
                               QStringLiteral("Object variable or With block variable not set"));
    return control.data();
}

// A length in twips computed in single precision, as the control takes it: never negative.
int lengthTwips(float twips)
{
    // The clamp matters in Form_Resize, where the margins can exceed a small client area: 80 twips
    // wide gives 80 - 100 = -20, which becomes 0.
    return std::max(0, int(std::lround(twips)));
}
} // namespace

frmBrowser::frmBrowser(Slots &windows, const rq::Addresses &addresses)
    : tk::Window(windows, QStringLiteral("frmBrowser"), definition()), m_slots(windows),
      m_storeAddress(addresses.store), m_makerAddress(addresses.maker)
{}

tk::WebBrowser *frmBrowser::brwWebBrowser()
{
    // Comes first in each of these accessors because the controls exist only once the window is
    // loaded; present() then catches one that has been deleted since.
    client();
    return present(m_controls.brwWebBrowser);
}

QWidget *frmBrowser::picAddress()
{
    client();
    return present(m_controls.picAddress);
}

QLabel *frmBrowser::lblAddress()
{
    client();
    return present(m_controls.lblAddress);
}

QComboBox *frmBrowser::cboAddress()
{
    client();
    return present(m_controls.cboAddress);
}

QTimer *frmBrowser::timTimer()
{
    client();
    return present(m_controls.timTimer);
}

void frmBrowser::createControls(QWidget *client)
{
    Controls &c = m_controls;
    c.brwWebBrowser = tk::createWebBrowser(client);
    c.brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
    // The stored Top of 1215 would leave a gap under the panel and push the bottom edge past
    // the client area; the resize handler's height expects the browser at the panel's bottom.
    tk::placeTwips(*this, c.brwWebBrowser, 45, 675, 10680, 6240);
    connect(c.brwWebBrowser, &tk::WebBrowser::DownloadComplete, this,
            tk::guarded([this] { brwWebBrowser_DownloadComplete(); }));

    // Its height of 675 twips matches the browser's top above, so the two meet without a gap or an
    // overlap.
    c.picAddress = tk::createTopAlignedPanel(client, QStringLiteral("picAddress"), px(675));

    c.lblAddress =
        tk::createLabel(c.picAddress, QStringLiteral("lblAddress"), QStringLiteral("&Address:"));
    tk::placeTwips(*this, c.lblAddress, 45, 60, 3075, 255);

    auto *box = new QComboBox(c.picAddress);
    c.cboAddress = box;
    box->setObjectName(QStringLiteral("cboAddress"));
    box->setEditable(true);
    // Typed addresses never join the list, and the list never completes what is typed.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setEditText(m_makerAddress);
    tk::placeTwips(*this, box, 45, 300, 3795, 315);
    // Makes the ampersand in the label's caption work: Alt+A moves the focus to the box.
    c.lblAddress->setBuddy(box);
    connect(box, &QComboBox::activated, this, tk::guarded([this] { cboAddress_Click(); }));
    // Keys reach the box itself, which hands them on to its line edit directly, past any filter.
    box->installEventFilter(this);

    // A child of the client area, so it goes when that goes. It is not started here but by
    // Form_Load and cboAddress_Click.
    c.timTimer = new QTimer(client);
    c.timTimer->setObjectName(QStringLiteral("timTimer"));
    c.timTimer->setInterval(5);
    connect(c.timTimer, &QTimer::timeout, this, tk::guarded([this] { timTimer_Timer(); }));

    QWidget::setTabOrder(c.brwWebBrowser, box);
}

bool frmBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_controls.cboAddress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty()) {
            // Only the first UTF-16 unit counts, and as a short: codes above 32767 turn negative,
            // so U+FF21 (65313) arrives as -223. Enter and Escape are unaffected.
            const auto KeyAscii = short(text.at(0).unicode());
            tk::runHandler([this, KeyAscii] { cboAddress_KeyPress(KeyAscii); });
        }
        return false; // the key always goes on to the box
    }
    return tk::Window::eventFilter(watched, event);
}

void frmBrowser::Form_Load()
{
    m_slots.browser().StartingAddress = m_storeAddress;
    tk::runSkippingFailure([this] { m_slots.browser().show(); });
    tk::runSkippingFailure([this] {
        // With the label at 60 twips and 255 high, the box moves to 60 + 255 + 15 = 330, just
        // under the label.
        const float top = float(m_slots.browser().twips(m_slots.browser().lblAddress()->y())) +
                          float(m_slots.browser().twips(m_slots.browser().lblAddress()->height())) +
                          15.0f;
        m_slots.browser().cboAddress()->move(m_slots.browser().px(50),
                                             m_slots.browser().px(lengthTwips(top)));
    });
    // StartingAddress is already set and the window shown, but an empty address ends the load
    // here: the box keeps the maker's address and nothing is opened.
    if (m_slots.browser().StartingAddress.isEmpty())
        return;
    tk::runSkippingFailure(
        [this] { m_slots.browser().cboAddress()->setEditText(m_slots.browser().StartingAddress); });
    // Must follow setEditText, since it adds whatever text the box holds at that moment.
    tk::runSkippingFailure([this] {
        m_slots.browser().cboAddress()->addItem(m_slots.browser().cboAddress()->currentText());
    });
    tk::runSkippingFailure([this] { m_slots.browser().timTimer()->start(); });
    tk::runSkippingFailure(
        [this] { m_slots.browser().brwWebBrowser()->Navigate(m_slots.browser().StartingAddress); });
}

void frmBrowser::Form_Resize()
{
    frmBrowser &window = m_slots.browser();
    // Leaves 100 twips free across the window: a client area 10860 wide gives 10760, and the
    // browser, starting at 45, ends 55 short of the right edge.
    const float width = float(window.twips(window.client()->width())) - 100.0f;
    window.cboAddress()->resize(window.px(lengthTwips(width)), window.cboAddress()->height());
    window.brwWebBrowser()->resize(window.px(lengthTwips(width)), window.brwWebBrowser()->height());
    const float panelBottom = float(window.twips(window.picAddress()->y())) +
                              float(window.twips(window.picAddress()->height()));
    // With the panel's bottom at 675, a client area 7575 high gives 7575 - 675 - 100 = 6800, so
    // 100 twips stay free under the browser.
    const float height = float(window.twips(window.client()->height())) - panelBottom - 100.0f;
    window.brwWebBrowser()->resize(window.brwWebBrowser()->width(), window.px(lengthTwips(height)));
}

void frmBrowser::cboAddress_Click()
{
    // The timer may have stopped itself after the last page, so each navigation starts it again;
    // otherwise the caption would not show "Working..." for the new page.
    m_slots.browser().timTimer()->start();
    m_slots.browser().brwWebBrowser()->Navigate(m_slots.browser().cboAddress()->currentText());
}

void frmBrowser::cboAddress_KeyPress(short KeyAscii)
{
    if (KeyAscii == kEnter)
        tk::runSkippingFailure([this] { cboAddress_Click(); });
    // As in every browser: a page that never finishes can always be given up.
    else if (KeyAscii == kEscape)
        tk::runSkippingFailure([this] { m_slots.browser().brwWebBrowser()->Stop(); });
}

void frmBrowser::timTimer_Timer()
{
    if (!m_slots.browser().brwWebBrowser()->Busy()) {
        // Stops the polling before the caption is read, so a failure there does not repeat on
        // every tick.
        m_slots.browser().timTimer()->stop();
        m_slots.browser().setCaption(m_slots.browser().brwWebBrowser()->LocationName());
    } else {
        m_slots.browser().setCaption(QStringLiteral("Working..."));
    }
}

void frmBrowser::brwWebBrowser_DownloadComplete()
{
    // Sets the caption without waiting for the next tick. The timer is left running, and if the
    // browser is still busy it puts "Working..." back.
    tk::runSkippingFailure([this] {
        m_slots.browser().setCaption(m_slots.browser().brwWebBrowser()->LocationName());
    });
}
