// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "browser/webbrowser.h"
#include "windowkit/window.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace browser {
class Browsers;
}

namespace forms {

struct Addresses;

// The store browser window (`frmBrowser`): an address box over an embedded web browser, with a
// caption that tells what the browser is doing.
class BrowserWindow final : public windowkit::Window
{
    Q_OBJECT

public:
    // Opens the store address of `addresses` in a control of `browsers`; the address box holds
    // the maker's address until then.
    BrowserWindow(windowkit::WindowHost &host, browser::Browsers &browsers,
                  const forms::Addresses &addresses);

    // What the load opened, or nothing while it has not run or the store address is empty.
    const QString &startingAddress() const { return m_startingAddress; }

    // The controls, null while the window is not loaded.
    browser::WebBrowser *webBrowser() const { return m_webBrowser; } // `brwWebBrowser`
    QWidget *addressPanel() const { return m_addressPanel; }    // `picAddress`
    QLabel *addressLabel() const { return m_addressLabel; }     // `lblAddress`
    QComboBox *addressBox() const { return m_addressBox; }      // `cboAddress`
    QTimer *busyTimer() const { return m_busyTimer; }           // `timTimer`, the busy poll

    void cboAddress_Click();
    void cboAddress_KeyPress(QChar key);
    void timTimer_Timer();
    void brwWebBrowser_DownloadComplete();

    // The store start address that the load opens; tests point it elsewhere.
    void setStoreAddress(const QString &address) { m_storeAddress = address; }

protected:
    void createControls(QWidget *client) override;
    void loadHandler() override { Form_Load(); }
    void resizeHandler() override { Form_Resize(); }

private:
    void Form_Load();
    void Form_Resize();
    // Starts the navigation the user asked for (the load, a choice, Enter).
    void navigateTo(const QString &address);
    // The page takes the keyboard focus once the user's own navigation has loaded it, unless
    // they have moved on meanwhile (deliberate behaviour page-takes-focus).
    void focusPageIfAwaited();
    void showPageAddress();

    browser::Browsers &m_browsers;
    QString m_storeAddress;
    QString m_makerAddress;
    QString m_startingAddress;
    bool m_pageAwaited = false;
    QPointer<browser::WebBrowser> m_webBrowser;
    QPointer<QWidget> m_addressPanel;
    QPointer<QLabel> m_addressLabel;
    QPointer<QComboBox> m_addressBox;
    QPointer<QTimer> m_busyTimer;
};

} // namespace forms
