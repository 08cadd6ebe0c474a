// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "browserwindow.h"

#include "forms/addressbox.h"
#include "forms/addresses.h"
#include "forms/windowdefinitions.h"
#include "toolkit/controls.h"
#include "toolkit/runtimeerror.h"
#include "toolkit/webbrowser.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
constexpr QChar kEnter = u'\r';
constexpr QChar kEscape = u'\x1b';

// The kept controls.
enum Control
{
    kWebBrowser,
    kAddressPanel,
    kAddressLabel,
    kAddressBox,
    kBusyTimer
};

// A length in twips computed in single precision, as the control takes it: never negative.
int lengthTwips(float twips)
{
    return std::max(0, int(std::lround(twips)));
}
} // namespace

BrowserWindow::BrowserWindow(tk::WindowHost &host, const rq::Addresses &addresses)
    : tk::Window(host, forms::windowDefinition(forms::WindowId::Browser)),
      m_storeAddress(addresses.store), m_makerAddress(addresses.maker)
{}

tk::WebBrowser *BrowserWindow::webBrowser()
{
    return control<tk::WebBrowser>(kWebBrowser);
}

QWidget *BrowserWindow::addressPanel()
{
    return control<QWidget>(kAddressPanel);
}

QLabel *BrowserWindow::addressLabel()
{
    return control<QLabel>(kAddressLabel);
}

QComboBox *BrowserWindow::addressBox()
{
    return control<QComboBox>(kAddressBox);
}

QTimer *BrowserWindow::busyTimer()
{
    return control<QTimer>(kBusyTimer);
}

void BrowserWindow::createControls(QWidget *client)
{
    tk::WebBrowser *browser = tk::createWebBrowser(client);
    browser->setObjectName(QStringLiteral("brwWebBrowser"));
    // At the panel's bottom edge: see ARCHITECTURE.md, deliberate behaviour 7.
    tk::placeTwips(*this, browser, 45, 675, 10680, 6240);
    connect(browser, &tk::WebBrowser::DownloadComplete, this,
            tk::guarded([this] { brwWebBrowser_DownloadComplete(); }));

    QWidget *panel = tk::createTopAlignedPanel(client, QStringLiteral("picAddress"), px(675));

    QLabel *label =
        tk::createLabel(panel, QStringLiteral("lblAddress"), QStringLiteral("&Address:"));
    tk::placeTwips(*this, label, 45, 60, 3075, 255);

    auto *address = new AddressBox(panel, m_makerAddress);
    QComboBox *box = address->comboBox();
    tk::placeTwips(*this, box, 45, 300, 3795, 315);
    label->setBuddy(box);
    connect(box, &QComboBox::activated, this, tk::guarded([this] { cboAddress_Click(); }));
    connect(address, &AddressBox::keyPress, this,
            [this](QChar key) { tk::runHandler([this, key] { cboAddress_KeyPress(key); }); });

    auto *timer = new QTimer(client);
    timer->setObjectName(QStringLiteral("timTimer"));
    timer->setInterval(5); // the busy poll (deliberate behaviour 8)
    connect(timer, &QTimer::timeout, this, tk::guarded([this] { timTimer_Timer(); }));

    QWidget::setTabOrder(browser, box);

    for (QObject *control : std::initializer_list<QObject *>{browser, panel, label, box, timer})
        keepControl(control);
}

void BrowserWindow::Form_Load()
{
    m_startingAddress = m_storeAddress;
    tk::runSkippingFailure([this] { show(); });
    tk::runSkippingFailure([this] {
        const float top =
            float(twips(addressLabel()->y())) + float(twips(addressLabel()->height())) + 15.0f;
        addressBox()->move(px(50), px(lengthTwips(top)));
    });
    if (m_startingAddress.isEmpty())
        return;
    tk::runSkippingFailure([this] { addressBox()->setEditText(m_startingAddress); });
    tk::runSkippingFailure([this] { addressBox()->addItem(addressBox()->currentText()); });
    tk::runSkippingFailure([this] { busyTimer()->start(); });
    tk::runSkippingFailure([this] { navigateTo(m_startingAddress); });
}

void BrowserWindow::Form_Resize()
{
    const float width = float(twips(client()->width())) - 100.0f;
    addressBox()->resize(px(lengthTwips(width)), addressBox()->height());
    webBrowser()->resize(px(lengthTwips(width)), webBrowser()->height());
    const float panelBottom =
        float(twips(addressPanel()->y())) + float(twips(addressPanel()->height()));
    const float height = float(twips(client()->height())) - panelBottom - 100.0f;
    webBrowser()->resize(webBrowser()->width(), px(lengthTwips(height)));
}

void BrowserWindow::cboAddress_Click()
{
    busyTimer()->start();
    navigateTo(addressBox()->currentText());
}

void BrowserWindow::cboAddress_KeyPress(QChar key)
{
    if (key == kEnter) {
        tk::runSkippingFailure([this] { cboAddress_Click(); });
        return;
    }
    // Typing on: the box keeps the focus whatever loads.
    m_pageAwaited = false;
    // As in every browser: a page that never finishes can always be given up.
    if (key == kEscape)
        tk::runSkippingFailure([this] { webBrowser()->Stop(); });
}

void BrowserWindow::navigateTo(const QString &address)
{
    webBrowser()->Navigate(address);
    m_pageAwaited = true;
}

void BrowserWindow::focusPageIfAwaited()
{
    if (!m_pageAwaited)
        return;
    m_pageAwaited = false;
    // Where the user left the window's focus in the address box, or where it has not gone yet.
    const QWidget *focus = client()->focusWidget();
    if (!focus || focus == addressBox() || addressBox()->isAncestorOf(focus))
        webBrowser()->setFocus(Qt::OtherFocusReason);
}

void BrowserWindow::timTimer_Timer()
{
    if (!webBrowser()->Busy()) {
        busyTimer()->stop();
        setCaption(webBrowser()->LocationName());
    } else {
        setCaption(QStringLiteral("Working..."));
    }
}

void BrowserWindow::brwWebBrowser_DownloadComplete()
{
    tk::runSkippingFailure([this] { setCaption(webBrowser()->LocationName()); });
    tk::runSkippingFailure([this] { focusPageIfAwaited(); });
}
