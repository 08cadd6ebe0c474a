// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "browserwindow.h"

#include "browser/address.h"
#include "browser/browsers.h"
#include "browser/pagetext.h"
#include "forms/addressbox.h"
#include "forms/addresses.h"
#include "forms/windowdefinitions.h"
#include "windowkit/accessibility.h"
#include "windowkit/controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {
// In the tab order of the window: the browser, the label, the box, the panel. The browser starts
// at the panel's bottom edge, not at its defined Top of 1215 (deliberate behaviour
// browser-below-address-panel); the resize handler sizes it and the box to the client area.
const windowkit::ControlDefinition kWebBrowser{"brwWebBrowser", {45, 675, 10680, 6240}};
const windowkit::ControlDefinition kAddressLabel{
    "lblAddress", {45, 60, 3075, 255}, nullptr, "&Address:"};
// Holds the maker's address until the load puts the store's there.
const windowkit::ControlDefinition kAddressBox{"cboAddress", {45, 300, 3795, 315}};
// Along the top edge of the window, whatever its width.
const windowkit::ControlDefinition kAddressPanel{"picAddress", {0, 0, 10860, 675}};
// `timTimer`, the busy poll: stored off (deliberate behaviour busy-poll-caption).
constexpr int kBusyPollMs = 5;

constexpr QChar kEnter = u'\r';

// A length in twips computed in single precision, as the control takes it: never negative.
int lengthTwips(float twips)
{
    // Rounds to the nearest twip, halves away from zero, and then clamps: a client area 60 twips
    // wide gives 60 - 100 = -40 in Form_Resize, which becomes 0.
    return std::max(0, int(std::lround(twips)));
}
} // namespace

BrowserWindow::BrowserWindow(windowkit::WindowHost &host, browser::Browsers &browsers,
                             const forms::Addresses &addresses)
    : windowkit::Window(host, forms::windowDefinition(forms::WindowId::Browser)),
      m_browsers(browsers), m_storeAddress(addresses.store), m_makerAddress(addresses.maker)
{}

void BrowserWindow::createControls(QWidget *client)
{
    m_webBrowser = m_browsers.create(client);
    m_webBrowser->setObjectName(QString::fromLatin1(kWebBrowser.name));
    windowkit::placeTwips(*this, m_webBrowser, kWebBrowser.twips);
    connect(m_webBrowser, &browser::WebBrowser::downloadComplete, this,
            guarded([this] { brwWebBrowser_DownloadComplete(); }));

    m_addressPanel = windowkit::createTopAlignedPanel(*this, client, kAddressPanel);
    m_addressLabel = windowkit::createLabel(*this, m_addressPanel, kAddressLabel);
    auto *address = new AddressBox(m_addressPanel, m_makerAddress);
    m_addressBox = address->comboBox();
    m_addressBox->setObjectName(QString::fromLatin1(kAddressBox.name));
    windowkit::placeTwips(*this, m_addressBox, kAddressBox.twips);
    windowkit::labelFor(m_addressLabel, m_addressBox);
    connect(m_addressBox, &QComboBox::activated, this, guarded([this] { cboAddress_Click(); }));
    connect(address, &AddressBox::keyPress, this,
            guarded([this](QChar key) { cboAddress_KeyPress(key); }));

    m_busyTimer = new QTimer(client);
    m_busyTimer->setObjectName(QStringLiteral("timTimer"));
    m_busyTimer->setInterval(kBusyPollMs);
    connect(m_busyTimer, &QTimer::timeout, this, guarded([this] { timTimer_Timer(); }));

    QWidget::setTabOrder(m_webBrowser, m_addressBox);
}

void BrowserWindow::Form_Load()
{
    m_startingAddress = m_storeAddress;
    windowkit::runSkippingFailure([this] { show(); });
    windowkit::runSkippingFailure([this] {
        const float top = float(twips(use(m_addressLabel)->y())) +
                          float(twips(use(m_addressLabel)->height())) + 15.0f;
        use(m_addressBox)->move(px(50), px(lengthTwips(top)));
    });
    if (m_startingAddress.isEmpty())
        return;
    windowkit::runSkippingFailure([this] { use(m_addressBox)->setEditText(m_startingAddress); });
    windowkit::runSkippingFailure(
        [this] { use(m_addressBox)->addItem(use(m_addressBox)->currentText()); });
    windowkit::runSkippingFailure([this] { use(m_busyTimer)->start(); });
    windowkit::runSkippingFailure([this] { navigateTo(m_startingAddress); });
}

void BrowserWindow::Form_Resize()
{
    const float width = float(twips(useClient()->width())) - 100.0f;
    use(m_addressBox)->resize(px(lengthTwips(width)), use(m_addressBox)->height());
    use(m_webBrowser)->resize(px(lengthTwips(width)), use(m_webBrowser)->height());
    const float panelBottom =
        float(twips(use(m_addressPanel)->y())) + float(twips(use(m_addressPanel)->height()));
    const float height = float(twips(useClient()->height())) - panelBottom - 100.0f;
    // Changes the height alone and takes the width from the resize above, so the two must stay in
    // this order.
    use(m_webBrowser)->resize(use(m_webBrowser)->width(), px(lengthTwips(height)));
}

void BrowserWindow::cboAddress_Click()
{
    // Asked for: what the page does next, the box shows again.
    use(m_addressBox)->lineEdit()->setModified(false);
    use(m_busyTimer)->start();
    navigateTo(use(m_addressBox)->currentText());
}

void BrowserWindow::cboAddress_KeyPress(QChar key)
{
    if (key == kEnter) {
        windowkit::runSkippingFailure([this] { cboAddress_Click(); });
        return;
    }
    // Any other key is the box's own editing and nothing more; typing on, the user keeps the
    // focus in the box whatever loads (deliberate behaviour page-takes-focus).
    m_pageAwaited = false;
}

void BrowserWindow::navigateTo(const QString &address)
{
    use(m_webBrowser)->navigate(address);
    // Set only after navigate() returns, so a call that throws leaves the flag as it was.
    m_pageAwaited = true;
}

void BrowserWindow::focusPageIfAwaited()
{
    if (!m_pageAwaited)
        return;
    // Cleared before the focus is checked, so one navigation moves the focus at most once, however
    // many downloads complete after it.
    m_pageAwaited = false;
    // Where the user left the window's focus in the address box, or where it has not gone yet.
    const QWidget *focus = useClient()->focusWidget();
    // The focus usually sits in the line edit inside the combo box, which is a different widget;
    // isAncestorOf covers that case.
    if (!focus || focus == m_addressBox || use(m_addressBox)->isAncestorOf(focus))
        use(m_webBrowser)->setFocus(Qt::OtherFocusReason);
}

void BrowserWindow::timTimer_Timer()
{
    if (!use(m_webBrowser)->isBusy()) {
        use(m_busyTimer)->stop();
        setCaption(use(m_webBrowser)->locationName());
    } else {
        setCaption(QStringLiteral("Working..."));
    }
}

void BrowserWindow::brwWebBrowser_DownloadComplete()
{
    windowkit::runSkippingFailure([this] { setCaption(use(m_webBrowser)->locationName()); });
    windowkit::runSkippingFailure([this] { showPageAddress(); });
    windowkit::runSkippingFailure([this] { focusPageIfAwaited(); });
}

void BrowserWindow::showPageAddress()
{
    // Where the page has gone by itself to another site (a link, a script, a redirect), so the
    // box never names a site the page has left; the address as the user typed it stays while
    // the page is on its site, and so does an address the user is typing (ARCHITECTURE.md,
    // deliberate behaviour address-box-follows).
    // A load that ends while the browser is still busy is of the page being left, with the
    // user's next address on its way: its address is no longer the page's.
    if (use(m_webBrowser)->isBusy())
        return;
    QComboBox *box = use(m_addressBox);
    const QUrl page(use(m_webBrowser)->locationUrl());
    if (page.isEmpty() || box->lineEdit()->isModified())
        return;
    const QUrl shown = browser::typedAddress(box->currentText());
    if (shown.scheme() == page.scheme() && shown.host() == page.host() &&
        shown.port() == page.port())
        return;
    // As a user can trust it, its host in view however long the rest (browser/pagetext.h).
    box->setEditText(browser::shownAddress(page));
    box->lineEdit()->setCursorPosition(0);
}

} // namespace forms
