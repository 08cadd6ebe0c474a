// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>

#include <memory>

class QWebEnginePage;

namespace webengine {

// Whether a page's renderer answers: a script in a world of our own (the page cannot see it) that
// counts the page's frames, nested ones included, and comes back. The answer may come after the
// page, or this, is gone.
class SignOfLife
{
public:
    // A page with more frames than this takes long to leave, on a renderer that then keeps their
    // memory; the count stops there.
    static constexpr int kHeavyPageFrames = 100;
    // One that has not answered for longer than this runs a script that never yields, or has no
    // document yet.
    static constexpr int kUnresponsiveAfterMs = 1000;

    SignOfLife();
    ~SignOfLife();

    // Asks again, unless a question is still unanswered.
    void ask(QWebEnginePage *page);
    // A new page: nothing asked of it yet.
    void reset();
    // The page starts a new document: a question to the one it leaves may never be answered,
    // and is asked again.
    void documentChanges();
    bool unresponsive() const;
    // As its last answer said.
    bool heavy() const;

private:
    struct Question;
    std::unique_ptr<Question> m_question;
    QElapsedTimer m_asked;
};

} // namespace webengine
