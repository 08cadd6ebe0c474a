#include "browserwindow.h"

#include "resources/version.h"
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
    a.clientTwips = {10860, 7575};
    a.maximized = true;
    a.mdiChild = true;
    return a;
}

constexpr QChar kEnter = u'\r';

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
    return std::max(0, int(std::lround(twips)));
}
} // namespace

BrowserWindow::BrowserWindow(tk::WindowHost &host)
    : tk::Window(host, QStringLiteral("frmBrowser"), definition()),
      m_storeAddress(QString::fromUtf8(rq::settings::kStoreUrl))
{}

tk::WebBrowser *BrowserWindow::webBrowser()
{
    client();
    return present(m_controls.webBrowser);
}

QWidget *BrowserWindow::addressPanel()
{
    client();
    return present(m_controls.addressPanel);
}

QLabel *BrowserWindow::addressLabel()
{
    client();
    return present(m_controls.addressLabel);
}

QComboBox *BrowserWindow::addressBox()
{
    client();
    return present(m_controls.addressBox);
}

QTimer *BrowserWindow::busyTimer()
{
    client();
    return present(m_controls.busyTimer);
}

void BrowserWindow::createControls(QWidget *client)
{
    Controls &c = m_controls;
    c.webBrowser = tk::createWebBrowser(client);
    c.webBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
    // The stored Top of 1215 would leave a gap under the panel and push the bottom edge past
    // the client area; the resize handler's height expects the browser at the panel's bottom.
    tk::placeTwips(*this, c.webBrowser, 45, 675, 10680, 6240);
    connect(c.webBrowser, &tk::WebBrowser::DownloadComplete, this,
            tk::guarded([this] { brwWebBrowser_DownloadComplete(); }));

    c.addressPanel = tk::createTopAlignedPanel(client, QStringLiteral("picAddress"), px(675));

    c.addressLabel =
        tk::createLabel(c.addressPanel, QStringLiteral("lblAddress"), QStringLiteral("&Address:"));
    tk::placeTwips(*this, c.addressLabel, 45, 60, 3075, 255);

    auto *box = new QComboBox(c.addressPanel);
    c.addressBox = box;
    box->setObjectName(QStringLiteral("cboAddress"));
    box->setEditable(true);
    // Typed addresses never join the list, and the list never completes what is typed.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setEditText(QString::fromUtf8(rq::settings::kMakerUrl));
    tk::placeTwips(*this, box, 45, 300, 3795, 315);
    c.addressLabel->setBuddy(box);
    connect(box, &QComboBox::activated, this, tk::guarded([this] { cboAddress_Click(); }));
    // Keys reach the box itself, which hands them on to its line edit directly, past any filter.
    box->installEventFilter(this);

    c.busyTimer = new QTimer(client);
    c.busyTimer->setObjectName(QStringLiteral("timTimer"));
    c.busyTimer->setInterval(5);
    connect(c.busyTimer, &QTimer::timeout, this, tk::guarded([this] { timTimer_Timer(); }));

    QWidget::setTabOrder(c.webBrowser, box);
}

bool BrowserWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_controls.addressBox) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty()) {
            const QChar key = text.at(0);
            tk::runHandler([this, key] { cboAddress_KeyPress(key); });
        }
        return false; // the key always goes on to the box
    }
    return tk::Window::eventFilter(watched, event);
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
    tk::runSkippingFailure([this] { webBrowser()->Navigate(m_startingAddress); });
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
    webBrowser()->Navigate(addressBox()->currentText());
}

void BrowserWindow::cboAddress_KeyPress(QChar key)
{
    if (key == kEnter)
        tk::runSkippingFailure([this] { cboAddress_Click(); });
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
}
